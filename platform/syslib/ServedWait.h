// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Waiting on the UI thread without stopping it: each wait runs a nested event
// loop, so the caller's timers and synchronized calls (the saver's animation
// behind a dialog) go on being served. User input is held back until the wait
// ends, so that no handler starts a second dialog in the meantime.
#include <chrono>
#include <functional>

// Runs work on a thread of its own and returns once it has finished; an
// exception that escapes work is rethrown here.
void RunWhileServing(const std::function<void()> &work);

// Returns after duration.
void ServeFor(std::chrono::milliseconds duration);
