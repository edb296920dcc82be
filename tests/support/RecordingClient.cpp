// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/RecordingClient.h"

#include "platform/x11/XcbReply.h"
#include "tests/support/TestDesk.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The server sets this bit in the type of an event that a client sent with SendEvent. Take masks
// it off, so that sent and genuine events compare equal by type.
constexpr std::uint8_t SentEventBit = 0x80;
constexpr std::uint32_t RecordedInput = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_BUTTON_PRESS |
                                        XCB_EVENT_MASK_ENTER_WINDOW |
                                        XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_EXPOSURE;
constexpr std::uint16_t GrabbedPointerInput =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_POINTER_MOTION;

} // namespace

// FConnection is null until Connect has run. xcb_connect returns an object even when it fails, and
// that one has to be disconnected too.
RecordingClient::~RecordingClient() {
    if (FConnection)
        xcb_disconnect(FConnection);
}

void RecordingClient::Connect() {
    ConnectToDisplay(FConnection, FRoot);
}

xcb_window_t RecordingClient::CreateWindow(std::int16_t x, std::int16_t y, std::uint16_t width,
                                           std::uint16_t height, std::uint32_t colour) {
    FWindow = xcb_generate_id(FConnection);
    const std::uint32_t attributes[] = {colour, RecordedInput};
    xcb_create_window(FConnection, XCB_COPY_FROM_PARENT, FWindow, FRoot, x, y, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, attributes);
    // The maps of top-level windows are reported to clients that select this mask on their parent,
    // the root. FWindow's own mask would not bring them.
    const std::uint32_t substructure = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(FConnection, FRoot, XCB_CW_EVENT_MASK, &substructure);
    xcb_map_window(FConnection, FWindow);
    // The server refuses the focus to a window that is not viewable, so the map request has to go
    // first.
    xcb_set_input_focus(FConnection, XCB_INPUT_FOCUS_PARENT, FWindow, XCB_CURRENT_TIME);
    // Drops what making the window caused, such as its own map and first exposure, so that a
    // test's next Take starts from a clean record.
    Take();
    return FWindow;
}

std::uint8_t RecordingClient::GrabKeyboard() {
    const Reply<xcb_grab_keyboard_reply_t> reply(
        xcb_grab_keyboard_reply(FConnection,
                                xcb_grab_keyboard(FConnection, 0, FRoot, XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                nullptr));
    return reply ? reply->status : std::uint8_t{XCB_GRAB_STATUS_INVALID_TIME};
}

std::uint8_t RecordingClient::GrabPointer() {
    // With owner_events at 0, the presses and moves during the grab are reported against the root,
    // so Take records them with FRoot as their window and not FWindow.
    const Reply<xcb_grab_pointer_reply_t> reply(xcb_grab_pointer_reply(
        FConnection,
        xcb_grab_pointer(FConnection, 0, FRoot, GrabbedPointerInput, XCB_GRAB_MODE_ASYNC,
                         XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE, XCB_CURSOR_NONE, XCB_CURRENT_TIME),
        nullptr));
    // Without a reply the status must not read as success, which is zero, so a failure value
    // stands in for it.
    return reply ? reply->status : std::uint8_t{XCB_GRAB_STATUS_INVALID_TIME};
}

void RecordingClient::Ungrab() {
    xcb_ungrab_keyboard(FConnection, XCB_CURRENT_TIME);
    xcb_ungrab_pointer(FConnection, XCB_CURRENT_TIME);
    // The two requests have no replies. Take's round trip sends them and waits until the server
    // has handled them; the events it returns are dropped here, so a test that wants them calls
    // Take before Ungrab.
    Take();
}

std::vector<RecordedEvent> RecordingClient::Take() {
    // The answer comes after every event the server sent before it.
    Reply<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
    std::vector<RecordedEvent> events;
    while (const Reply<xcb_generic_event_t> event{xcb_poll_for_event(FConnection)}) {
        const auto type = static_cast<std::uint8_t>(event->response_type & ~SentEventBit);
        // An event whose window is not read below, such as an exposure, is put down to FWindow.
        RecordedEvent recorded{type, FWindow};
        if (type == XCB_MAP_NOTIFY)
            recorded.Window = reinterpret_cast<const xcb_map_notify_event_t *>(event.get())->window;
        else if (type == XCB_KEY_PRESS || type == XCB_BUTTON_PRESS || type == XCB_MOTION_NOTIFY ||
                 type == XCB_ENTER_NOTIFY)
            // The input events name their window in the same place.
            recorded.Window = reinterpret_cast<const xcb_key_press_event_t *>(event.get())->event;
        events.push_back(recorded);
    }
    return events;
}

int CountOf(const std::vector<RecordedEvent> &events, std::uint8_t type, xcb_window_t window) {
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [&](const RecordedEvent &e) {
            return e.Type == type && e.Window == window;
        }));
}
