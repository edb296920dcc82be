// SPDX-License-Identifier: GPL-2.0-or-later
// The real X screen-saver daemon and its settings program running the
// display program with the README's own `programs:` line.
#include "tests/hack/PeerFixture.h"
#include "tests/support/Poll.h"
#include "tests/support/UnprivilegedUser.h"

#include <fstream>
#include <sys/wait.h>

namespace {

// Where ~/.xscreensaver names the program to show.
constexpr char ProgramsLine[] = "programs: \\\n";

// The line that the README tells its readers to put into `programs:`.
std::string ProgramsLineFromReadme() {
    std::ifstream readme(TUMBLEWICK_SOURCE_DIR "/README.md");
    std::string line;
    while (std::getline(readme, line)) {
        if (line.find("tumblewick-hack") != std::string::npos && line.ends_with("\\n\\"))
            return line;
    }
    return {};
}

class XScreenSaverTest : public PeerTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PeerTest::SetUp());
        const std::string line = ProgramsLineFromReadme();
        ASSERT_FALSE(line.empty()) << "the README has no programs: line for tumblewick-hack";
        std::ofstream(FHome / ".xscreensaver")
            << XScreenSaverOneProgram << ProgramsLine << line << "\n\n";
        ASSERT_NO_FATAL_FAILURE(HandOverFiles());
        FDaemon = StartAsUser({"xscreensaver", "-no-splash"});
        ASSERT_TRUE(FDaemon->Started());
    }
    void TearDown() override {
        if (FDaemon)
            FDaemon->Terminate();
        FDaemon.reset();
        PeerTest::TearDown();
    }

    // Asks the daemon as its user does; true once the daemon has taken it.
    bool Command(const char *what) {
        return PollUntil(
            [&] {
                const ProgramResult result = RunAsUser({"xscreensaver-command", what});
                return WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0;
            },
            WindowLimit);
    }

    std::unique_ptr<RunningProgram> FDaemon;
};

TEST_F(XScreenSaverTest, ActivatedItShowsThePictureMovingAndDeactivatedTheProgramEnds) {
    ASSERT_TRUE(Command("-activate")) << "the daemon does not answer";
    std::optional<pid_t> hack;
    ASSERT_TRUE(PollUntil(
        [&] { return (hack = DescendantNamed(FDaemon->Process(), "tumblewick-hack")).has_value(); },
        WindowLimit))
        << "the daemon runs no tumblewick-hack";
    // The daemon's window covers the screen, so the picture keeps its size.
    ExpectPictureMoving(0, 0, ScreenWidth, ScreenHeight, PeerPictureWidth, PeerPictureHeight);
    EXPECT_TRUE(ProcessAlive(*hack)) << "the display program ended by itself";

    ASSERT_TRUE(Command("-deactivate"));
    EXPECT_TRUE(PollUntil([&] { return !ProcessAlive(*hack); }, EndLimit))
        << "tumblewick-hack still runs after -deactivate";
}

TEST_F(XScreenSaverTest, TheSettingsProgramsPreviewRunsItInThePreviewWindow) {
    auto settings = StartAsUser({"xscreensaver-settings"});
    // The settings program may end a preview and start it again as its
    // window settles: the one to look at is one that still runs.
    std::optional<pid_t> hack;
    std::string window;
    ASSERT_TRUE(PollUntil(
        [&] {
            hack = DescendantNamed(settings->Process(), "tumblewick-hack");
            if (!hack)
                return false;
            const std::vector<std::string> words = CommandLineOf(*hack);
            const auto id = std::find(words.begin(), words.end(), "--window-id");
            if (id == words.end() || id + 1 == words.end())
                return false;
            window = *(id + 1);
            return true;
        },
        WindowLimit))
        << "the settings program runs no preview of tumblewick-hack with --window-id";
    const auto preview = FDesk.ScreenGeometry(std::stoul(window, nullptr, 0));
    ASSERT_TRUE(preview) << "no preview window " << window;
    ExpectPictureMoving(static_cast<std::int16_t>(preview->X + preview->Border),
                        static_cast<std::int16_t>(preview->Y + preview->Border),
                        static_cast<std::uint16_t>(preview->Width),
                        static_cast<std::uint16_t>(preview->Height), AnySize, AnySize);
    settings->Terminate();
    EXPECT_TRUE(PollUntil([&] { return !ProcessAlive(*hack); }, EndLimit))
        << "the preview outlives the settings program";
}

} // namespace
