// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The login manager on the system bus (org.freedesktop.login1): its
// requests to lock this session and its notices that the machine is about
// to sleep and has woken, and the delay lock that holds sleep back until a
// program is ready for it.
#include <functional>

struct LoginNotices {
    std::function<void()> LockRequested;
    std::function<void()> SleepComing;
    std::function<void()> WokeUp;
};

// Watches the login manager for this session's notices, from the
// application's event loop; false when there is no login manager on the
// system bus or it knows no session of ours.
bool WatchLoginManager(LoginNotices notices);

// Takes the delay lock on sleep, when none is held; false when the login
// manager refused it.
bool HoldSleep();
// Lets sleep go on.
void ReleaseSleep();
