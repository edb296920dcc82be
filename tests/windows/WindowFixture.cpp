// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/windows/WindowFixture.h"

#include "tests/support/Poll.h"

#include <algorithm>
#include <chrono>
#include <iterator>

namespace {

// Bounds each PumpUntil call, so a condition that never comes true ends in false instead of a
// hanging test.
constexpr auto PumpLimit = std::chrono::seconds(20);

// The message is logged before Answer is asked, so one that the test answers itself is in the log
// too. An unset Answer, or one that returns nothing, leaves the message to DefWindowProcA;
// whatever that sends to the window in turn is logged after its cause.
LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back(Logged{window, message, wParam, lParam});
    if (Answer()) {
        if (const auto answer = Answer()(window, message))
            return *answer;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

std::vector<Logged> &Log() {
    static std::vector<Logged> log;
    return log;
}

std::function<std::optional<LRESULT>(HWND, UINT)> &Answer() {
    static std::function<std::optional<LRESULT>(HWND, UINT)> answer;
    return answer;
}

std::size_t Count(UINT message) {
    return static_cast<std::size_t>(std::count_if(
        Log().begin(), Log().end(), [&](const Logged &entry) { return entry.Message == message; }));
}

std::vector<Logged> LogWithoutPainting() {
    std::vector<Logged> log;
    std::copy_if(Log().begin(), Log().end(), std::back_inserter(log), [](const Logged &entry) {
        return entry.Message != WM_PAINT && entry.Message != WM_ERASEBKGND;
    });
    return log;
}

bool PumpUntil(const std::function<bool()> &done) {
    return PollUntil(
        [&] {
            MSG msg;
            // Empties the queue before done is asked, so the condition sees the effect of every
            // message that was waiting.
            while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            return done();
        },
        PumpLimit);
}

void WindowTest::SetUp() {
    // The server must run before FDesk can connect. An ASSERT inside a called function leaves only
    // that function, hence the wrappers that stop here as well.
    ASSERT_NO_FATAL_FAILURE(XvfbTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(FDesk.Connect());
    WNDCLASSA windowClass;
    windowClass.lpfnWndProc = &RecordingProcedure;
    windowClass.lpszClassName = RecordingClass;
    ASSERT_NE(RegisterClassA(&windowClass), 0);
}
