// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The display settings' "Screen Saver" page: the installed savers in a
// list, the chosen one running as a live preview in the monitor's screen,
// its settings dialog, a full-screen test and the password change, all
// through the saver command line; the wait and the password flag. OK and
// Apply store the desktop's settings, Cancel stores nothing.
#include "desk/DesktopSettings.h"
#include "desk/SaverProcess.h"
#include "platform/dialogs/Button.h"
#include "platform/dialogs/CheckBox.h"
#include "platform/dialogs/ComboBox.h"
#include "platform/dialogs/DialogForm.h"
#include "platform/dialogs/GroupBox.h"
#include "platform/dialogs/Image.h"
#include "platform/dialogs/Label.h"
#include "platform/dialogs/PageControl.h"
#include "platform/dialogs/SpinEdit.h"
#include "platform/dialogs/WindowBox.h"

#include <memory>
#include <string>
#include <vector>

// The wait as the page shows it, in whole minutes from 1 to 60: a stored
// wait outside 60 to 3600 seconds shows the default's 15 minutes.
std::int32_t WaitMinutesShown(std::int32_t seconds);

class TfrmDisplayProperties : public TDialogForm {
public:
    TfrmDisplayProperties();
    ~TfrmDisplayProperties() override;

    TPageControl PageControl1;
    TTabSheet TabSheet1;
    TImage Image1;
    TWindowBox WindowBox1;
    TGroupBox gbScreenSaver;
    TComboBox ComboBox1;
    TButton btnSettings;
    TButton btnPreview;
    TCheckBox cbPassword;
    TButton btnChange;
    TLabel Label1;
    TSpinEdit spnWait;
    TLabel Label2;
    TButton btnOK;
    TButton btnCancel;
    TButton btnApply;

    // Shows the page, then starts the preview in its window.
    void Show() override;

    // Reads the settings and the installed savers into the controls.
    void FormCreate(TObject *sender);
    // Ends every saver the page started.
    void FormClose(TObject *sender, TCloseAction &action);
    // Another saver: the preview starts anew.
    void ComboBox1Change(TObject *sender);
    void btnSettingsClick(TObject *sender);
    void btnPreviewClick(TObject *sender);
    void btnChangeClick(TObject *sender);
    void cbPasswordClick(TObject *sender);
    void spnWaitChange(TObject *sender);
    void btnOKClick(TObject *sender);
    void btnCancelClick(TObject *sender);
    void btnApplyClick(TObject *sender);

private:
    // What a run started by a button is for.
    enum class TRunKind { rkSettings, rkTest, rkPassword };

    // The chosen saver's entry; null for "(None)".
    const InstalledSaver *SelectedSaver() const;
    void StartPreview();
    // Takes the preview's window away and gives it a moment to end.
    void StopPreview();
    void PreviewEnded();
    // Starts the chosen saver with arguments for a button.
    void StartRun(TRunKind kind, const std::string &arguments);
    void RunEnded(TRunKind kind);
    void Modified();
    // Enables the controls for the choice and the run going on.
    void UpdateControls();
    void SaveSettings();

    std::vector<InstalledSaver> FSavers;
    std::unique_ptr<TSaverProcess> FPreview;
    std::unique_ptr<TSaverProcess> FRun;
    // Previews whose window is gone, given a moment to end by themselves.
    std::vector<std::unique_ptr<TSaverProcess>> FEnding;
    bool FShown = false;
};
