// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The real screen savers of other desktops running the display program: the
// test's own X server and hive, a home and a runtime folder for the saver's
// user, and a folder with the display program first in PATH, as an
// installation puts it where the savers look. The savers launch no display program as
// root, so under root they run as the unprivileged user nobody, who is
// handed the test's files first.
#include "tests/shell/ShellFixture.h"
#include "tests/support/ProcessTree.h"

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

inline constexpr std::uint32_t PeerPictureColour = 0xFF00FF;
inline constexpr std::int32_t PeerPictureWidth = 256;
inline constexpr std::int32_t PeerPictureHeight = 192;

class PeerTest : public ShellTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Gives the saver's user every file of the test (a no-op unless root).
    void HandOverFiles();
    // A saver's program started, or run to its end, as the saver's user.
    std::unique_ptr<RunningProgram> StartAsUser(const std::vector<std::string> &words);
    ProgramResult RunAsUser(const std::vector<std::string> &words);

    // The picture moves in the rectangle of the screen: it is seen whole
    // (pictureWidth x pictureHeight of its colour, or any part of it for
    // AnySize), then elsewhere.
    static constexpr std::int32_t AnySize = 0;
    void ExpectPictureMoving(std::int16_t x, std::int16_t y, std::uint16_t width,
                             std::uint16_t height, std::int32_t pictureWidth,
                             std::int32_t pictureHeight);

    std::filesystem::path FHome;
    // Where the copy of the display program lies, first in PATH.
    std::filesystem::path FPrograms;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> FSavedEnvironment;
    void SetEnvironment(const char *name, const std::string &value);
};
