// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/syslib/SystemLibraryTest.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <sodium.h>

namespace {

// The pause between two looks for an open dialog, and so roughly the longest a dialog waits before
// it is acted on.
constexpr int PollIntervalMs = 10;

} // namespace

// Installed on the application, the filter sees events for all objects of the UI thread. Child
// widgets and windows get Show events as well, so only a QDialog is counted, and one that is shown
// twice counts twice.
bool TDialogCounter::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Show && qobject_cast<QDialog *>(watched))
        ++FCount;
    // Lets the event go on to its receiver; true would swallow it.
    return false;
}

void Type(QWidget &box, const QString &text) {
    // Goes by code point and not by UTF-16 unit, so a character beyond the basic plane arrives as
    // one key with both surrogates in its text.
    for (const char32_t character : text.toUcs4()) {
        const QString typed = QString::fromUcs4(&character, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(&box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(&box, &release);
    }
}

void Fill(QDialog &dialog, const char *editName, const QString &text) {
    auto *box = dialog.findChild<QWidget *>(editName);
    // Returns after noting the failure, so the caller still gets to press a button and close the
    // dialog.
    if (!box) {
        ADD_FAILURE() << "no password box " << editName;
        return;
    }
    Type(*box, text);
}

void Press(QDialog &dialog, QDialogButtonBox::StandardButton button) {
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    QPushButton *pushButton = buttons ? buttons->button(button) : nullptr;
    if (!pushButton) {
        ADD_FAILURE() << "no such button";
        // Ends the dialog in place of the missing button; otherwise the call under test would wait
        // on it.
        dialog.reject();
        return;
    }
    // Runs the button's handlers before it returns, so callers can look at the dialog's state
    // right afterwards. A disabled button ignores it.
    pushButton->click();
}

// Must be called before the routine that opens the dialog, as that routine blocks. The timer then
// fires from the dialog's own event loop. It belongs to the application, which must exist by now
// and which deletes a timer that never found a dialog.
void WhenDialogShows(std::function<void(QDialog &)> act) {
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act)] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before acting, so that act runs once even if it lets events through. Deletion is
        // put off because the running lambda, and act within it, belong to the timer's connection.
        poll->stop();
        poll->deleteLater();
        act(*dialog);
    });
    poll->start(PollIntervalMs);
}

void SystemLibraryTest::SetUp() {
    // A fatal failure in the base only leaves the base's own SetUp, so it has to be passed on
    // here.
    ASSERT_NO_FATAL_FAILURE(TempHive::SetUp());
    // QApplication keeps a reference to argc and uses argv for as long as it lives, hence the
    // static storage.
    static int argc = 1;
    static char name[] = "syslib_tests";
    static char *argv[] = {name, nullptr};
    FApplication = std::make_unique<QApplication>(argc, argv);
    FVerify = LoadRoutine<VerifyRoutine>(FPasswordCpl, PASSWORD_CPL_PATH, "VerifyScreenSavePwd");
    FChange = LoadRoutine<ChangeRoutine>(FMpr, MPR_DLL_PATH, "PwdChangePasswordA");
    ASSERT_NE(FVerify, nullptr);
    ASSERT_NE(FChange, nullptr);
}

// Undoes SetUp backwards: the libraries go while the application still exists, and the hive goes
// last. FVerify and FChange point into the libraries and must not be called after this.
void SystemLibraryTest::TearDown() {
    FPasswordCpl.reset();
    FMpr.reset();
    FApplication.reset();
    TempHive::TearDown();
}

void SystemLibraryTest::StorePasswordOf(const std::string &password) {
    // Returns 1 when the library is already initialised, as on a second call, and -1 on failure.
    ASSERT_GE(sodium_init(), 0);
    char hash[crypto_pwhash_STRBYTES];
    // The hash comes out as NUL-terminated text with its salt and limits inside, so it can be
    // stored as it is. The salt is random, so the same password gives a different text each time.
    ASSERT_EQ(crypto_pwhash_str(hash, password.data(), password.size(),
                                crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                crypto_pwhash_MEMLIMIT_INTERACTIVE),
              0);
    StoreText(DesktopKey, HashValue, hash);
}

std::int32_t SystemLibraryTest::VerifyEntering(const QString &password,
                                               QDialogButtonBox::StandardButton button) {
    // Armed first, since FVerify blocks until the prompt closes. The argument 0 means no owner
    // window.
    WhenDialogShows([password, button](QDialog &dialog) {
        Fill(dialog, "ebPassword", password);
        Press(dialog, button);
    });
    return FVerify(0);
}

std::uint32_t SystemLibraryTest::ChangeEntering(const QString &oldPassword,
                                                const QString &newPassword,
                                                const QString &confirmation) {
    WhenDialogShows([=](QDialog &dialog) {
        // Without a stored password the dialog has no such box, and Fill would report that as a
        // failure.
        if (dialog.findChild<QWidget *>("ebOldPassword"))
            Fill(dialog, "ebOldPassword", oldPassword);
        Fill(dialog, "ebNewPassword", newPassword);
        Fill(dialog, "ebConfirmPassword", confirmation);
        Press(dialog, QDialogButtonBox::Ok);
        // A refused entry leaves the dialog open; the call must still return.
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the change was refused";
            dialog.reject();
        }
    });
    return FChange(ScreenSaverProvider, 0, 0, 0);
}
