// SPDX-License-Identifier: GPL-2.0-or-later
// A topmost popup under a stacking window manager, which keeps the windows
// it manages below such a popup: the error box shown while the popup is up
// still stands in front of it and takes the keyboard, and the popup takes
// the keyboard back once the box is gone.
#include "platform/framework/ErrorBox.h"
#include "tests/support/WindowManager.h"
#include "tests/windows/WindowFixture.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

constexpr char Caption[] = "Test caption";
constexpr int PollMs = 20;
constexpr int PollLimit = 1000;

class FrontTest : public WindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(FWindowManager.Start());
    }
    void TearDown() override {
        FWindowManager.Stop();
        WindowTest::TearDown();
    }

    WindowManager FWindowManager;
};

TEST_F(FrontTest, ErrorBoxOverATopmostPopupIsInFrontWithTheKeyboard) {
    const HWND popup =
        CreateWindowExA(WS_EX_TOPMOST, RecordingClass, "Popup", WS_POPUP | WS_VISIBLE, 0, 0, 1024,
                        768, 0, nullptr, nullptr, nullptr);
    ASSERT_NE(popup, 0u);
    ASSERT_TRUE(PumpUntil([&] {
        return FDesk.TopmostTopLevel() == popup && FDesk.FocusWindow() == popup;
    }));

    // The box runs its own loop; a timer inside it looks at the screen
    // until the box stands in front with the focus, then presses Enter.
    bool inFront = false;
    int polls = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const QWidget *box = QApplication::activeModalWidget();
        const xcb_window_t boxWindow = box ? static_cast<xcb_window_t>(box->winId()) : 0;
        inFront = boxWindow != 0 && FDesk.TopmostTopLevel() == FDesk.FrameOf(boxWindow) &&
                  FDesk.FocusWindow() == boxWindow;
        if (inFront || ++polls > PollLimit) {
            poll.stop();
            if (box)
                FDesk.TapKey(KeyReturn);
        }
    });
    poll.start(PollMs);
    ShowErrorBox(Caption, "Something failed.");
    EXPECT_TRUE(inFront) << "the error box is not in front with the focus";
    EXPECT_TRUE(PumpUntil([&] { return FDesk.FocusWindow() == popup; }))
        << "the popup does not take the keyboard back";
    DestroyWindow(popup);
}

} // namespace
