// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Timer-queue timers: a callback after a delay, made on the UI thread by
// whichever loop serves the application's events at the time (the
// framework's, GetMessageA's, a modal dialog's), so that it comes also
// while a dialog of the system's is open in front of the program.
#include "platform/kernel/Process.h"

// Calls callback once, with parameter and TRUE, dueTime milliseconds from
// now. Only the default queue (timerQueue null) and one-shot timers (period
// 0) are made; flags are accepted and ignored. *timer receives the timer,
// which DeleteTimerQueueTimer cancels and releases. FALSE without an
// application, or for a period.
BOOL CreateTimerQueueTimer(HANDLE *timer, HANDLE timerQueue, WAITORTIMERCALLBACK callback,
                           void *parameter, DWORD dueTime, DWORD period, DWORD flags);

// Cancels a timer that has not called back yet and releases it; also
// releases one that has. The callback is not called after this returns.
// completionEvent is accepted and ignored.
BOOL DeleteTimerQueueTimer(HANDLE timerQueue, HANDLE timer, HANDLE completionEvent);
