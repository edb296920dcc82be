// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A display program's settings dialog, made from its description: for
// each number its label above a track bar with the low and high labels
// below it (a spin box beside the label where the description asks for
// one and the number is whole), for each boolean a check box, for each list of choices a
// drop-down list. The options fill columns top to bottom, as many columns
// as keep the dialog within a 768-pixel-high screen. OK stores the values
// shown and closes, Cancel closes storing nothing.
#include "host/ProgramOptions.h"
#include "platform/dialogs/Button.h"
#include "platform/dialogs/CheckBox.h"
#include "platform/dialogs/ComboBox.h"
#include "platform/dialogs/DialogForm.h"
#include "platform/dialogs/SpinEdit.h"
#include "platform/dialogs/TrackBar.h"
#include "platform/xscreensaver/InstalledPrograms.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

class TfrmProgramOptions : public TDialogForm {
public:
    explicit TfrmProgramOptions(const TDisplayProgramDescription &description);
    ~TfrmProgramOptions() override;

    // The control that shows an option's value; its widget is named by the
    // option's id.
    using TOptionControl = std::variant<TTrackBar *, TSpinEdit *, TCheckBox *, TComboBox *>;

    TButton btnOK;
    TButton btnCancel;

    // The values as the controls show them, one per option.
    TOptionValues ShownValues() const;
    const std::vector<TOptionControl> &OptionControls() const { return FOptionControls; }

    // Shows the stored values.
    void FormCreate(TObject *sender);
    // Gives the owner window back.
    void FormClose(TObject *sender, TCloseAction &action);
    // Stores the values shown, then closes.
    void btnOKClick(TObject *sender);
    void btnCancelClick(TObject *sender);

protected:
    // Owned by OwnerWindow, which stays disabled until the dialog closes.
    void CreateParams(TDialogCreateParams &params) override;

private:
    // Makes the controls of each option in its place, and sizes the form
    // and places its buttons around them.
    void MakeControls();
    // The controls of one option with its top left corner at left, top; the
    // one that shows its value.
    TOptionControl MakeOptionControl(const TDisplayOption &option, int left, int top);
    TSpinEdit &MakeSpinEdit(const TNumberOption &option, int left, int top);
    TTrackBar &MakeTrackBar(const TNumberOption &option, int left, int top);
    TCheckBox &MakeCheckBox(const TBooleanOption &option, int left, int top);
    TComboBox &MakeComboBox(const TChoiceOption &option, int left, int top);
    void MakeLabel(const std::string &name, const std::string &caption, int left, int top,
                   int width, TAlignment alignment);
    // Keeps a control made for an option for the form's life.
    template <typename T> T &Keep(std::unique_ptr<T> control);
    void ShowValues(const TOptionValues &values);

    TDisplayProgramDescription FDescription;
    // Every control made for the options, labels included.
    std::vector<std::unique_ptr<TControl>> FControls;
    std::vector<TOptionControl> FOptionControls;
};

// Runs the settings dialog of the program described at descriptionPath as
// the main form of the initialized application until it closes; an error
// box when that path names no installed program.
void RunOptionsDialog(const std::string &descriptionPath);
