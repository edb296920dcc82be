// SPDX-License-Identifier: GPL-2.0-or-later
// A Wayland session, as far as our programs can tell one: the session's
// variables set, Qt asked for its Wayland platform, and an X server
// reachable as XWayland would be. The full-screen saver and the idle
// launcher refuse with one line and no window, and so does the host of a
// display program run full screen; the preview, the dialog and
// the Screen Saver page work as X clients.
#include "tests/shell/ShellFixture.h"
#include "tests/support/Poll.h"

#include <cstdlib>
#include <sys/wait.h>

namespace {

constexpr char RefusalText[] = "the full-screen saver and the idle launcher need an X11 session";
// A display program run full screen through the host refuses as our saver does.
constexpr char PopSquaresDescription[] = "/usr/share/xscreensaver/config/popsquares.xml";

class WaylandSessionTest : public ShellTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ShellTest::SetUp());
        setenv("WAYLAND_DISPLAY", "wayland-tumblewick-test", 1);
        setenv("XDG_SESSION_TYPE", "wayland", 1);
        // What a Wayland session may ask of every Qt program; ours need X11.
        setenv("QT_QPA_PLATFORM", "wayland", 1);
        FDesk.Watch(FDesk.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    }
    void TearDown() override {
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("XDG_SESSION_TYPE");
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        ShellTest::TearDown();
    }

    bool AnyWindowMapped() {
        return FDesk.WaitForEvent(
            [](const xcb_generic_event_t &event) { return event.response_type == XCB_MAP_NOTIFY; },
            std::chrono::milliseconds(200));
    }

    // The program starts and shows a top-level window with that title.
    void ExpectWindow(const std::string &path, const std::vector<std::string> &words,
                      const std::string &title) {
        RunningProgram program(path, words);
        ASSERT_TRUE(program.Started());
        EXPECT_TRUE(PollUntil([&] { return FDesk.FindTopLevel(title).has_value(); }, WindowLimit))
            << path << " shows no window titled " << title << ": " << program.Kill().err;
    }
};

TEST_F(WaylandSessionTest, TheSaverAndTheLauncherRefuseWithOneLineAndNoWindow) {
    for (const auto &[path, words, prefix] :
         {std::tuple{std::string(TUMBLEWICK_EXECUTABLE), std::vector<std::string>{"/s"},
                     std::string("Tumblewick!: ")},
          std::tuple{std::string(TUMBLEWICK_EXECUTABLE), std::vector<std::string>{"-S"},
                     std::string("Tumblewick!: ")},
          std::tuple{std::string(HOST_EXECUTABLE),
                     std::vector<std::string>{PopSquaresDescription, "/s"},
                     std::string("Tumblewick!: ")},
          std::tuple{std::string(IDLE_EXECUTABLE), std::vector<std::string>{},
                     std::string("tumblewick-idle: ")}}) {
        SCOPED_TRACE(path + " " + testing::PrintToString(words));
        const ProgramResult result = RunProgram(path, words);
        ASSERT_TRUE(WIFEXITED(result.status)) << result.status;
        EXPECT_EQ(WEXITSTATUS(result.status), 1);
        EXPECT_TRUE(result.err.starts_with(prefix + RefusalText)) << result.err;
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
        EXPECT_FALSE(AnyWindowMapped());
    }
}

TEST_F(WaylandSessionTest, ThePreviewTheDialogAndThePageWorkAsX11Clients) {
    const xcb_window_t box = FDesk.CreateWindow(FDesk.Root(), 10, 10, 160, 120);
    {
        RunningProgram preview(TUMBLEWICK_EXECUTABLE, {"/p", std::to_string(box)});
        ASSERT_TRUE(preview.Started());
        EXPECT_TRUE(PollUntil(
            [&] {
                const std::vector<xcb_window_t> children = FDesk.Children(box);
                return !children.empty() && FDesk.Viewable(children.back());
            },
            WindowLimit))
            << "no preview in the box: " << preview.Kill().err;
    }
    ExpectWindow(TUMBLEWICK_EXECUTABLE, {"/c"}, "Tumblewick Configuration");
    ExpectWindow(SETTINGS_EXECUTABLE, {}, "Display Properties");
}

} // namespace
