// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/shell/SaverFixture.h"

#include "platform/registry/Registry.h"
#include "tests/support/Poll.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <ostream>
#include <sodium.h>
#include <thread>
#include <unordered_map>

namespace {

using namespace std::chrono_literals;

// The saver refills its mouse allowance every RefillPeriod from the moment
// its form is made, just before it makes its window.
constexpr auto RefillPeriod = 2000ms;
// Moves come this far apart, so that the saver sees each one: Qt merges the
// moves it finds waiting together into one.
constexpr auto MoveSpacing = 80ms;
// A burst is centred this far into its period, as far from both refills as
// it can be: the window may show a little after the form was made, and the
// timer's ticks may come a little early or late.
constexpr auto PeriodMiddle = RefillPeriod / 2;

constexpr std::int16_t MoveLeft = 100;
constexpr std::int16_t MoveTop = 300;
constexpr std::int16_t MoveStep = 7;

constexpr std::uint32_t Black = 0x000000;

constexpr char DesktopKey[] = "Control Panel\\desktop";
constexpr char UsePasswordValue[] = "ScreenSaveUsePassword";
constexpr char HashValue[] = "ScreenSave_Data";

// The colour that most pixels of grab have, and how many have it.
std::pair<std::uint32_t, std::int64_t> CommonestColour(const ScreenPixels &grab) {
    std::unordered_map<std::uint32_t, std::int64_t> counts;
    for (const std::uint32_t pixel : grab.Pixels)
        ++counts[pixel];
    const auto commonest =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto &a, const auto &b) { return a.second < b.second; });
    if (commonest == counts.end())
        return {Black, 0};
    return {commonest->first, commonest->second};
}

} // namespace

void PrintTo(Desktop desktop, std::ostream *stream) {
    *stream << (desktop == Desktop::Managed ? "Managed" : "Bare");
}

std::string DesktopName(const ::testing::TestParamInfo<Desktop> &info) {
    return info.param == Desktop::Managed ? "Managed" : "Bare";
}

void SaverTest::SetUpDesktop(Desktop desktop) {
    if (desktop == Desktop::Managed) {
        ASSERT_NO_FATAL_FAILURE(FWindowManager.Start());
    }
}

