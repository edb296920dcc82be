#include "platform/syslib/PasswordPrompt.h"

TPasswordPrompt::TPasswordPrompt()
    : TClassicDialog(QStringLiteral("Screen Saver")),
      FPassword(AddPasswordField(QStringLiteral("Type the screen-saver password:"),
                                 QStringLiteral("ebPassword"))) {
    Finish();
}
