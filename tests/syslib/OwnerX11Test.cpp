// SPDX-License-Identifier: GPL-2.0-or-later
// On X11 the prompt stands in front of the window it is given, and its box
// takes nothing from the primary selection.
#include "tests/support/Xvfb.h"
#include "tests/syslib/SystemLibraryTest.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

namespace {

// The top of a client's id range, which no client of the test comes near.
constexpr HWND MissingWindow = 0x7FFFFF;

class OwnerX11Test : public SystemLibraryTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FXvfb.Start());
        SystemLibraryTest::SetUp();
    }
    void TearDown() override {
        SystemLibraryTest::TearDown();
        FXvfb.Stop();
    }

    // The owner the prompt has while it is open for window, and whether it is
    // kept on top.
    void OpenPromptFor(HWND window, WId &owner, bool &onTop) {
        WhenDialogShows([&](QDialog &dialog) {
            const QWindow *parent = dialog.windowHandle()->transientParent();
            owner = parent ? parent->winId() : 0;
            onTop = dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            Press(dialog, QDialogButtonBox::Cancel);
        });
        EXPECT_EQ(FVerify(window), 0);
    }

    Xvfb FXvfb;
};

TEST_F(OwnerX11Test, PromptIsTransientForAnExistingWindow) {
    StorePasswordOf("pass");
    QWindow saver;
    saver.resize(200, 100);
    saver.show();
    WId owner = 0;
    bool onTop = false;
    OpenPromptFor(static_cast<HWND>(saver.winId()), owner, onTop);
    EXPECT_EQ(owner, saver.winId());
    EXPECT_TRUE(onTop);
}

TEST_F(OwnerX11Test, PromptForAMissingWindowIsShownWithoutOwner) {
    StorePasswordOf("pass");
    WId owner = 1;
    bool onTop = false;
    OpenPromptFor(MissingWindow, owner, onTop);
    EXPECT_EQ(owner, 0u);
    EXPECT_TRUE(onTop);
}

// The classic look has plain push buttons, without the desktop theme's
// icons, in both libraries' dialogs.
TEST_F(OwnerX11Test, DialogButtonsCarryNoIcons) {
    StorePasswordOf("pass");
    const auto iconsOf = [](QDialog &dialog) {
        int icons = 0;
        for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
            icons += button->icon().isNull() ? 0 : 1;
        return icons;
    };
    int promptIcons = -1;
    WhenDialogShows([&](QDialog &dialog) {
        promptIcons = iconsOf(dialog);
        Press(dialog, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(FVerify(0), 0);
    EXPECT_EQ(promptIcons, 0);
    int changeIcons = -1;
    WhenDialogShows([&](QDialog &dialog) {
        changeIcons = iconsOf(dialog);
        Press(dialog, QDialogButtonBox::Cancel);
    });
    FChange(ScreenSaverProvider, 0, 0, 0);
    EXPECT_EQ(changeIcons, 0);
}

// A middle click pastes the primary selection into an ordinary edit box.
TEST_F(OwnerX11Test, MiddleClickPastesNothingFromTheSelection) {
    const QString selected = QStringLiteral("selected secret");
    StorePasswordOf(selected.toStdString());
    ASSERT_TRUE(QGuiApplication::clipboard()->supportsSelection());
    QGuiApplication::clipboard()->setText(selected, QClipboard::Selection);
    WhenDialogShows([](QDialog &dialog) {
        auto *box = dialog.findChild<QWidget *>("ebPassword");
        ASSERT_NE(box, nullptr);
        const QPointF inside(5, 5);
        const QPointF global = box->mapToGlobal(inside);
        QMouseEvent press(QEvent::MouseButtonPress, inside, global, Qt::MiddleButton,
                          Qt::MiddleButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, inside, global, Qt::MiddleButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &release);
        Press(dialog, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(FVerify(0), 0) << "the selection was pasted";
}

} // namespace
