// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A private D-Bus message bus for one test: a real dbus-daemon with a
// configuration of its own, listening in a temporary folder, so that no
// test reaches the machine's own session or system bus.
#include <string>
#include <sys/types.h>

class PrivateBus {
public:
    PrivateBus() = default;
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;
    ~PrivateBus() { Stop(); }

    // Fails the test (fatally) when the bus does not come up.
    void Start();
    void Stop();
    // The address clients connect to; empty while no bus runs.
    const std::string &Address() const { return FAddress; }

private:
    pid_t FProcess = -1;
    std::string FFolder;
    std::string FAddress;
};
