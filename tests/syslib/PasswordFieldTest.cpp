// SPDX-License-Identifier: GPL-2.0-or-later
// The password box of the prompt and of the change dialog: typed keys only,
// up to a bounded length.
#include "tests/syslib/SystemLibraryTest.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace {

// The most UTF-8 bytes the box takes: what PAM can be given.
constexpr int MaxPasswordBytes = 511;

void Send(QWidget &box, QEvent &&event) {
    QCoreApplication::sendEvent(&box, &event);
}

void PressKeys(QWidget &box, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text) {
    Send(box, QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    Send(box, QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

// Everything but typing that puts text into an ordinary edit box.
void TryToPaste(QWidget &box) {
    PressKeys(box, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    PressKeys(box, Qt::Key_Insert, Qt::ShiftModifier, {});
    PressKeys(box, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\x16"));
    const QPointF inside(5, 5);
    const QPointF global = box.mapToGlobal(inside);
    Send(box, QMouseEvent(QEvent::MouseButtonPress, inside, global, Qt::MiddleButton,
                          Qt::MiddleButton, Qt::NoModifier));
    Send(box, QMouseEvent(QEvent::MouseButtonRelease, inside, global, Qt::MiddleButton,
                          Qt::NoButton, Qt::NoModifier));
    Send(box, QContextMenuEvent(QContextMenuEvent::Keyboard, inside.toPoint(), global.toPoint()));
    QMimeData dropped;
    dropped.setText(QGuiApplication::clipboard()->text());
    Send(box, QDropEvent(inside, Qt::CopyAction, &dropped, Qt::NoButton, Qt::NoModifier));
}

TEST_F(SystemLibraryTest, PasswordBoxTakesNoPaste) {
    const QString pasted = QStringLiteral("pasted secret");
    StorePasswordOf(pasted.toStdString());
    QGuiApplication::clipboard()->setText(pasted);
    bool acceptsDrops = true;
    bool menu = true;
    WhenDialogShows([&](QDialog &dialog) {
        auto *box = dialog.findChild<QWidget *>("ebPassword");
        ASSERT_NE(box, nullptr);
        acceptsDrops = box->acceptDrops();
        TryToPaste(*box);
        menu = QApplication::activePopupWidget() != nullptr;
        Press(dialog, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(FVerify(0), 0) << "a pasted password was taken";
    EXPECT_FALSE(acceptsDrops);
    EXPECT_FALSE(menu);
}

TEST_F(SystemLibraryTest, PasswordBoxTakesBackspaceAndTypedText) {
    StorePasswordOf("ab");
    WhenDialogShows([](QDialog &dialog) {
        auto *box = dialog.findChild<QWidget *>("ebPassword");
        ASSERT_NE(box, nullptr);
        Type(*box, QStringLiteral("axü"));
        PressKeys(*box, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        PressKeys(*box, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        // Shortcuts type nothing.
        PressKeys(*box, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        Type(*box, QStringLiteral("b"));
        Press(dialog, QDialogButtonBox::Ok);
    });
    EXPECT_NE(FVerify(0), 0);
}

// Typed text beyond the bound is dropped, the stored password being the part
// that fits.
struct BoundCase {
    const char *what;
    QString stored;
    QString typed;
    bool accepted;
};

void PrintTo(const BoundCase &testCase, std::ostream *stream) {
    *stream << testCase.what;
}

class PasswordBoundTest : public SystemLibraryTest,
                          public ::testing::WithParamInterface<BoundCase> {};

TEST_P(PasswordBoundTest, KeysBeyondTheBoundAreDropped) {
    StorePasswordOf(GetParam().stored.toStdString());
    EXPECT_EQ(VerifyEntering(GetParam().typed) != 0, GetParam().accepted);
}

const QString FullAscii(MaxPasswordBytes, u'x');
// Two bytes each: 255 fill 510 bytes, and one more does not fit.
const QString FullUmlauts(MaxPasswordBytes / 2, u'ü');

INSTANTIATE_TEST_SUITE_P(
    Field, PasswordBoundTest,
    ::testing::Values(BoundCase{"FullThenMore", FullAscii, FullAscii + QString(1000, u'y'), true},
                      BoundCase{"OneShort", FullAscii, FullAscii.left(MaxPasswordBytes - 1), false},
                      BoundCase{"WideCharacterThatDoesNotFit", FullUmlauts,
                                FullUmlauts + QStringLiteral("üü"), true},
                      BoundCase{"ByteThatStillFits", FullUmlauts + u'a',
                                FullUmlauts + QStringLiteral("ab"), true}),
    [](const auto &testCase) { return std::string(testCase.param.what); });

TEST_F(SystemLibraryTest, NewPasswordIsBoundedAsThePromptIs) {
    const QString typed(MaxPasswordBytes + 100, u'n');
    EXPECT_EQ(ChangeEntering({}, typed, typed), 0u);
    EXPECT_NE(VerifyEntering(typed.left(MaxPasswordBytes)), 0);
}

} // namespace
