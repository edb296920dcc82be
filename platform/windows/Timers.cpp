// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/Timers.h"

#include "platform/windows/Display.h"
#include "platform/windows/MessageTime.h"
#include "platform/windows/PlatformWindow.h"

#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Turns Qt timers into WM_TIMER messages that are fetched rather than delivered. A timeout only
// sets the Due flag of its entry; NextDueTimer later builds the message from the entry, and clears
// the flag when the message is taken. Timeouts that pass while the flag is set add nothing, so a
// slow reader finds one message, not a backlog. Entries are keyed by window and id together.
struct Timer {
    HWND Window = 0;
    UINT_PTR Id = 0;
    TIMERPROC Procedure = nullptr;
    QTimer Clock;
    bool Due = false;
};

// Only the UI thread touches the timers.
std::vector<std::unique_ptr<Timer>> &Timers() {
    static std::vector<std::unique_ptr<Timer>> timers;
    return timers;
}

// Ids that Windows hands out for timers without a window start at 1.
UINT_PTR NextThreadTimerId() {
    static UINT_PTR next = 0;
    return ++next;
}

Timer *FindTimer(HWND window, UINT_PTR id) {
    for (const auto &timer : Timers()) {
        if (timer->Window == window && timer->Id == id)
            return timer.get();
    }
    return nullptr;
}

} // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (!EnsureApplication() || (window != 0 && !FindPlatformWindow(window)))
        return 0;
    if (window == 0)
        id = NextThreadTimerId();
    Timer *timer = FindTimer(window, id);
    if (!timer) {
        Timers().push_back(std::make_unique<Timer>());
        timer = Timers().back().get();
        timer->Window = window;
        timer->Id = id;
        // The lambda keeps the entry's address, which holds because the list owns entries by
        // pointer and may grow without moving them. Connected only for a new entry; a restart
        // reuses the connection.
        QObject::connect(&timer->Clock, &QTimer::timeout, [timer] { timer->Due = true; });
    }
    timer->Procedure = proc;
    // QTimer takes a signed int, so an elapse of 0xFFFFFFFF is cut to 2147483647 instead of
    // turning negative.
    timer->Clock.start(static_cast<int>(std::min<UINT>(elapse, INT32_MAX)));
    return id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    auto &timers = Timers();
    const auto found = std::find_if(timers.begin(), timers.end(), [&](const auto &timer) {
        return timer->Window == window && timer->Id == id;
    });
    if (found == timers.end())
        return FALSE;
    // Destroys the clock and the Due flag together, so a timeout not yet fetched goes with them.
    timers.erase(found);
    return TRUE;
}

void KillWindowTimers(HWND window) {
    auto &timers = Timers();
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [window](const auto &timer) { return timer->Window == window; }),
                 timers.end());
}

bool NextDueTimer(MSG &msg, HWND window, bool remove) {
    for (const auto &timer : Timers()) {
        if (!timer->Due || (window != 0 && timer->Window != window))
            continue;
        msg = MSG{timer->Window, WM_TIMER, timer->Id, reinterpret_cast<LPARAM>(timer->Procedure),
                  MessageTime(), {}};
        // Without remove the flag stays set, and the next call finds the same timer again.
        if (remove)
            timer->Due = false;
        return true;
    }
    return false;
}

TIMERPROC TimerProcedure(HWND window, UINT_PTR id) {
    const Timer *timer = FindTimer(window, id);
    return timer ? timer->Procedure : nullptr;
}
