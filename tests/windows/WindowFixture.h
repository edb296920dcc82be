// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// What the window tests share: their own X server and a connection of
// another process to it, a window class whose procedure records every
// message and may answer some itself, and a message loop that runs until
// a condition holds.
#include "platform/windows/Window.h"
#include "tests/support/TestDesk.h"
#include "tests/support/Xvfb.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

struct Logged {
    HWND Window = 0;
    UINT Message = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;

    bool operator==(const Logged &) const = default;
};

// The class whose procedure records.
constexpr char RecordingClass[] = "TestWindow";

// Every message the recording procedure received, in order.
std::vector<Logged> &Log();
// The procedure's own answer to a message; nothing: the default handling.
std::function<std::optional<LRESULT>(HWND, UINT)> &Answer();
// The messages of that number in the log.
std::size_t Count(UINT message);
// The log without paints and erases: a server may expose a shown window
// again at any moment.
std::vector<Logged> LogWithoutPainting();

// Dispatches messages until done holds; false when it still does not after
// a generous limit.
bool PumpUntil(const std::function<bool()> &done);

class WindowTest : public XvfbTest {
protected:
    void SetUp() override;

    TestDesk FDesk;
};
