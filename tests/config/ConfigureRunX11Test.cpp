// SPDX-License-Identifier: GPL-2.0-or-later
// The real program's configuration runs on a display: with "/c" the window
// in the foreground is disabled while the dialog is open and gets the
// foreground back afterwards, however the dialog closes; without arguments
// no other window is touched.
#include "platform/registry/Registry.h"
#include "platform/windows/Window.h"
#include "tests/support/Poll.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempHive.h"
#include "tests/support/TestDesk.h"
#include "tests/support/Xvfb.h"

#include <functional>
#include <memory>
#include <sys/wait.h>

namespace {

using namespace std::chrono_literals;

// Runs the real executable against an X server started for the test and watches it from a second
// connection, the desk. The desk creates the windows that play other programs, sends pointer, key
// and message input, and reads properties and focus back. Start returns once the dialog is
// viewable, a test then closes it in some way, and ExpectNormalEnd waits for the process. The
// registry in the temporary hive shows afterwards whether the settings were saved.
constexpr char DialogTitle[] = "Tumblewick Configuration";
constexpr char AboutTitle[] = "About";
constexpr char DisabledProperty[] = "_TUMBLEWICK_DISABLED";
constexpr std::uint32_t KeyEscape = 0xFF1B;
constexpr std::uint8_t LeftButton = 1;

class ConfigureRunX11Test : public TempHive {
protected:
    void SetUp() override {
        TempHive::SetUp();
        // The desk connects to this server, so a failed start has to end SetUp here.
        ASSERT_NO_FATAL_FAILURE(FXvfb.Start());
        ASSERT_NO_FATAL_FAILURE(FDesk.Connect());
    }
    void TearDown() override {
        // The program goes before the server it is displayed on.
        FProgram.reset();
        FXvfb.Stop();
        TempHive::TearDown();
    }

    // Starts the program with words; the dialog's window once it shows.
    xcb_window_t Start(const std::vector<std::string> &words) {
        // Replaces the previous run, so a test can start the program several times in a loop.
        FProgram = std::make_unique<RunningProgram>(TUMBLEWICK_EXECUTABLE, words);
        std::optional<xcb_window_t> dialog;
        PollUntil(
            [&] {
                dialog = FDesk.FindTopLevel(DialogTitle);
                // A window can have its title before it is mapped, and input sent that early would
                // miss it.
                return dialog && FDesk.Viewable(*dialog);
            },
            8s);
        // On a timeout this is XCB_WINDOW_NONE, which callers rule out before they use the window.
        return dialog.value_or(XCB_WINDOW_NONE);
    }
    // The program should end soon, normally and silently.
    void ExpectNormalEnd() {
        const std::optional<ProgramResult> result = FProgram->WaitForEnd(8s);
        ASSERT_TRUE(result) << "still running";
        // The exit status has a meaning only for a process that exited by itself; one killed by a
        // signal stops the check here and shows its error output.
        ASSERT_TRUE(WIFEXITED(result->status)) << result->err;
        EXPECT_EQ(WEXITSTATUS(result->status), 0);
        EXPECT_EQ(result->err, "");
    }

    Xvfb FXvfb;
    TestDesk FDesk;
    std::unique_ptr<RunningProgram> FProgram;
};

// Clicks the middle of a push button given by its place in the dialog.
void Click(TestDesk &desk, xcb_window_t dialog, int left, int top, int width, int height) {
    const std::optional<ForeignGeometry> place = desk.Geometry(dialog);
    ASSERT_TRUE(place);
    // The offsets count from the dialog's corner. For OK, 197 + 75 / 2 = 234 and 12 + 22 / 2 = 23
    // are added to the dialog's position.
    desk.MovePointer(static_cast<std::int16_t>(place->X + left + width / 2),
                     static_cast<std::int16_t>(place->Y + top + height / 2));
    desk.TapButton(LeftButton);
}

// One way to close the dialog; saves tells whether the Config key should exist afterwards.
struct CloseWay {
    const char *label;
    std::function<void(TestDesk &, xcb_window_t dialog)> close;
    bool saves;
};

TEST_F(ConfigureRunX11Test, WithSlashCTheForegroundWindowIsDisabledUntilTheDialogCloses) {
    const CloseWay ways[] = {
        {"OK", [](TestDesk &desk, xcb_window_t dialog) { Click(desk, dialog, 197, 12, 75, 22); },
         true},
        {"Cancel",
         [](TestDesk &desk, xcb_window_t dialog) { Click(desk, dialog, 197, 43, 75, 23); }, false},
        {"Enter",
         [](TestDesk &desk, xcb_window_t dialog) {
             desk.Focus(dialog);
             desk.TapKey(KeyReturn);
         },
         true},
        {"Esc",
         [](TestDesk &desk, xcb_window_t dialog) {
             desk.Focus(dialog);
             desk.TapKey(KeyEscape);
         },
         false},
        {"the close button", [](TestDesk &desk, xcb_window_t dialog) { desk.RequestClose(dialog); },
         false},
    };
    for (const CloseWay &way : ways) {
        SCOPED_TRACE(way.label);
        const xcb_window_t owner = FDesk.CreateWindow(FDesk.Root(), 10, 10, 400, 300);
        // Focused before the program starts, so that this is the foreground window it finds.
        FDesk.Focus(owner);

        const xcb_window_t dialog = Start({"/c"});
        ASSERT_NE(dialog, static_cast<xcb_window_t>(XCB_WINDOW_NONE));
        EXPECT_EQ(FDesk.Cardinal(owner, DisabledProperty), 1u);
        EXPECT_EQ(FDesk.TransientFor(dialog), owner);

        way.close(FDesk, dialog);
        ExpectNormalEnd();
        // The property must be gone altogether; a value of 0 would fail as well.
        EXPECT_EQ(FDesk.Cardinal(owner, DisabledProperty), std::nullopt);
        EXPECT_EQ(FDesk.FocusWindow(), owner);
        // The key does not exist when a round begins, so its presence shows that this round saved.
        EXPECT_EQ(KeyExists(ConfigKey), way.saves);
        if (way.saves) {
            // Removes what this round saved, or the next way that must not save would find the
            // key.
            EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, ConfigKey), ERROR_SUCCESS);
        }
        FDesk.Destroy(owner);
    }
}

