// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/NativeEvents.h"

#include "platform/windows/CrossProcess.h"
#include "platform/windows/DisabledWidgets.h"
#include "platform/windows/Lifecycle.h"
#include "platform/windows/OutsideMessages.h"
#include "platform/windows/PlatformWindow.h"
#include "platform/x11/Server.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QWindow>

namespace {

// The handling runs later, outside Qt's reading of X events, so that a
// window procedure may do anything there, a modal dialog included.
void Later(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

// A top-level window of ours that has no window procedure (a dialog's) is
// closed as its close button closes it: the window decides.
void CloseToolkitWindow(HWND id) {
    if (QWindow *window = FindTopLevelWindow(id))
        window->close();
}

class NativeEvents final : public QAbstractNativeEventFilter {
public:
    // The atoms' values belong to the X server of the application.
    void SetAtoms(xcb_atom_t message, xcb_atom_t reply, xcb_atom_t disabled) {
        FMessageAtom = message;
        FReplyAtom = reply;
        FDisabledAtom = disabled;
    }
    void SetRoot(xcb_window_t root) { FRoot = root; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        switch (EventType(*event)) {
        case XCB_DESTROY_NOTIFY:
            OnDestroyed(*reinterpret_cast<const xcb_destroy_notify_event_t *>(event));
            return false;
        case XCB_VISIBILITY_NOTIFY:
            OnVisibility(*reinterpret_cast<const xcb_visibility_notify_event_t *>(event));
            return false;
        case XCB_UNMAP_NOTIFY:
            OnUnmapped(*reinterpret_cast<const xcb_unmap_notify_event_t *>(event));
            return false;
        case XCB_FOCUS_OUT:
            OnFocusOut(*reinterpret_cast<const xcb_focus_out_event_t *>(event));
            return false;
        case XCB_FOCUS_IN:
            OnFocusIn(*reinterpret_cast<const xcb_focus_in_event_t *>(event));
            return false;
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
            ToWindowHoldingInput(*static_cast<xcb_key_press_event_t *>(message));
            return false;
        case XCB_CONFIGURE_NOTIFY:
            OnConfigured(*reinterpret_cast<const xcb_configure_notify_event_t *>(event));
            return false;
        case XCB_CLIENT_MESSAGE:
            return OnClientMessage(*reinterpret_cast<const xcb_client_message_event_t *>(event));
        case XCB_PROPERTY_NOTIFY:
            OnProperty(*reinterpret_cast<const xcb_property_notify_event_t *>(event));
            return false;
        default:
            return false;
        }
    }

private:
    static void OnDestroyed(const xcb_destroy_notify_event_t &event) {
        const HWND id = event.window;
        Later([id] { WindowGone(id); });
    }

    // Another window now covers part of one of ours.
    static void OnVisibility(const xcb_visibility_notify_event_t &event) {
        if (event.state == XCB_VISIBILITY_UNOBSCURED)
            return;
        const HWND id = event.window;
        Later([id] {
            if (PlatformWindow *window = FindPlatformWindow(id))
                window->KeepOnTop();
        });
    }

    // One of ours was unmapped, by us or by another client.
    static void OnUnmapped(const xcb_unmap_notify_event_t &event) {
        const HWND id = event.window;
        Later([id] {
            if (PlatformWindow *window = FindPlatformWindow(id))
                window->KeepMapped();
        });
    }

    // The server reports the end of a keyboard grab as a move of the focus;
    // whatever ended it, the windows that take all input take it again.
    static void OnUngrab() {
        Later([] {
            for (PlatformWindow *window : PlatformWindows())
                window->KeepInput();
        });
    }

    static void OnFocusIn(const xcb_focus_in_event_t &event) {
        if (event.mode == XCB_NOTIFY_MODE_UNGRAB)
            OnUngrab();
    }

    // One of ours lost the input focus. The moves that a grab makes, and
    // those between a window and its children, leave the focus where it is.
    static void OnFocusOut(const xcb_focus_out_event_t &event) {
        if (event.mode == XCB_NOTIFY_MODE_UNGRAB)
            OnUngrab();
        if (event.mode == XCB_NOTIFY_MODE_GRAB || event.mode == XCB_NOTIFY_MODE_UNGRAB ||
            event.detail == XCB_NOTIFY_DETAIL_INFERIOR || event.detail == XCB_NOTIFY_DETAIL_POINTER)
            return;
        const HWND id = event.event;
        Later([id] {
            if (PlatformWindow *window = FindPlatformWindow(id))
                window->KeepFocus();
        });
    }

    // A key that the keyboard grab brings to the root, since the focus lies
    // on another client's window, belongs to the window holding the input,
    // wherever the focus is; the toolkit then handles it as that window's.
    void ToWindowHoldingInput(xcb_key_press_event_t &event) const {
        if (event.event != FRoot)
            return;
        for (const PlatformWindow *window : PlatformWindows()) {
            if (window->HoldsInput()) {
                event.event = window->Handle();
                return;
            }
        }
    }

    // The screen changed its size (a new mode, a monitor added or taken
    // away). Followed at once, not later: what the screen gained must not
    // show another window for longer than a frame.
    void OnConfigured(const xcb_configure_notify_event_t &event) const {
        if (event.window != FRoot || event.event != FRoot)
            return;
        const QSize screen(event.width, event.height);
        for (PlatformWindow *window : PlatformWindows())
            window->FollowScreen(screen);
    }

    // Delivered as if sent to the window: data[0..2] are message, wParam and
    // lParam, the last a signed 32-bit value. Words after them, which a send
    // that waits for an answer adds, change nothing of what is delivered:
    // data[3] and data[4] say where and under which serial the procedure's
    // result goes back (CrossProcess.h).
    // What another process may not send is dropped here, before any
    // procedure sees it; a window without a procedure takes the close
    // request only.
    bool OnClientMessage(const xcb_client_message_event_t &event) const {
        if (TakeAnswer(event, FReplyAtom))
            return true;
        if (event.type != FMessageAtom || event.format != MessageFormat)
            return false;
        const HWND window = event.window;
        const UINT number = event.data.data32[0];
        const WPARAM wParam = event.data.data32[1];
        const LPARAM lParam = static_cast<std::int32_t>(event.data.data32[2]);
        if (!OutsideMessageAllowed(number, wParam))
            return true;
        const xcb_window_t replyWindow = event.data.data32[3];
        const std::uint32_t serial = event.data.data32[4];
        if (FindPlatformWindow(window))
            Later([=] {
                const LRESULT result = SendMessageA(window, number, wParam, lParam);
                if (xcb_connection_t *connection = ApplicationConnection())
                    AnswerSentMessage(connection, replyWindow, serial, result);
            });
        else if (IsCloseRequest(number, wParam))
            Later([window] { CloseToolkitWindow(window); });
        return true;
    }

    // The disabled property of a window changed, by EnableWindow of any
    // process, which only ever sets it or deletes it. Followed at once, not
    // later, so that the input read after the change is judged by it.
    void OnProperty(const xcb_property_notify_event_t &event) const {
        if (event.atom == FDisabledAtom)
            FollowDisabledProperty(event.window, event.state == XCB_PROPERTY_NEW_VALUE);
    }

    xcb_atom_t FMessageAtom = XCB_ATOM_NONE;
    xcb_atom_t FReplyAtom = XCB_ATOM_NONE;
    xcb_atom_t FDisabledAtom = XCB_ATOM_NONE;
    xcb_window_t FRoot = XCB_WINDOW_NONE;
};

} // namespace

void InstallNativeEvents() {
    static QPointer<QCoreApplication> installedOn;
    QCoreApplication *application = QCoreApplication::instance();
    xcb_connection_t *connection = ApplicationConnection();
    if (!connection || installedOn == application)
        return;
    installedOn = application;
    // One filter serves every application the process makes in turn.
    static NativeEvents filter;
    filter.SetAtoms(InternAtom(connection, MessageAtomName, false),
                    InternAtom(connection, ReplyAtomName, false),
                    InternAtom(connection, DisabledPropertyName, false));
    // The root's changes of size, and the end of a grab on it.
    const xcb_window_t root = DisplayRoot(connection);
    filter.SetRoot(root);
    SelectEvents(connection, root, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE);
    application->installNativeEventFilter(&filter);
}
