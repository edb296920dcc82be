// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// What the integration tests of the saver and the preview share: their own
// X server, a temporary hive, the tests' client of that server, and the
// real program started beside the test as the display settings start it.
#include "platform/windows/Window.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempHive.h"
#include "tests/support/TestDesk.h"
#include "tests/support/WindowManager.h"
#include "tests/support/Xvfb.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr char ScreenSaverRunning[] = "_TUMBLEWICK_SCREENSAVER_RUNNING";
// The size of the tests' screen (TestScreen).
inline constexpr std::int32_t ScreenWidth = 1024;
inline constexpr std::int32_t ScreenHeight = 768;

// Generous: the machine may be running many such tests at once.
inline constexpr std::chrono::seconds WindowLimit{20};
inline constexpr std::chrono::seconds EndLimit{20};

// Where pixels of one colour lie in a grab of the screen.
struct ColourSpread {
    std::int64_t Count = 0;
    // The bounding box, right and bottom exclusive; empty when Count is 0.
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    std::int32_t Width() const { return Right - Left; }
    std::int32_t Height() const { return Bottom - Top; }
};

ColourSpread SpreadOf(const ScreenPixels &grab, std::uint32_t colour);

class ShellTest : public TempHive {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores one of the saver's settings as the configuration dialog does:
    // as text.
    void StoreSetting(const char *name, const std::string &text);
    // Writes a picture of one colour and stores its path as the setting
    // FileName.
    void StorePicture(std::int32_t width, std::int32_t height, std::uint32_t colour);

    // Starts the program with words on its command line, after the words
    // of FCommand.
    void Start(const std::vector<std::string> &words);
    // The exit code once the program has ended by itself; nothing (and a
    // failure) when it is still running after EndLimit or did not exit.
    std::optional<int> ExitCode();
    // True when the program is still running after waiting all of period.
    bool StaysRunningFor(std::chrono::milliseconds period);

    // The X server's screen, TestScreen unless a test sets another before SetUp.
    std::string FScreen = TestScreen;
    Xvfb FXvfb;
    // Started by the tests that run on a managed desktop.
    WindowManager FWindowManager;
    TestDesk FDesk;
    std::unique_ptr<RunningProgram> FProgram;
    // The program that Start runs, and the words it is given before a
    // test's own: our saver, unless a test runs another.
    std::vector<std::string> FCommand{TUMBLEWICK_EXECUTABLE};
};
