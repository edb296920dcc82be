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
#include <functional>

namespace {

// The most UTF-8 bytes the box takes: what PAM can be given.
constexpr int MaxPasswordBytes = 511;

// Delivery is synchronous and sendEvent takes no ownership, so a temporary event lives long
// enough.
void Send(QWidget &box, QEvent &&event) {
    QCoreApplication::sendEvent(&box, &event);
}

// Unlike Type, this sends a real key code and modifiers, which is what shortcuts are recognised
// by.
void PressKeys(QWidget &box, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text) {
    Send(box, QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    Send(box, QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

// Both the stored password and the clipboard text, so a paste that got through would make the
// prompt answer yes.
const QString Pasted = QStringLiteral("pasted secret");

// Each way but typing that puts text into an ordinary edit box, tried on its
// own with the stored password on the clipboard. The middle click, which
// pastes the primary selection, is tried on X11 (OwnerX11Test).
struct PasteCase {
    const char *what;
    std::function<void(QWidget &)> attempt;
};

void PrintTo(const PasteCase &testCase, std::ostream *stream) {
    *stream << testCase.what;
}

class PasteTest : public SystemLibraryTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteTest, PasswordBoxTakesNoPaste) {
    StorePasswordOf(Pasted.toStdString());
    QGuiApplication::clipboard()->setText(Pasted);
    // Starts as true, so a callback that never ran fails the menu check.
    bool menu = true;
    WhenDialogShows([&](QDialog &dialog) {
        auto *box = dialog.findChild<QWidget *>("ebPassword");
        ASSERT_NE(box, nullptr);
        GetParam().attempt(*box);
        // Read straight after the attempt and kept for the check after the prompt returns, because
        // an open menu is closed before OK is pressed.
        menu = QApplication::activePopupWidget() != nullptr;
        if (menu)
            QApplication::activePopupWidget()->close();
        Press(dialog, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(FVerify(0), 0) << "a pasted password was taken";
    EXPECT_FALSE(menu) << "a menu opened";
}

const QPoint Inside(5, 5);

INSTANTIATE_TEST_SUITE_P(
    Field, PasteTest,
    ::testing::Values(PasteCase{"ControlV",
                                [](QWidget &box) {
                                    // Ctrl+V also carries text, the control character 0x16 ('V' is
                                    // 0x56, less 0x40). The box must neither paste nor take that
                                    // character as typed.
                                    PressKeys(box, Qt::Key_V, Qt::ControlModifier,
                                              QStringLiteral("\x16"));
                                }},
                      PasteCase{"ShiftInsert",
                                [](QWidget &box) {
                                    PressKeys(box, Qt::Key_Insert, Qt::ShiftModifier, {});
                                }},
                      PasteCase{"Drop",
                                [](QWidget &box) {
                                    // With drops off, Qt offers the box no drag from outside. The
                                    // event below is sent to it directly all the same, so its own
                                    // handling is tried too.
                                    EXPECT_FALSE(box.acceptDrops());
                                    // The drop event only points to this data, so it has to
                                    // outlive the Send.
                                    QMimeData dropped;
                                    dropped.setText(Pasted);
                                    Send(box, QDropEvent(QPointF(Inside), Qt::CopyAction, &dropped,
                                                         Qt::NoButton, Qt::NoModifier));
                                }},
                      PasteCase{"ContextMenu",
                                [](QWidget &box) {
                                    // Sent as if from the menu key, so no mouse button is
                                    // involved.
                                    Send(box, QContextMenuEvent(QContextMenuEvent::Keyboard, Inside,
                                                                box.mapToGlobal(Inside)));
                                }}),
    [](const auto &testCase) { return std::string(testCase.param.what); });

// The box goes from "axü" to "ax" and "a" by the two backspaces, and the last key makes it "ab".
// Backspace must remove both UTF-8 bytes of ü at once, or the x would remain. Had Ctrl+A selected
// everything, the b would replace the a and leave just "b".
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
    // Whether the prompt must take the typed text as the stored password.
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

// Exactly at the bound, one byte for each character.
const QString FullAscii(MaxPasswordBytes, u'x');
// Two bytes each: 255 fill 510 bytes, and one more does not fit.
const QString FullUmlauts(MaxPasswordBytes / 2, u'ü');

// FullThenMore types 1511 characters and keeps the first 511. OneShort enters 510 against 511
// stored, which shows that the last byte within the bound still counts. In the wide case one byte
// is left after 510, too little for another ü, so both extra ones are dropped whole. In the last
// case the a fills byte 511 and the b is dropped.
INSTANTIATE_TEST_SUITE_P(
    Field, PasswordBoundTest,
    ::testing::Values(BoundCase{"FullThenMore", FullAscii, FullAscii + QString(1000, u'y'), true},
                      BoundCase{"OneShort", FullAscii, FullAscii.left(MaxPasswordBytes - 1), false},
                      BoundCase{"WideCharacterThatDoesNotFit", FullUmlauts,
                                FullUmlauts + QStringLiteral("üü"), true},
                      BoundCase{"ByteThatStillFits", FullUmlauts + u'a',
                                FullUmlauts + QStringLiteral("ab"), true}),
    [](const auto &testCase) { return std::string(testCase.param.what); });

// Types 611 characters into both boxes, which keep 511 each and so still match. The prompt then
// has to accept exactly those 511. No password is stored before, so the old one passed here goes
// unused.
TEST_F(SystemLibraryTest, NewPasswordIsBoundedAsThePromptIs) {
    const QString typed(MaxPasswordBytes + 100, u'n');
    EXPECT_EQ(ChangeEntering({}, typed, typed), 0u);
    EXPECT_NE(VerifyEntering(typed.left(MaxPasswordBytes)), 0);
}

} // namespace
