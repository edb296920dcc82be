// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/MessageTime.h"
#include "platform/windows/PlatformWindow.h"
#include "platform/windows/Timers.h"
#include "platform/windows/Window.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <deque>
#include <functional>

namespace {

// Posted messages and input, in order. Only the UI thread touches it:
// other threads hand their posts over to it.
std::deque<MSG> &Queue() {
    static std::deque<MSG> queue;
    return queue;
}

struct QuitRequest {
    bool Posted = false;
    int ExitCode = 0;
};
QuitRequest Quit;

bool OnUiThread() {
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// Runs post on the UI thread: at once there, queued from any other thread.
bool OnUiThreadLater(std::function<void()> post) {
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return false;
    if (OnUiThread()) {
        post();
        return true;
    }
    return QMetaObject::invokeMethod(application, std::move(post), Qt::QueuedConnection);
}

bool InRange(UINT message, UINT first, UINT last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

// The next message that the filter lets through, in the order that
// GetMessageA states; taken out of the queue when remove is set.
bool NextMessage(MSG &msg, HWND window, UINT first, UINT last, bool remove) {
    auto &queue = Queue();
    for (auto posted = queue.begin(); posted != queue.end(); ++posted) {
        if ((window == 0 || posted->hwnd == window) && InRange(posted->message, first, last)) {
            msg = *posted;
            if (remove)
                queue.erase(posted);
            return true;
        }
    }
    if (Quit.Posted && InRange(WM_QUIT, first, last)) {
        msg = MSG{0, WM_QUIT, static_cast<WPARAM>(Quit.ExitCode), 0, MessageTime(), {}};
        if (remove)
            Quit.Posted = false;
        return true;
    }
    if (InRange(WM_PAINT, first, last)) {
        for (PlatformWindow *candidate : PlatformWindows()) {
            if (candidate->NeedsPaint() && (window == 0 || candidate->Handle() == window)) {
                // A paint stays due until the window is validated.
                msg = MSG{candidate->Handle(), WM_PAINT, 0, 0, MessageTime(), {}};
                return true;
            }
        }
    }
    return InRange(WM_TIMER, first, last) && NextDueTimer(msg, window, remove);
}

} // namespace

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    PlatformWindow *target = FindPlatformWindow(window);
    return target ? target->Procedure()(window, message, wParam, lParam) : 0;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window != 0 && OnUiThread() && !FindPlatformWindow(window))
        return FALSE;
    const MSG msg{window, message, wParam, lParam, MessageTime(), {}};
    // A post from another thread is checked once it reaches the UI thread.
    return OnUiThreadLater([msg] {
        if (msg.hwnd == 0 || FindPlatformWindow(msg.hwnd))
            Queue().push_back(msg);
    })
               ? TRUE
               : FALSE;
}

void PostQuitMessage(int exitCode) {
    OnUiThreadLater([exitCode] { Quit = QuitRequest{true, exitCode}; });
}

BOOL GetMessageA(MSG *msg, HWND window, UINT first, UINT last) {
    if (!msg || !OnUiThread())
        return -1;
    // Qt's Unix event dispatcher may go on to wait after it has handled
    // events that made a message due; woken before it blocks, it returns
    // here instead.
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    const QMetaObject::Connection wake =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] {
            MSG due;
            if (NextMessage(due, window, first, last, false))
                dispatcher->wakeUp();
        });
    BOOL result = -1;
    while (window == 0 || FindPlatformWindow(window)) {
        if (NextMessage(*msg, window, first, last, true)) {
            result = msg->message == WM_QUIT ? FALSE : TRUE;
            break;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QObject::disconnect(wake);
    return result;
}

BOOL PeekMessageA(MSG *msg, HWND window, UINT first, UINT last, UINT removeFlags) {
    if (!msg || !OnUiThread())
        return FALSE;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return NextMessage(*msg, window, first, last, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG *) {
    return FALSE;
}

LRESULT DispatchMessageA(const MSG *msg) {
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER) {
        if (const TIMERPROC procedure = TimerProcedure(msg->hwnd, msg->wParam)) {
            procedure(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
            return 0;
        }
    }
    PlatformWindow *target = FindPlatformWindow(msg->hwnd);
    if (!target)
        return 0;
    if (msg->message == WM_PAINT && target->TakeErase()) {
        SendMessageA(msg->hwnd, WM_ERASEBKGND, 0, 0);
        // The erase may have destroyed the window.
        if (!FindPlatformWindow(msg->hwnd))
            return 0;
    }
    return target->Procedure()(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_SYSCOMMAND:
        if (wParam == SC_CLOSE)
            SendMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_PAINT:
        if (PlatformWindow *target = FindPlatformWindow(window))
            target->Validate();
        return 0;
    default:
        return 0;
    }
}