// Another program's close request, WM_CLOSE or SC_CLOSE, closes the About
// box and the dialog as their close buttons do.
TEST_F(ConfigureRunX11Test, DialogsCloseOnAnotherProgramsCloseRequest) {
    // WM_CLOSE needs no parameter, while WM_SYSCOMMAND carries the command SC_CLOSE in wParam.
    const std::pair<std::uint32_t, std::uint32_t> requests[] = {{WM_CLOSE, 0},
                                                                {WM_SYSCOMMAND, SC_CLOSE}};
    for (const auto &[message, wParam] : requests) {
        SCOPED_TRACE(message);
        const xcb_window_t dialog = Start({});
        ASSERT_NE(dialog, static_cast<xcb_window_t>(XCB_WINDOW_NONE));
        Click(FDesk, dialog, 197, 75, 75, 23);
        std::optional<xcb_window_t> about;
        ASSERT_TRUE(PollUntil(
            [&] {
                // The window found is kept outside the lambda, so the messages below go to the one
                // that was viewable.
                about = FDesk.FindTopLevel(AboutTitle);
                return about && FDesk.Viewable(*about);
            },
            8s))
            << "no About box";
        FDesk.SendMessage(*about, message, wParam, 0);
        EXPECT_TRUE(PollUntil([&] { return !FDesk.Viewable(*about); }, 8s))
            << "the About box stays";
        // Closing the About box must leave the program running, since the dialog is closed
        // separately below.
        EXPECT_TRUE(FProgram->Running());
        FDesk.SendMessage(dialog, message, wParam, 0);
        ExpectNormalEnd();
        EXPECT_FALSE(KeyExists(ConfigKey));
    }
}

TEST_F(ConfigureRunX11Test, WithoutArgumentsNoOtherWindowIsTouched) {
    const xcb_window_t other = FDesk.CreateWindow(FDesk.Root(), 10, 10, 400, 300);
    FDesk.Focus(other);
    // Watching begins after the window has been created and focused, so the test's own steps do
    // not count as touches.
    FDesk.Watch(other, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_FOCUS_CHANGE |
                           XCB_EVENT_MASK_STRUCTURE_NOTIFY);

    const xcb_window_t dialog = Start({});
    ASSERT_NE(dialog, static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    EXPECT_EQ(FDesk.TransientFor(dialog), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    FDesk.RequestClose(dialog);
    ExpectNormalEnd();

    // Disabled or enabled, activated, raised: each would show as an event.
    const bool touched = FDesk.WaitForEvent(
        [other](const xcb_generic_event_t &event) {
            // The event type decides which structure the event is read as, and each names its
            // window in its own field. A loss of focus falls to the default and does not count,
            // because the dialog takes the focus when it opens.
            switch (event.response_type) {
            case XCB_PROPERTY_NOTIFY:
                return reinterpret_cast<const xcb_property_notify_event_t &>(event).window == other;
            case XCB_FOCUS_IN:
                return reinterpret_cast<const xcb_focus_in_event_t &>(event).event == other;
            case XCB_CONFIGURE_NOTIFY:
                return reinterpret_cast<const xcb_configure_notify_event_t &>(event).window ==
                       other;
            default:
                return false;
            }
        },
        100ms);
    // The program has ended by now, so the short wait is for events it has already caused.
    EXPECT_FALSE(touched);
    EXPECT_EQ(FDesk.Cardinal(other, DisabledProperty), std::nullopt);
}

// Without a window manager nothing hands the keyboard back when the About
// box goes; the dialog takes it again, so its accelerators go on working.
TEST_F(ConfigureRunX11Test, AfterTheAboutBoxTheDialogHasTheKeyboardAgain) {
    const xcb_window_t dialog = Start({});
    ASSERT_NE(dialog, static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    // Simulated keys go to the window with the focus, so Alt+A has to wait until the dialog has
    // it.
    ASSERT_TRUE(PollUntil([&] { return FDesk.FocusWindow() == dialog; }, 8s));
    const xcb_keycode_t alt = FDesk.KeyCode(KeyAltLeft);
    // Twice: the second Alt+A reaches the dialog only if it has the keyboard back.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        FDesk.FakeKey(alt, true);
        FDesk.TapKey('a');
        // Alt is released before Return is tapped, which would otherwise arrive as Alt+Return.
        FDesk.FakeKey(alt, false);
        std::optional<xcb_window_t> about;
        ASSERT_TRUE(PollUntil(
            [&] {
                about = FDesk.FindTopLevel(AboutTitle);
                // Waits for the focus as well as the window, or the Return below could reach the
                // dialog and press its OK.
                return about && FDesk.Viewable(*about) && FDesk.FocusWindow() == *about;
            },
            8s))
            << "Alt+A opens no About box with the focus";
        FDesk.TapKey(KeyReturn);
        EXPECT_TRUE(PollUntil(
            [&] { return !FDesk.Viewable(*about) && FDesk.FocusWindow() == dialog; }, 8s))
            << "the dialog does not get the focus back";
    }
    FDesk.RequestClose(dialog);
    ExpectNormalEnd();
}

} // namespace
