// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The time stamp of messages.
#include "platform/WinTypes.h"

#include <QElapsedTimer>

// Milliseconds since the first message, wrapping as 32 bits do.
inline DWORD MessageTime() {
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return static_cast<DWORD>(clock.elapsed());
}
