// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/hack/PeerFixture.h"

#include "tests/support/Poll.h"
#include "tests/support/UnprivilegedUser.h"

#include <cstdlib>

// Builds the surroundings in which another desktop's saver finds the display program, the stored
// picture and a home of its own, and puts the environment back afterwards. The base SetUp has to
// run first, as the folders made here lie under FDirectory. Variables are changed through
// SetEnvironment, whose notes TearDown replays.
void PeerTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(ShellTest::SetUp());
    StoreSetting("EraseBkgd", "1");
    StorePicture(PeerPictureWidth, PeerPictureHeight, PeerPictureColour);
    FHome = FDirectory / "home";
    const std::filesystem::path runtime = FDirectory / "runtime";
    std::filesystem::create_directories(FHome);
    std::filesystem::create_directories(runtime);
    // The XDG base directory rules want the runtime folder open to its owner alone, which the
    // default mode of a new folder does not ensure.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    SetEnvironment("HOME", FHome.string());
    SetEnvironment("XDG_RUNTIME_DIR", runtime.string());
    // A copy among the test's files, which the saver's user may run
    // wherever the build tree lies.
    FPrograms = FDirectory / "bin";
    std::filesystem::create_directories(FPrograms);
    std::filesystem::copy_file(TUMBLEWICK_EXECUTABLE, FPrograms / "tumblewick-hack");
    const char *path = std::getenv("PATH");
    // The new value is complete as a string before SetEnvironment overwrites the variable that
    // path points into.
    SetEnvironment("PATH", FPrograms.string() + ":" + (path ? path : "/usr/bin:/bin"));
}

void PeerTest::TearDown() {
    ShellTest::TearDown();
    // Entries are replayed oldest first, so a name should pass through SetEnvironment once per
    // test: after two changes the last entry replayed would hold the test's own first value.
    for (const auto &[name, value] : FSavedEnvironment) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}

void PeerTest::SetEnvironment(const char *name, const std::string &value) {
    const char *previous = std::getenv(name);
    // The old value is copied before setenv, which may invalidate the pointer from getenv. An
    // empty optional marks a variable that was not set, which differs from one set to "".
    FSavedEnvironment.emplace_back(name,
                                   previous ? std::optional<std::string>(previous) : std::nullopt);
    setenv(name, value.c_str(), 1);
}

void PeerTest::HandOverFiles() {
    ASSERT_TRUE(HandOverToUser(FDirectory));
}

std::unique_ptr<RunningProgram> PeerTest::StartAsUser(const std::vector<std::string> &words) {
    // The leading :: picks the free function; without it the method would call itself.
    auto program = ::StartAsUser(words);
    // A fatal assertion cannot be used in a function that returns a value, so the caller gets the
    // program even when the start failed.
    EXPECT_TRUE(program->Started()) << words.front();
    return program;
}

ProgramResult PeerTest::RunAsUser(const std::vector<std::string> &words) {
    return ::RunAsUser(words);
}

void PeerTest::ExpectPictureMoving(std::int16_t x, std::int16_t y, std::uint16_t width,
                                   std::uint16_t height, std::int32_t pictureWidth,
                                   std::int32_t pictureHeight) {
    ColourSpread first;
    EXPECT_TRUE(PollUntil(
        [&] {
            first = SpreadOf(FDesk.Grab(x, y, width, height), PeerPictureColour);
            // The width alone selects this case; pictureHeight is then ignored.
            if (pictureWidth == AnySize)
                return first.Count > 0;
            return first.Width() == pictureWidth && first.Height() == pictureHeight &&
                   first.Count == static_cast<std::int64_t>(pictureWidth) * pictureHeight;
        },
        WindowLimit))
        << "no whole picture of " << pictureWidth << " x " << pictureHeight << "; seen "
        << first.Width() << " x " << first.Height();
    EXPECT_TRUE(PollUntil(
        [&] {
            const ColourSpread now = SpreadOf(FDesk.Grab(x, y, width, height), PeerPictureColour);
            return now.Count > 0 && (now.Left != first.Left || now.Top != first.Top);
        },
        WindowLimit))
        << "the picture does not move";
}
