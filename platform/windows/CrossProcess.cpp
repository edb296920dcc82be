// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/CrossProcess.h"

#include "platform/windows/Display.h"
#include "platform/windows/PlatformWindow.h"
#include "platform/x11/Server.h"

#include <QEventLoop>
#include <QTimer>
#include <map>
#include <optional>

namespace {

// A send waiting for its answer, in its own nested event loop.
struct PendingSend {
    QEventLoop Loop;
    std::optional<LRESULT> Answer;
};

std::map<std::uint32_t, PendingSend *> &Pending() {
    static std::map<std::uint32_t, PendingSend *> pending;
    return pending;
}

std::uint32_t NextSerial() {
    static std::uint32_t serial = 0;
    return ++serial;
}

// An unmapped input-only window that receives the answers; one per X
// connection, kept for the life of the process.
xcb_window_t ReplyWindow(xcb_connection_t *connection, xcb_window_t root) {
    static xcb_connection_t *madeOn = nullptr;
    static xcb_window_t window = XCB_WINDOW_NONE;
    if (madeOn != connection) {
        madeOn = connection;
        window = xcb_generate_id(connection);
        xcb_create_window(connection, 0, window, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    return window;
}

void SendClientMessage(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t type,
                       std::initializer_list<std::uint32_t> data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = MessageFormat;
    event.window = window;
    event.type = type;
    std::copy(data.begin(), data.end(), event.data.data32);
    // No event mask: the event goes to the client that made the window.
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection);
}

} // namespace

void AnswerSentMessage(xcb_connection_t *connection, xcb_window_t replyWindow, std::uint32_t serial,
                       LRESULT result) {
    if (replyWindow == XCB_WINDOW_NONE)
        return;
    SendClientMessage(connection, replyWindow, InternAtom(connection, ReplyAtomName, false),
                      {serial, static_cast<std::uint32_t>(result)});
}

bool TakeAnswer(const xcb_client_message_event_t &event, xcb_atom_t replyAtom) {
    if (event.type != replyAtom || event.format != MessageFormat)
        return false;
    const auto found = Pending().find(event.data.data32[0]);
    // A late answer, after its send gave up, is dropped.
    if (found != Pending().end()) {
        found->second->Answer = static_cast<std::int32_t>(event.data.data32[1]);
        found->second->Loop.quit();
    }
    return true;
}

LRESULT SendMessageTimeoutA(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT,
                            UINT timeoutMs, std::uintptr_t *result) {
    if (result)
        *result = 0;
    if (FindPlatformWindow(window)) {
        const LRESULT answer = SendMessageA(window, message, wParam, lParam);
        if (result)
            *result = static_cast<std::uintptr_t>(answer);
        return TRUE;
    }
    if (window == 0 || !EnsureApplication())
        return FALSE;
    xcb_connection_t *connection = nullptr;
    xcb_window_t replyWindow = XCB_WINDOW_NONE;
    // With an application, the connection is the application's own.
    WithConnection([&](xcb_connection_t *own, xcb_window_t root) {
        if (own != ApplicationConnection() || !WindowGeometry(own, window))
            return;
        connection = own;
        replyWindow = ReplyWindow(own, root);
    });
    if (!connection)
        return FALSE;

    const std::uint32_t serial = NextSerial();
    PendingSend pending;
    Pending()[serial] = &pending;
    SendClientMessage(connection, window, InternAtom(connection, MessageAtomName, false),
                      {message, static_cast<std::uint32_t>(wParam),
                       static_cast<std::uint32_t>(lParam), replyWindow, serial});
    QTimer::singleShot(static_cast<int>(timeoutMs), &pending.Loop,
                       [&pending] { pending.Loop.quit(); });
    // Posted messages wait for the caller's own loop; everything else is served.
    pending.Loop.exec();
    Pending().erase(serial);
    if (!pending.Answer)
        return FALSE;
    if (result)
        *result = static_cast<std::uintptr_t>(*pending.Answer);
    return TRUE;
}
