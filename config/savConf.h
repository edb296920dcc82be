// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The configuration dialog: the saver's five settings in controls, a
// preview of the chosen picture, the About box and the hidden import of
// the legacy settings. Its OK button writes the settings back.
#include "platform/dialogs/Button.h"
#include "platform/dialogs/CheckBox.h"
#include "platform/dialogs/DialogForm.h"
#include "platform/dialogs/Edit.h"
#include "platform/dialogs/GroupBox.h"
#include "platform/dialogs/Image.h"
#include "platform/dialogs/Label.h"
#include "platform/dialogs/OpenDialog.h"
#include "platform/dialogs/SpinEdit.h"

class SettingsLocation;

class TfrmConfig : public TDialogForm {
public:
    TfrmConfig();

    TGroupBox gbMovement;
    TLabel Label1;
    TLabel Label3;
    TSpinEdit spnDistance;
    TSpinEdit spnSpeed;
    TButton btnOK;
    TButton btnCancel;
    TGroupBox gbBitmap;
    TImage Image1;
    TLabel Label2;
    TEdit ebFileLocation;
    TButton Button1;
    TButton btnAbout;
    TOpenDialog OpenDialog1;
    TGroupBox GroupBox1;
    TCheckBox cbTrails;
    TCheckBox cbEraseBkgd;

    // Gives the owner window back.
    void FormClose(TObject *sender, TCloseAction &action);
    // Loads the settings and the preview.
    void FormCreate(TObject *sender);
    // Opens one more About box.
    void btnAboutClick(TObject *sender);
    // The file dialog, then the new file name and its preview.
    void Button1Click(TObject *sender);
    void btnCancelClick(TObject *sender);
    // Writes the settings, then closes.
    void btnOKClick(TObject *sender);
    // Imports the legacy settings into the controls.
    void gbBitmapDblClick(TObject *sender);

protected:
    // Owned by OwnerWindow, which stays disabled until the dialog closes.
    void CreateParams(TDialogCreateParams &params) override;

private:
    // Puts the five values of location into the controls, each as soon as
    // it has been read; a failing read ends the filling there.
    void FillControls(SettingsLocation &location);
    // The preview of the file named in the edit box; a file that cannot be
    // shown leaves the preview as it was.
    void LoadPreview();
};
