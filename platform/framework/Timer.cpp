// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/framework/Timer.h"

#include "platform/windows/Window.h"

#include <unordered_map>

namespace {

// The timer behind each platform timer id; only the UI thread touches it.
std::unordered_map<UINT_PTR, TTimer *> &Timers() {
    static std::unordered_map<UINT_PTR, TTimer *> timers;
    return timers;
}

} // namespace

TTimer::~TTimer() {
    // Disabling also removes the table entry, so none is left pointing at a destroyed timer.
    SetEnabled(false);
}

void TTimer::SetInterval(std::uint32_t milliseconds) {
    FInterval = milliseconds;
    Update();
}

void TTimer::SetEnabled(bool enabled) {
    FEnabled = enabled;
    Update();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    FOnTimer = std::move(handler);
    Update();
}

void TTimer::Update() {
    // The old id leaves the table before a new timer is set, so a late tick finds no entry under
    // it.
    if (FId != 0) {
        KillTimer(0, FId);
        Timers().erase(FId);
        FId = 0;
    }
    if (!FEnabled || FInterval == 0 || !FOnTimer)
        return;
    FId = SetTimer(0, 0, FInterval, [](HWND, UINT, UINT_PTR id, DWORD) {
        // The callback captures nothing, so the id is its way back to the object.
        const auto found = Timers().find(id);
        if (found != Timers().end())
            Guarded([timer = found->second] { timer->FOnTimer(timer); });
    });
    // A zero id means no timer was set; nothing is registered, and the next setter call tries
    // again.
    if (FId != 0)
        Timers()[FId] = this;
}
