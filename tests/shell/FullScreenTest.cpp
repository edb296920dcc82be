// SPDX-License-Identifier: GPL-2.0-or-later
// The full-screen saver's handlers, driven by messages to its window: what
// each input does to the run, the cursor count and the password check.
#include "data/BitmapWriter.h"
#include "platform/framework/Application.h"
#include "platform/registry/Registry.h"
#include "platform/windows/User.h"
#include "shell/savRun.h"
#include "tests/shell/SystemFolder.h"
#include "tests/support/Poll.h"
#include "tests/support/ProcessThreads.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr TColor LimeInSurface = 0x00FF00;
// Red and blue alike, so that it reads the same in either order.
constexpr std::uint32_t Magenta = 0xFF00FF;
constexpr int PictureSide = 8;
constexpr auto TickLimit = std::chrono::seconds(10);
constexpr auto StepsLimit = std::chrono::seconds(10);

class FullScreenTest : public SystemFolder {
protected:
    void TearDown() override {
        unsetenv("TUMBLEWICK_FAKE_ANSWER");
        SystemFolder::TearDown();
    }

    // Creates the saver as program main does and shows it.
    void Start() {
        Application->Initialize();
        Application->Title = "Tumblewick!";
        FForm = Application->CreateForm<TfrmFullScreen>();
        FForm->Show();
    }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageA(FForm->Handle(), message, wParam, lParam);
    }

    // True once the run has been told to end.
    static bool Ending() {
        MSG msg;
        return PeekMessageA(&msg, 0, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
    }

    // The cursor display counter, left as it was.
    static int CursorCount() {
        ShowCursor(TRUE);
        return ShowCursor(FALSE);
    }

    void RequirePassword(const char *verifierAnswer) {
        StoreUsePassword(1);
        Place(FakeVerifier, "PASSWORD.CPL");
        setenv("TUMBLEWICK_FAKE_ANSWER", verifierAnswer, 1);
    }

    // The animation's picture, where the settings look for it by default.
    void PlacePicture() const {
        const std::vector<std::uint32_t> row(PictureSide, Magenta);
        ASSERT_TRUE(WriteRgbBitmapFile(std::vector(PictureSide, row),
                                       (FSystemFolder.parent_path() / "TILES.BMP").string()));
    }

    // True once a step has drawn the picture near its start in the corner.
    bool PictureDrawn() const {
        for (int y = 0; y < 4 * PictureSide; ++y)
            for (int x = 0; x < 4 * PictureSide; ++x)
                if (FForm->Canvas()->Pixel(x, y) == Magenta)
                    return true;
        return false;
    }

    std::size_t Checks() const {
        const std::string call = "verifier VerifyScreenSavePwd " + std::to_string(FForm->Handle());
        std::size_t count = 0;
        for (const std::string &line : Record())
            count += line == call ? 1 : 0;
        return count;
    }

    TfrmFullScreen *FForm = nullptr;
};

TEST_F(FullScreenTest, CoversTheScreenAndHidesTheCursorUntilItCloses) {
    Start();
    EXPECT_EQ(FForm->Width, ScreenWidth());
    EXPECT_EQ(FForm->Height, ScreenHeight());
    EXPECT_EQ(CursorCount(), -1);
    Send(WM_KEYDOWN, 'A', 1);
    EXPECT_TRUE(Ending());
    EXPECT_EQ(CursorCount(), 0);
}

struct InputCase {
    const char *label;
    std::vector<UINT> messages;
    bool closes;
};

void PrintTo(const InputCase &row, std::ostream *out) {
    *out << row.label;
}

std::vector<UINT> Repeat(UINT message, std::size_t times) {
    return std::vector<UINT>(times, message);
}

