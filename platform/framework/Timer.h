// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The framework's timer: OnTimer runs on the UI thread every Interval
// milliseconds, from the message loop, while the timer is enabled.
#include "platform/framework/Application.h"

#include <cstdint>

class TTimer : public TObject {
public:
    // Enabled, with an interval of 1000 ms; it runs once it has a handler.
    TTimer() = default;
    TTimer(const TTimer &) = delete;
    TTimer &operator=(const TTimer &) = delete;
    ~TTimer() override;

    // Each change restarts the period.
    void SetInterval(std::uint32_t milliseconds);
    void SetEnabled(bool enabled);
    void SetOnTimer(TNotifyEvent handler);

private:
    void Update();

    std::uint32_t FInterval = 1000;
    bool FEnabled = true;
    TNotifyEvent FOnTimer;
    std::uintptr_t FId = 0;
};
