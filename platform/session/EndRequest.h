// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A request to end the program as a service manager or a terminal makes one
// (SIGTERM, SIGINT), learnt of in the event loop, so that the program can
// give back what it changed before it ends, instead of ending where it
// stands.
#include <functional>

// Calls requested(signal) from the application's event loop whenever such
// a request arrives, for the rest of the process's life. False when it
// cannot be watched; the signals then end the process as before.
bool WatchEndRequest(std::function<void(int signal)> requested);

// Ends the process by the signal, as it would have ended without the
// watch, so that whoever waits for it sees the signal.
[[noreturn]] void EndBySignal(int signal);