std::vector<UINT> Joined(std::vector<UINT> first, const std::vector<UINT> &second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class InputTest : public FullScreenTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputTest, ClosesOnlyWhenTheInputAsksTo) {
    Start();
    for (const UINT message : GetParam().messages)
        Send(message);
    EXPECT_EQ(Ending(), GetParam().closes);
    EXPECT_EQ(CursorCount(), GetParam().closes ? 0 : -1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputTest,
    ::testing::Values(InputCase{"Key", {WM_KEYDOWN}, true},
                      InputCase{"SystemKey", {WM_SYSKEYDOWN}, true},
                      InputCase{"LeftButton", {WM_LBUTTONDOWN}, true},
                      InputCase{"RightButton", {WM_RBUTTONDOWN}, true},
                      InputCase{"MiddleButton", {WM_MBUTTONDOWN}, true},
                      InputCase{"SixMoves", Repeat(WM_MOUSEMOVE, 6), false},
                      InputCase{"SevenMoves", Repeat(WM_MOUSEMOVE, 7), true},
                      InputCase{"SixReleases", Repeat(WM_LBUTTONUP, 6), false},
                      InputCase{"MovesAndReleasesShareTheAllowance",
                                Joined(Repeat(WM_MOUSEMOVE, 4), Repeat(WM_RBUTTONUP, 3)), true}),
    [](const auto &row) { return std::string(row.param.label); });

TEST_F(FullScreenTest, EachTimerTickRefillsTheMouseAllowance) {
    Start();
    FForm->Timer1.SetInterval(50);
    for (int group = 0; group < 3; ++group) {
        for (int move = 0; move < 6; ++move)
            Send(WM_MOUSEMOVE);
        MSG msg;
        EXPECT_TRUE(ServeUntil(
            [&] { return PeekMessageA(&msg, 0, WM_TIMER, WM_TIMER, PM_NOREMOVE) != FALSE; },
            TickLimit));
        while (PeekMessageA(&msg, 0, WM_TIMER, WM_TIMER, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    EXPECT_FALSE(Ending());
}

TEST_F(FullScreenTest, SystemsRequestToStartASaverIsSwallowed) {
    Start();
    EXPECT_EQ(Send(WM_SYSCOMMAND, SC_SCREENSAVE), 1);
    EXPECT_FALSE(Ending());
    // Other commands get the default handling: a minimise is ignored,
    // a close closes.
    EXPECT_EQ(Send(WM_SYSCOMMAND, SC_MINIMIZE), 0);
    EXPECT_FALSE(Ending());
    Send(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_TRUE(Ending());
}

TEST_F(FullScreenTest, EraseIsAnsweredOneAndNeverPaintsTheFormColour) {
    Start();
    EXPECT_EQ(Send(WM_ERASEBKGND), 1);
    Send(WM_PAINT);
    EXPECT_NE(FForm->Canvas()->Pixel(0, 0), LimeInSurface);
    EXPECT_NE(FForm->Canvas()->Pixel(FForm->Width - 1, FForm->Height - 1), LimeInSurface);
}

TEST_F(FullScreenTest, CloseFromOutsideEndsTheRunAndLaterInputChangesNothing) {
    StoreUsePassword(0);
    Start();
    Send(WM_CLOSE);
    EXPECT_TRUE(Ending());
    EXPECT_EQ(CursorCount(), 0);
    Send(WM_KEYDOWN);
    Send(WM_LBUTTONDOWN);
    EXPECT_EQ(CursorCount(), 0);
}

// While a password is required a close request from outside is one more
// request of the user's: the password is asked for, and a wrong one leaves
// the saver running.
TEST_F(FullScreenTest, CloseFromOutsideWithAPasswordOnlyAsksForIt) {
    RequirePassword("0");
    Start();
    Send(WM_CLOSE);
    Send(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_FALSE(Ending());
    EXPECT_EQ(Checks(), 2u);
    EXPECT_EQ(CursorCount(), -1);
}

struct WindowEnd {
    const char *label;
    std::function<void(HWND)> end;
};

void PrintTo(const WindowEnd &row, std::ostream *out) {
    *out << row.label;
}

class WindowEndTest : public FullScreenTest, public ::testing::WithParamInterface<WindowEnd> {};

// However the window goes, the run ends as after a close from outside, and
// the animation, running when it went, draws through nothing that went with it.
TEST_P(WindowEndTest, EndsTheRunAndTheAnimationDrawsOnNothingGone) {
    PlacePicture();
    const std::size_t threadsBefore = ThreadCount();
    Start();
    EXPECT_TRUE(ServeUntil([&] { return PictureDrawn(); }, StepsLimit));
    GetParam().end(FForm->Handle());
    EXPECT_TRUE(Ending());
    EXPECT_EQ(CursorCount(), 0);
    // The animation's last steps run until its pacing thread has ended.
    EXPECT_TRUE(ServeUntil([&] { return ThreadCount() == threadsBefore; }, StepsLimit));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowEndTest,
    ::testing::Values(WindowEnd{"Destroyed", [](HWND window) { DestroyWindow(window); }},
                      WindowEnd{"SentWmDestroy",
                                [](HWND window) { SendMessageA(window, WM_DESTROY, 0, 0); }}),
    [](const auto &row) { return std::string(row.param.label); });

TEST_F(FullScreenTest, RefusedPasswordKeepsTheSaverWithTheAllowanceRefilled) {
    RequirePassword("0");
    Start();
    Send(WM_KEYDOWN);
    EXPECT_EQ(Checks(), 1u);
    EXPECT_FALSE(Ending());
    EXPECT_EQ(CursorCount(), -1);
    for (int move = 0; move < 6; ++move)
        Send(WM_MOUSEMOVE);
    EXPECT_EQ(Checks(), 1u);
    Send(WM_MOUSEMOVE);
    EXPECT_EQ(Checks(), 2u);
}

TEST_F(FullScreenTest, AcceptedPasswordEndsTheRunWithTheCursorCountBack) {
    RequirePassword("1");
    Start();
    Send(WM_KEYDOWN);
    EXPECT_EQ(Checks(), 1u);
    EXPECT_TRUE(Ending());
    EXPECT_EQ(CursorCount(), 0);
    // Input still queued after the close has begun is ignored.
    Send(WM_KEYDOWN);
    EXPECT_EQ(Checks(), 1u);
    EXPECT_EQ(CursorCount(), 0);
}

TEST_F(FullScreenTest, WithoutTheVerifierTheSaverCloses) {
    StoreUsePassword(1);
    Start();
    Send(WM_KEYDOWN);
    EXPECT_TRUE(Ending());
    EXPECT_EQ(CursorCount(), 0);
}

TEST_F(FullScreenTest, AnimationThatCannotStartShowsTheErrorAndInputStillCloses) {
    StoreDword(ConfigKey, "Speed", 5);
    std::string caption;
    std::string text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        caption = box->windowTitle().toStdString();
        text = box->text().toStdString();
        icon = box->icon();
        box->accept();
    });
    Application->Initialize();
    watcher.start(10);
    Start();
    watcher.stop();
    EXPECT_EQ(caption, "Tumblewick!");
    EXPECT_EQ(text, "Invalid data type for 'Speed'.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(Send(WM_ERASEBKGND), 1);
    EXPECT_FALSE(Ending());
    for (int move = 0; move < 7; ++move)
        Send(WM_MOUSEMOVE);
    EXPECT_TRUE(Ending());
    EXPECT_EQ(CursorCount(), 0);
}

} // namespace
