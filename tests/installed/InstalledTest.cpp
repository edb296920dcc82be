// SPDX-License-Identifier: GPL-2.0-or-later
// The programs as installed, with no build tree to lean on: the saver, the
// previews (ours, and the host's of a display program of XScreenSaver's)
// and the screen-saver daemon's display program started from the
// installation named by TUMBLEWICK_INSTALLED (its prefix), drawing the
// picture from the installed drive C and finding the installed password
// library. dev/test installs into a staging folder, moves the build tree
// away and runs this program.
#include "tests/support/Poll.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempHive.h"
#include "tests/support/TestDesk.h"
#include "tests/support/Xvfb.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sodium.h>
#include <sys/wait.h>

namespace {

using namespace std::chrono_literals;

constexpr auto Limit = 20s;
constexpr char DesktopKey[] = "Control Panel\\desktop";
constexpr char PromptTitle[] = "Screen Saver";

struct Area {
    std::int16_t x;
    std::int16_t y;
    std::uint16_t width;
    std::uint16_t height;
};

class InstalledTest : public TempHive {
protected:
    void SetUp() override {
        const char *prefix = std::getenv("TUMBLEWICK_INSTALLED");
        ASSERT_TRUE(prefix && *prefix) << "TUMBLEWICK_INSTALLED names no installation";
        FPrefix = prefix;
        ASSERT_NO_FATAL_FAILURE(TempHive::SetUp());
        // The installation's own drive C, found from the program's folder.
        unsetenv("TUMBLEWICK_DRIVE_C");
        ASSERT_NO_FATAL_FAILURE(FXvfb.Start());
        ASSERT_NO_FATAL_FAILURE(FDesk.Connect());
        // The installed default picture over black, stepping without pause.
        StoreText(ConfigKey, "EraseBkgd", "1");
        StoreText(ConfigKey, "Speed", "10");
    }
    void TearDown() override {
        FProgram.reset();
        FXvfb.Stop();
        TempHive::TearDown();
    }

    void Start(const std::string &program, const std::vector<std::string> &words) {
        const std::string path = (FPrefix / program).string();
        FProgram = std::make_unique<RunningProgram>(path, words);
        ASSERT_TRUE(FProgram->Started()) << path;
    }

    // The area shows something besides black, and then something else.
    void ExpectPictureMovesIn(const Area &area) {
        const auto grab = [&] { return FDesk.Grab(area.x, area.y, area.width, area.height); };
        const auto drawn = [](const ScreenPixels &pixels) {
            return std::ranges::any_of(pixels.Pixels,
                                       [](std::uint32_t pixel) { return pixel != 0; });
        };
        ScreenPixels first;
        ASSERT_TRUE(PollUntil(
            [&] {
                first = grab();
                return drawn(first);
            },
            Limit))
            << "no picture drawn";
        EXPECT_TRUE(PollUntil(
            [&] {
                const ScreenPixels now = grab();
                return drawn(now) && now != first;
            },
            Limit))
            << "the picture does not move";
    }

    std::filesystem::path FPrefix;
    Xvfb FXvfb;
    TestDesk FDesk;
    std::unique_ptr<RunningProgram> FProgram;
};

TEST_F(InstalledTest, SaverDrawsThePictureAndAsksForThePasswordThroughTheLibrary) {
    StoreDword(DesktopKey, "ScreenSaveUsePassword", 1);
    ASSERT_GE(sodium_init(), 0);
    char hash[crypto_pwhash_STRBYTES];
    const char password[] = "installed";
    ASSERT_EQ(crypto_pwhash_str(hash, password, sizeof password - 1,
                                crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                crypto_pwhash_MEMLIMIT_INTERACTIVE),
              0);
    StoreText(DesktopKey, "ScreenSave_Data", hash);

    ASSERT_NO_FATAL_FAILURE(Start(TUMBLEWICK_BINDIR "/tumblewick", {"/s"}));
    ASSERT_NO_FATAL_FAILURE(ExpectPictureMovesIn({0, 0, 1024, 768}));
    xcb_window_t saver = XCB_WINDOW_NONE;
    ASSERT_TRUE(PollUntil(
        [&] {
            saver = FDesk.TopmostTopLevel();
            return saver != XCB_WINDOW_NONE && FDesk.FocusWindow() == saver;
        },
        Limit))
        << "the saver does not take the input focus";
    FDesk.TapKey('a');
    // Without the library the saver would close at once.
    EXPECT_TRUE(PollUntil(
        [&] {
            const auto prompt = FDesk.FindTopLevel(PromptTitle);
            return prompt && FDesk.Viewable(*prompt);
        },
        Limit))
        << "no password prompt";
    EXPECT_TRUE(FProgram->Running());
}

// Our saver's preview, and the host's of a display program of XScreenSaver's.
TEST_F(InstalledTest, PreviewDrawsInTheBox) {
    const Area box{100, 200, 152, 112};
    struct Preview {
        const char *program;
        std::vector<std::string> words;
    };
    for (const Preview &preview : {Preview{TUMBLEWICK_BINDIR "/tumblewick", {}},
                                   Preview{TUMBLEWICK_BINDIR "/tumblewick-host",
                                           {"/usr/share/xscreensaver/config/popsquares.xml"}}}) {
        SCOPED_TRACE(preview.program);
        const xcb_window_t window =
            FDesk.CreateWindow(FDesk.Root(), box.x, box.y, box.width, box.height);
        std::vector<std::string> words = preview.words;
        words.insert(words.end(), {"/p", std::to_string(window)});
        ASSERT_NO_FATAL_FAILURE(Start(preview.program, words));
        ASSERT_NO_FATAL_FAILURE(ExpectPictureMovesIn(box));
        FDesk.Destroy(window);
        const auto result = FProgram->WaitForEnd(Limit);
        ASSERT_TRUE(result) << "the preview outlives its box";
        EXPECT_TRUE(WIFEXITED(result->status) && WEXITSTATUS(result->status) == 0) << result->err;
    }
}

// As the daemon starts its display programs: -root, and the window it made
// in XSCREENSAVER_WINDOW.
TEST_F(InstalledTest, HackDrawsInTheDaemonsWindowAndEndsOnSigterm) {
    const Area area{0, 0, 640, 480};
    const xcb_window_t window =
        FDesk.CreateWindow(FDesk.Root(), area.x, area.y, area.width, area.height);
    char id[16];
    std::snprintf(id, sizeof id, "0x%x", window);
    setenv("XSCREENSAVER_WINDOW", id, 1);
    ASSERT_NO_FATAL_FAILURE(Start(TUMBLEWICK_HACKDIR "/tumblewick-hack", {"-root"}));
    unsetenv("XSCREENSAVER_WINDOW");
    ASSERT_NO_FATAL_FAILURE(ExpectPictureMovesIn(area));
    FProgram->Terminate();
    const auto result = FProgram->WaitForEnd(Limit);
    ASSERT_TRUE(result) << "SIGTERM does not end the program";
    EXPECT_TRUE(WIFSIGNALED(result->status) && WTERMSIG(result->status) == SIGTERM)
        << "status " << result->status << "\n"
        << result->err;
}

} // namespace
