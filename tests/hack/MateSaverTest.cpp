// SPDX-License-Identifier: GPL-2.0-or-later
// MATE's real screen saver running the display program through the theme
// entry that the installation ships.
#include "tests/hack/PeerFixture.h"
#include "tests/support/Poll.h"
#include "tests/support/PrivateBus.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// MATE's saver runs display programs only from its folders of them, and
// XScreenSaver's is one: the installation's place, where the test puts the
// built program in a mount namespace of the saver's own.
constexpr char HacksFolder[] = "/usr/libexec/xscreensaver";
constexpr char FolderMark[] = "@TUMBLEWICK_FULL_HACKS@";

// The shipped theme entry, with the installation's folder filled in.
std::string ThemeEntry() {
    std::ifstream source(TUMBLEWICK_SOURCE_DIR "/hack/tumblewick-hack.theme.in");
    std::stringstream text;
    text << source.rdbuf();
    std::string entry = text.str();
    for (std::size_t at; (at = entry.find(FolderMark)) != std::string::npos;)
        entry.replace(at, sizeof FolderMark - 1, HacksFolder);
    return entry;
}

class MateSaverTest : public PeerTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PeerTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(FBus.Start());
        setenv("DBUS_SESSION_BUS_ADDRESS", FBus.Address().c_str(), 1);
        setenv("XDG_CURRENT_DESKTOP", "MATE", 1);
        // The settings in a file of the home, without a settings service.
        setenv("GSETTINGS_BACKEND", "keyfile", 1);
        const std::filesystem::path data = FDirectory / "share";
        std::filesystem::create_directories(data / "applications" / "screensavers");
        std::ofstream(data / "applications" / "screensavers" / "tumblewick-hack.desktop")
            << ThemeEntry();
        setenv("XDG_DATA_DIRS", (data.string() + ":/usr/share").c_str(), 1);
        // The saver passes its programs only a few variables, HOME among
        // them: the program finds the hive in its usual place there.
        const std::filesystem::path configuration = FHome / ".config" / "tumblewick";
        std::filesystem::create_directories(configuration);
        std::filesystem::create_symlink(FHiveFile, configuration / "registry.sqlite3");
        FHacks = FDirectory / "hacks";
        std::filesystem::create_directories(FHacks);
        std::filesystem::create_symlink(FPrograms / "tumblewick-hack", FHacks / "tumblewick-hack");
        for (const auto &[key, value] : {std::pair{"mode", "single"},
                                         {"themes", "['screensavers-tumblewick-hack']"},
                                         {"lock-enabled", "false"}}) {
            const ProgramResult result =
                RunProgram("gsettings", {"set", "org.mate.screensaver", key, value});
            ASSERT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0)
                << key << ": " << result.err;
        }
    }
    void TearDown() override {
        if (FSaver)
            FSaver->Terminate();
        FSaver.reset();
        FBus.Stop();
        unsetenv("XDG_CURRENT_DESKTOP");
        unsetenv("GSETTINGS_BACKEND");
        unsetenv("XDG_DATA_DIRS");
        PeerTest::TearDown();
    }

    // Runs program of MATE's saver where it finds the built display program.
    std::unique_ptr<RunningProgram> StartWithHacks(const std::string &program) {
        std::vector<std::string> words{"--mount", "sh", "-c",
                                       "mount --bind \"$0\" " + std::string(HacksFolder) +
                                           " && exec " + program,
                                       FHacks.string()};
        // Without root, a user namespace lends the right to mount.
        if (geteuid() != 0)
            words.insert(words.begin(), "--map-root-user");
        auto started = std::make_unique<RunningProgram>("unshare", words);
        EXPECT_TRUE(started->Started());
        return started;
    }

    void StartSaver() { FSaver = StartWithHacks("mate-screensaver --no-daemon"); }

    bool Command(const char *what) {
        return PollUntil(
            [&] {
                const ProgramResult result = RunProgram("mate-screensaver-command", {what});
                return WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0 &&
                       result.out.find("not running") == std::string::npos;
            },
            WindowLimit);
    }

    PrivateBus FBus;
    std::filesystem::path FHacks;
    std::unique_ptr<RunningProgram> FSaver;
};

TEST_F(MateSaverTest, ActivatedItShowsThePictureMovingAndDeactivatedTheProgramEnds) {
    ASSERT_NO_FATAL_FAILURE(StartSaver());
    ASSERT_TRUE(Command("--activate")) << "the saver does not answer";
    std::optional<pid_t> hack;
    ASSERT_TRUE(PollUntil(
        [&] { return (hack = DescendantNamed(FSaver->Process(), "tumblewick-hack")).has_value(); },
        WindowLimit))
        << "the saver runs no tumblewick-hack: " << FSaver->Kill().err;
    ExpectPictureMoving(0, 0, ScreenWidth, ScreenHeight, PeerPictureWidth, PeerPictureHeight);

    ASSERT_TRUE(Command("--deactivate"));
    EXPECT_TRUE(PollUntil([&] { return !ProcessAlive(*hack); }, EndLimit))
        << "tumblewick-hack still runs after --deactivate";
}

// The window a display program was told to draw in, as MATE's programs
// tell it: XSCREENSAVER_WINDOW in its environment.
std::optional<std::uint32_t> WindowOf(pid_t program) {
    std::ifstream file("/proc/" + std::to_string(program) + "/environ");
    constexpr std::string_view Name = "XSCREENSAVER_WINDOW=";
    for (std::string entry; std::getline(file, entry, '\0');)
        if (entry.starts_with(Name))
            return static_cast<std::uint32_t>(std::stoul(entry.substr(Name.size()), nullptr, 0));
    return std::nullopt;
}

TEST_F(MateSaverTest, ThePreferencesPreviewShowsThePictureMoving) {
    const auto preferences = StartWithHacks("mate-screensaver-preferences");
    std::optional<pid_t> hack;
    std::optional<std::uint32_t> window;
    ASSERT_TRUE(PollUntil(
        [&] {
            hack = DescendantNamed(preferences->Process(), "tumblewick-hack");
            return hack && (window = WindowOf(*hack)).has_value();
        },
        WindowLimit))
        << "the preferences run no preview of tumblewick-hack: " << preferences->Kill().err;
    // The preferences' window is placed once it shows: the preview is looked
    // at once it lies on the screen where it was a moment before.
    std::optional<ForeignGeometry> preview;
    ASSERT_TRUE(PollUntil(
        [&] {
            const auto before = FDesk.ScreenGeometry(*window);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            preview = FDesk.ScreenGeometry(*window);
            return before && preview && preview->X == before->X && preview->Y == before->Y &&
                   preview->X >= 0 && preview->Y >= 0 &&
                   preview->X + preview->Width + 2 * preview->Border <= ScreenWidth &&
                   preview->Y + preview->Height + 2 * preview->Border <= ScreenHeight;
        },
        WindowLimit))
        << "no preview window on the screen " << *window;
    ExpectPictureMoving(static_cast<std::int16_t>(preview->X + preview->Border),
                        static_cast<std::int16_t>(preview->Y + preview->Border),
                        static_cast<std::uint16_t>(preview->Width),
                        static_cast<std::uint16_t>(preview->Height), AnySize, AnySize);
    preferences->Terminate();
    EXPECT_TRUE(PollUntil([&] { return !ProcessAlive(*hack); }, EndLimit))
        << "the preview outlives the preferences";
}

} // namespace
