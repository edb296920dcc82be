// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/InputHold.h"

#include "platform/windows/Properties.h"
#include "platform/x11/Server.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

// Another client's grab is asked for again this often, for as long as it
// lasts.
constexpr int RetryMs = 20;
// A grab not had after this long is reported once.
constexpr qint64 ReportAfterMs = 1000;
constexpr std::uint16_t PointerEvents =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;

bool Granted(xcb_connection_t *connection, xcb_grab_keyboard_cookie_t cookie) {
    const Reply<xcb_grab_keyboard_reply_t> reply(
        xcb_grab_keyboard_reply(connection, cookie, nullptr));
    return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
}

bool Granted(xcb_connection_t *connection, xcb_grab_pointer_cookie_t cookie) {
    const Reply<xcb_grab_pointer_reply_t> reply(
        xcb_grab_pointer_reply(connection, cookie, nullptr));
    return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
}

} // namespace

InputHold::InputHold(xcb_window_t window, std::function<void()> onHeld)
    : FWindow(window), FOnHeld(std::move(onHeld)) {
    FRetry.setInterval(RetryMs);
    QObject::connect(&FRetry, &QTimer::timeout, this, [this] { Check(); });
    if (xcb_connection_t *connection = ApplicationConnection()) {
        FRoot = DisplayRoot(connection);
        WriteCardinal(connection, FWindow, InputPropertyName, InputWanted);
    }
}

InputHold::~InputHold() {
    Release();
}

void InputHold::Take() {
    if (FTaking)
        return;
    FTaking = true;
    FWanting.start();
    FReported = false;
    Check();
}

void InputHold::Check() {
    if (!FTaking)
        return;
    const bool wasHeld = Held();
    const bool held = Grab();
    Publish();
    if (held) {
        FRetry.stop();
        FReported = false;
        if (!wasHeld && FOnHeld)
            FOnHeld();
        return;
    }
    if (wasHeld)
        FWanting.start();
    ReportIfLong();
    if (!FRetry.isActive())
        FRetry.start();
}

void InputHold::SetShown(bool shown) {
    if (FShown == shown)
        return;
    FShown = shown;
    // Taken again, so that the pointer is kept inside the window once it
    // shows; an unmapped window can keep nothing inside it.
    Check();
}

void InputHold::Release() {
    FRetry.stop();
    xcb_connection_t *connection = ApplicationConnection();
    if (!FTaking || !connection)
        return;
    FTaking = false;
    xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    FKeyboard = false;
    FPointer = false;
    FShown = false;
    FPublished = 0;
    // Checked, so that the error of a window already destroyed is taken
    // here rather than reported by the toolkit.
    std::free(xcb_request_check(
        connection, xcb_delete_property_checked(connection, FWindow,
                                                InternAtom(connection, InputPropertyName, false))));
}

bool InputHold::Grab() {
    xcb_connection_t *connection = ApplicationConnection();
    if (!connection)
        return false;
    // A grab of our own is replaced by a new one, never refused: asking
    // again is how a grab is known to be still held.
    const auto keyboard = xcb_grab_keyboard(connection, 1, FRoot, XCB_CURRENT_TIME,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    const auto pointer = xcb_grab_pointer(
        connection, 1, FRoot, PointerEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
        FShown ? FWindow : xcb_window_t{XCB_WINDOW_NONE}, XCB_CURSOR_NONE, XCB_CURRENT_TIME);
    FKeyboard = Granted(connection, keyboard);
    FPointer = Granted(connection, pointer);
    return Held();
}

void InputHold::Publish() {
    xcb_connection_t *connection = ApplicationConnection();
    if (!connection)
        return;
    const std::uint32_t state = Held() && FShown ? InputHeld : InputWanted;
    if (std::exchange(FPublished, state) != state)
        WriteCardinal(connection, FWindow, InputPropertyName, state);
}

void InputHold::ReportIfLong() {
    if (FReported || FWanting.elapsed() < ReportAfterMs)
        return;
    FReported = true;
    std::fprintf(stderr,
                 "tumblewick: another program holds the %s; the screen is not locked until it "
                 "lets go\n",
                 FKeyboard ? "pointer" : "keyboard");
}
