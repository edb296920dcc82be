// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/syslib/PasswordPrompt.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

const char *const SStoredUnreadable =
    "The stored password cannot be read, so no entry is accepted until a new password is set.";

} // namespace

// The base class is constructed before FPassword, so AddPasswordField runs on a complete
// TClassicDialog.
TPasswordPrompt::TPasswordPrompt(bool storedUnreadable)
    : TClassicDialog(QStringLiteral("Screen Saver")),
      FPassword(AddPasswordField(QStringLiteral("Type the screen-saver password:"),
                                 QStringLiteral("ebPassword"))) {
    if (storedUnreadable) {
        // The dialog is the label's parent and deletes it, so the bare pointer needs no matching
        // delete.
        auto *line = new QLabel(QString::fromUtf8(SStoredUnreadable), this);
        line->setObjectName(QStringLiteral("lblUnreadable"));
        FLayout->addWidget(line);
    }
    // Called last, once the optional line is in the layout.
    Finish();
}