xcb_window_t SaverTest::WaitForDialogInFront(const char *title,
                                             const std::vector<std::uint32_t> &hidden) {
    xcb_window_t dialog = XCB_WINDOW_NONE;
    std::string seen = "nothing";
    const bool inFront = PollUntil(
        [&] {
            dialog = FDesk.FindTopLevel(title).value_or(XCB_WINDOW_NONE);
            if (dialog == XCB_WINDOW_NONE || !FDesk.Viewable(dialog))
                return false;
            seen = "the window";
            if (FDesk.TopmostTopLevel() != FDesk.FrameOf(dialog))
                return false;
            seen = "the window in front";
            if (FDesk.FocusWindow() != dialog)
                return false;
            seen = "the window in front with the focus";
            const auto place = FDesk.ScreenGeometry(dialog);
            if (!place)
                return false;
            const ScreenPixels shown =
                FDesk.Grab(static_cast<std::int16_t>(place->X), static_cast<std::int16_t>(place->Y),
                           static_cast<std::uint16_t>(place->Width),
                           static_cast<std::uint16_t>(place->Height));
            const auto [colour, count] = CommonestColour(shown);
            return 2 * count >= static_cast<std::int64_t>(shown.Pixels.size()) && colour != Black &&
                   std::find(hidden.begin(), hidden.end(), colour) == hidden.end();
        },
        WindowLimit);
    EXPECT_TRUE(inFront) << "no dialog \"" << title << "\" in front on the screen; seen: " << seen;
    return inFront ? dialog : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

void SaverTest::StartSaver() {
    ASSERT_NO_FATAL_FAILURE(Start({"/s"}));
    ASSERT_TRUE(PollUntil(
        [this] {
            const auto window = FDesk.FindTopLevel(SaverCaption);
            FSaver = window.value_or(XCB_WINDOW_NONE);
            return window.has_value();
        },
        WindowLimit))
        << "the saver's window does not appear";
    FCreated = Clock::now();
}

void SaverTest::WaitUntilSaverTakesInput() {
    std::string seen;
    ASSERT_TRUE(PollUntil(
        [&] {
            const bool viewable = FDesk.Viewable(FSaver);
            const xcb_window_t topmost = FDesk.TopmostTopLevel();
            const xcb_window_t focus = FDesk.FocusWindow();
            const auto input = FDesk.Cardinal(FSaver, InputProperty);
            seen = "viewable " + std::to_string(viewable) + ", topmost " + std::to_string(topmost) +
                   ", focus " + std::to_string(focus) + ", input " +
                   (input ? std::to_string(*input) : "none");
            return viewable && topmost == FSaver && focus == FSaver && input == InputHeld;
        },
        WindowLimit))
        << "the saver " << FSaver
        << " does not come to the front with the input focus; seen: " << seen;
}

void SaverTest::StartSaverForInput() {
    ASSERT_NO_FATAL_FAILURE(StartSaver());
    ASSERT_NO_FATAL_FAILURE(WaitUntilSaverTakesInput());
}

void SaverTest::MoveMouseWithinOnePeriod(int count, int periodsSkipped) {
    const auto burst = MoveSpacing * (count - 1);
    auto start = FCreated + PeriodMiddle - burst / 2;
    while (start < Clock::now())
        start += RefillPeriod;
    start += RefillPeriod * periodsSkipped;
    // Nothing tells from outside when the saver's timer ticks; its phase is
    // known from the window's creation, so the burst waits for its place.
    std::this_thread::sleep_until(start);
    for (int move = 0; move < count; ++move) {
        if (move > 0)
            std::this_thread::sleep_for(MoveSpacing);
        ++FMoves;
        FDesk.MovePointer(static_cast<std::int16_t>(MoveLeft + MoveStep * FMoves), MoveTop);
    }
}

void SaverTest::EndWithSevenMovesInOnePeriod() {
    constexpr int Attempts = 3;
    constexpr int Moves = 7;
    for (int attempt = 1; attempt <= Attempts; ++attempt) {
        MoveMouseWithinOnePeriod(Moves, attempt == 1 ? 0 : 1);
        if (!StaysRunningFor(PeriodMiddle))
            return;
        // Nothing else leaves the run going: a refill fell among the moves,
        // or the saver, held up, found two of them waiting and merged them.
        std::cerr << "attempt " << attempt << " of " << Moves
                  << " moves left the saver running; again two periods on\n";
    }
}

void SaverTest::PressButton(std::uint8_t button) {
    FDesk.TapButton(button);
}

void SaverTest::PressKey(std::uint32_t key, std::uint32_t modifier) {
    const xcb_keycode_t held = modifier ? FDesk.KeyCode(modifier) : 0;
    if (held)
        FDesk.FakeKey(held, true);
    FDesk.TapKey(key);
    if (held)
        FDesk.FakeKey(held, false);
}

void SaverTest::RequirePassword(const char *password) {
    StoreDword(DesktopKey, UsePasswordValue, 1);
    ASSERT_GE(sodium_init(), 0);
    char hash[crypto_pwhash_STRBYTES];
    ASSERT_EQ(crypto_pwhash_str(hash, password, std::strlen(password),
                                crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                crypto_pwhash_MEMLIMIT_INTERACTIVE),
              0);
    StoreText(DesktopKey, HashValue, hash);
}

xcb_window_t SaverTest::OpenPrompt(const std::vector<std::uint32_t> &hidden) {
    PressKey('a');
    return WaitForDialogInFront(PromptTitle, hidden);
}

void SaverTest::TypeLine(const std::string &text) {
    for (const char c : text)
        FDesk.TapKey(static_cast<unsigned char>(c));
    FDesk.TapKey(KeyReturn);
}

ScreenPixels SaverTest::ScreenBeside(xcb_window_t prompt) {
    ScreenPixels screen = FDesk.Grab(0, 0, ScreenWidth, ScreenHeight);
    const auto geometry = FDesk.ScreenGeometry(prompt);
    if (!geometry)
        return screen;
    const std::int32_t outer = 2 * geometry->Border;
    for (std::int32_t y = std::max(geometry->Y, 0);
         y < std::min(geometry->Y + geometry->Height + outer, ScreenHeight); ++y) {
        for (std::int32_t x = std::max(geometry->X, 0);
             x < std::min(geometry->X + geometry->Width + outer, ScreenWidth); ++x)
            screen.Pixels[static_cast<std::size_t>(y * ScreenWidth + x)] = 0;
    }
    return screen;
}

bool SaverTest::PictureMovesBeside(xcb_window_t prompt) {
    const ScreenPixels first = ScreenBeside(prompt);
    return PollUntil([&] { return ScreenBeside(prompt) != first; }, WindowLimit);
}

void SaverTest::SendToSaver(std::uint32_t message, std::uint32_t wParam) {
    FDesk.SendMessage(FSaver, message, wParam, 0);
}

void SaverTest::RequestSaverClose() {
    FDesk.RequestClose(FSaver);
}

void SaverTest::DestroySaverWindow() {
    FDesk.Destroy(FSaver);
}

void SaverTest::UnmapSaverWindow() {
    FDesk.Unmap(FSaver);
}

void SaverTest::ExpectEndedCleanly() {
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_EQ(FDesk.Cardinal(FDesk.Root(), ScreenSaverRunning), 0u);
}
