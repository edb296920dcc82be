// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The About box: the program's icon, name, version and copyright line. Not
// modal; its OK button destroys it.
#include "platform/dialogs/Button.h"
#include "platform/dialogs/DialogForm.h"
#include "platform/dialogs/Image.h"
#include "platform/dialogs/Label.h"
#include "platform/dialogs/Panel.h"

class TAboutBox : public TDialogForm {
public:
    // Built hidden; whoever creates the box shows it.
    TAboutBox();

    TPanel Panel1;
    TImage ProgramIcon;
    TLabel ProductName;
    TLabel Version;
    TLabel Copyright;
    TLabel Comments;
    TButton OKButton;
    TLabel Label1;

    // Releases this box once the click has been handled.
    void OKButtonClick(TObject *sender);
};
