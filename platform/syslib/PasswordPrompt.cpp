// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/syslib/PasswordPrompt.h"

#include "platform/syslib/PasswordField.h"
#include "platform/syslib/Secret.h"
#include "platform/syslib/ServedWait.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QVBoxLayout>
#include <chrono>

namespace {

// A wrong entry is answered only after this pause, which slows guessing.
constexpr std::chrono::milliseconds WrongPasswordDelay{1000};

const char *const SStoredUnreadable =
    "The stored password cannot be read, so no entry is accepted until a new password is set.";
const char *const SChecking = "Checking the password...";
const char *const SWrongPassword = "The password is not correct.";

// The line starts hidden and a hidden widget takes no room in the layout, so the caller must show
// it once it has text.
QLabel *AddLine(QVBoxLayout &layout, QWidget *parent, const QString &name) {
    auto *line = new QLabel(parent);
    line->setObjectName(name);
    line->setWordWrap(true);
    line->hide();
    layout.addWidget(line);
    return line;
}

} // namespace

// Members are initialised in the order the class declares them, which puts the status line above
// the messages; reordering the fields would reorder the lines.
TPasswordPrompt::TPasswordPrompt(const QString &request, bool storedUnreadable, Check check)
    : TClassicDialog(QStringLiteral("Screen Saver")),
      FPassword(AddPasswordField(request, QStringLiteral("ebPassword"))),
      FStatus(AddLine(*FLayout, this, QStringLiteral("lblStatus"))),
      FMessages(AddLine(*FLayout, this, QStringLiteral("lblMessages"))), FCheck(std::move(check)) {
    if (storedUnreadable) {
        auto *line = new QLabel(QString::fromUtf8(SStoredUnreadable), this);
        line->setObjectName(QStringLiteral("lblUnreadable"));
        FLayout->addWidget(line);
    }
    Finish();
}

// The login check calls this from its worker thread, where widgets must not be touched. The text
// is therefore copied into a queued call, which the UI thread runs from the nested loop it waits
// in.
void TPasswordPrompt::ShowMessage(const QString &text) {
    const QPointer<QLabel> messages(FMessages);
    QMetaObject::invokeMethod(
        FMessages,
        [messages, text] {
            if (!messages)
                return;
            messages->setText(messages->text().isEmpty() ? text : messages->text() + u'\n' + text);
            messages->show();
        },
        Qt::QueuedConnection);
}

void TPasswordPrompt::ShowChecking() {
    // Nothing clears this flag again: a prompt takes one entry, and another try needs a new
    // prompt.
    FChecking = true;
    FStatus->setText(QString::fromUtf8(SChecking));
    FStatus->show();
    FPassword->setEnabled(false);
    for (QDialogButtonBox *buttons : findChildren<QDialogButtonBox *>())
        buttons->setEnabled(false);
}

void TPasswordPrompt::accept() {
    if (FChecking)
        return;
    ShowChecking();
    Answer answer;
    {
        // The inner block ends the secret's life as soon as the check has answered, so its memory
        // is wiped before the pause below rather than after it.
        const TSecret entered = FPassword->Take();
        answer = FCheck(entered);
    }
    if (answer.right) {
        QDialog::accept();
        return;
    }
    FStatus->setText(answer.reason.isEmpty() ? QString::fromUtf8(SWrongPassword) : answer.reason);
    // The pause runs an event loop, so the answer just set is painted while it lasts.
    ServeFor(WrongPasswordDelay);
    // Calls the base class directly, because this class's own reject does nothing while FChecking
    // is set.
    QDialog::reject();
}

// Cancel, Escape and the close box do nothing while an entry is checked.
void TPasswordPrompt::reject() {
    if (!FChecking)
        QDialog::reject();
}
