// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/shell/ShellFixture.h"

#include "data/BitmapWriter.h"

#include <algorithm>
#include <fstream>
#include <sys/wait.h>
#include <thread>

namespace {

// Runs the real program against a test's own X server and measures the pixels it leaves there.
// SetUp brings up the hive, then the server, then the client connection, and stops at the first
// fatal failure; TearDown drops the program before the server it draws on. Start puts the process
// into FProgram, which ExitCode and StaysRunningFor wait on, so both need a Start first. SpreadOf
// works on a grab alone and shares no state with the fixture.
constexpr int TrueColourBits = 24;

} // namespace

ColourSpread SpreadOf(const ScreenPixels &grab, std::uint32_t colour) {
    ColourSpread spread;
    for (std::int32_t y = 0; y < grab.Height; ++y) {
        for (std::int32_t x = 0; x < grab.Width; ++x) {
            if (grab.At(x, y) != colour)
                continue;
            // The first match sets the box, since the zero defaults would otherwise hold Left at
            // 0. Rows are scanned downwards, so Top is already final here. Matches at (5, 2) and
            // (3, 4) give Left 3, Top 2, Right 6 and Bottom 5.
            if (spread.Count == 0) {
                spread.Left = x;
                spread.Top = y;
                spread.Right = x + 1;
                spread.Bottom = y + 1;
            }
            ++spread.Count;
            spread.Left = std::min(spread.Left, x);
            spread.Right = std::max(spread.Right, x + 1);
            spread.Bottom = std::max(spread.Bottom, y + 1);
        }
    }
    return spread;
}

void ShellTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(TempHive::SetUp());
    ASSERT_NO_FATAL_FAILURE(FXvfb.Start(FScreen));
    ASSERT_NO_FATAL_FAILURE(FDesk.Connect());
    // A pause between the animation's steps keeps a machine that runs many
    // of these tests at once responsive, and the picture's path easy to follow.
    StoreSetting("Speed", "0");
}

void ShellTest::TearDown() {
    FProgram.reset();
    FWindowManager.Stop();
    FXvfb.Stop();
    TempHive::TearDown();
}

void ShellTest::StoreSetting(const char *name, const std::string &text) {
    StoreText(ConfigKey, name, text);
}

void ShellTest::StorePicture(std::int32_t width, std::int32_t height, std::uint32_t colour) {
    BitmapFileParts parts;
    parts.width = width;
    parts.height = height;
    parts.bitCount = TrueColourBits;
    const std::vector<std::vector<std::uint32_t>> rows(
        static_cast<std::size_t>(height),
        std::vector<std::uint32_t>(static_cast<std::size_t>(width), colour));
    parts.pixelData = PackRows(rows, TrueColourBits);
    const std::vector<std::uint8_t> file = WriteBitmapFile(parts);
    const std::filesystem::path path = FDirectory / "picture.bmp";
    // The temporary stream closes at the end of this statement, so the file is written out before
    // its path is stored.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(file.data()),
               static_cast<std::streamsize>(file.size()));
    StoreSetting("FileName", path.string());
}

void ShellTest::Start(const std::vector<std::string> &words) {
    // FCommand must not be empty: its first word is the program, and the rest go before the test's
    // own words.
    std::vector<std::string> arguments(FCommand.begin() + 1, FCommand.end());
    arguments.insert(arguments.end(), words.begin(), words.end());
    FProgram = std::make_unique<RunningProgram>(FCommand.front(), arguments);
    ASSERT_TRUE(FProgram->Started()) << FCommand.front();
}

std::optional<int> ShellTest::ExitCode() {
    const auto result = FProgram->WaitForEnd(EndLimit);
    if (!result) {
        ADD_FAILURE() << "the program is still running";
        return std::nullopt;
    }
    // A program ended by a signal has no exit code, and WEXITSTATUS means something only after
    // WIFEXITED holds.
    if (!WIFEXITED(result->status)) {
        ADD_FAILURE() << "the program did not exit; status " << result->status << "\n"
                      << result->err;
        return std::nullopt;
    }
    return WEXITSTATUS(result->status);
}

bool ShellTest::StaysRunningFor(std::chrono::milliseconds period) {
    return !FProgram->WaitForEnd(period);
}
