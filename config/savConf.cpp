// SPDX-License-Identifier: GPL-2.0-or-later
#include "config/savConf.h"

#include "config/TumblewickAbout.h"
#include "platform/framework/SysUtils.h"
#include "platform/windows/User.h"
#include "saver/SettingsStore.h"
#include "saver/savMode.h"

#include <memory>

namespace {

// Shows the saver's settings in controls and writes them back. FormCreate fills the controls from
// a SettingsLocation and loads the preview; from then on the controls hold the working copy, until
// btnOKClick gathers them into a SaverSettings for WriteSettings. Cancelling just closes, so edits
// are dropped. The legacy import feeds the same FillControls from another location. CreateParams
// disables OwnerWindow while the dialog is up, and FormClose must run to enable it again.
constexpr char PictureFilter[] = "Bitmap Files|*.BMP|Windows Metafile|*.WMF";
constexpr char PictureFolder[] = "C:\\WINDOWS";
constexpr char PictureExtension[] = "*.BMP";

constexpr int MinimumStep = 1;
constexpr int MaximumStep = 10;

// Both spin edits: 1 to 10 in steps of 1, two digits, not typed into.
void DesignStepEdit(TSpinEdit &edit) {
    edit.SetMinValue(MinimumStep);
    edit.SetMaxValue(MaximumStep);
    edit.SetIncrement(1);
    edit.SetValue(MinimumStep);
    edit.SetMaxLength(2);
    edit.SetEditorEnabled(false);
}

} // namespace

// The members are built in the header's order, which puts gbMovement, gbBitmap and GroupBox1 ahead
// of the controls that take them as parent. Moving a control above its box there would hand it a
// parent not yet constructed.
TfrmConfig::TfrmConfig()
    : TDialogForm("frmConfig"), gbMovement(*this, "gbMovement"), Label1(gbMovement, "Label1"),
      Label3(gbMovement, "Label3"), spnDistance(gbMovement, "spnDistance"),
      spnSpeed(gbMovement, "spnSpeed"), btnOK(*this, "btnOK"), btnCancel(*this, "btnCancel"),
      gbBitmap(*this, "gbBitmap"), Image1(gbBitmap, "Image1"), Label2(gbBitmap, "Label2"),
      ebFileLocation(gbBitmap, "ebFileLocation"), Button1(gbBitmap, "Button1"),
      btnAbout(*this, "btnAbout"), GroupBox1(*this, "GroupBox1"), cbTrails(GroupBox1, "cbTrails"),
      cbEraseBkgd(GroupBox1, "cbEraseBkgd") {
    // The design, in client pixels at 96 pixels per inch.
    Caption = "Tumblewick Configuration";
    ClientWidth = 282;
    ClientHeight = 263;
    Font = TFont{"Arial", 12};
    Visible = true;
    // Only hooked up here: the settings are read when OnCreate fires, not during construction.
    OnCreate = [this](TObject *sender) { FormCreate(sender); };
    OnClose = [this](TObject *sender, TCloseAction &action) { FormClose(sender, action); };

    gbMovement.SetBounds(8, 8, 177, 89);
    gbMovement.SetCaption("Movement Settings");
    gbMovement.SetTabOrder(0);
    Label1.SetBounds(29, 23, 45, 13);
    Label1.SetCaption("Distance:");
    Label1.SetAlignment(TAlignment::taRightJustify);
    Label3.SetBounds(40, 55, 34, 13);
    Label3.SetCaption("Speed:");
    Label3.SetAlignment(TAlignment::taRightJustify);
    spnDistance.SetBounds(84, 23, 40, 22);
    DesignStepEdit(spnDistance);
    spnDistance.SetTabOrder(0);
    spnSpeed.SetBounds(84, 55, 40, 22);
    DesignStepEdit(spnSpeed);
    spnSpeed.SetTabOrder(1);

    btnOK.SetBounds(197, 12, 75, 22);
    btnOK.SetCaption("&OK");
    btnOK.SetDefault(true);
    btnOK.SetTabOrder(1);
    btnOK.OnClick = [this](TObject *sender) { btnOKClick(sender); };
    btnCancel.SetBounds(197, 43, 75, 23);
    btnCancel.SetCaption("&Cancel");
    btnCancel.SetCancel(true);
    btnCancel.SetTabOrder(2);
    btnCancel.OnClick = [this](TObject *sender) { btnCancelClick(sender); };

    gbBitmap.SetBounds(8, 152, 267, 105);
    gbBitmap.SetCaption("Bitmap");
    gbBitmap.SetTabOrder(3);
    gbBitmap.OnDblClick = [this](TObject *sender) { gbBitmapDblClick(sender); };
    Image1.SetBounds(165, 10, 96, 89);
    Image1.SetStretch(true);
    Label2.SetBounds(10, 32, 45, 13);
    Label2.SetCaption("Filename:");
    ebFileLocation.SetBounds(15, 48, 121, 21);
    ebFileLocation.SetTabOrder(0);
    // Starts at 136 = 15 + 121, flush with the right edge of the file name box.
    Button1.SetBounds(136, 48, 23, 21);
    Button1.SetCaption("...");
    Button1.SetTabOrder(1);
    Button1.OnClick = [this](TObject *sender) { Button1Click(sender); };

    btnAbout.SetBounds(197, 75, 75, 23);
    btnAbout.SetCaption("&About...");
    btnAbout.SetTabOrder(4);
    btnAbout.OnClick = [this](TObject *sender) { btnAboutClick(sender); };

    OpenDialog1.Filter = PictureFilter;
    // Counts from 1, so this picks the Bitmap Files entry.
    OpenDialog1.FilterIndex = 1;
    OpenDialog1.InitialDir = PictureFolder;
    OpenDialog1.DefaultExt = PictureExtension;
    OpenDialog1.Options = ofFileMustExist;

    // Sits between the other two boxes: gbMovement ends at 8 + 89 = 97, this one runs from 102 to
    // 147, and gbBitmap starts at 152. Its tab order is 5 all the same, after gbBitmap and the
    // buttons.
    GroupBox1.SetBounds(8, 102, 265, 45);
    GroupBox1.SetCaption("Image Options");
    GroupBox1.SetTabOrder(5);
    cbTrails.SetBounds(16, 18, 81, 17);
    cbTrails.SetCaption("Image Trails:");
    cbTrails.SetAlignment(TAlignment::taLeftJustify);
    cbTrails.SetTabOrder(0);
    cbEraseBkgd.SetBounds(152, 18, 89, 17);
    cbEraseBkgd.SetCaption("Clear Screen:");
    cbEraseBkgd.SetAlignment(TAlignment::taLeftJustify);
    cbEraseBkgd.SetTabOrder(1);
}

void TfrmConfig::CreateParams(TDialogCreateParams &params) {
    // Runs first, so that the parent set below is not overwritten by the base class. Without an
    // owner window the base's parent stays and nothing is disabled.
    TDialogForm::CreateParams(params);
    if (OwnerWindow != 0) {
        params.WndParent = OwnerWindow;
        EnableWindow(OwnerWindow, FALSE);
    }
}

void TfrmConfig::FillControls(SettingsLocation &location) {
    const SaverSettings defaults;
    spnDistance.SetValue(
        location.ReadIntegerValue(SettingsSection, DistanceValue, defaults.Distance));
    // If this read throws, the distance is already the new one, while the speed, both check boxes
    // and the file name keep their old contents.
    spnSpeed.SetValue(location.ReadIntegerValue(SettingsSection, SpeedValue, defaults.Speed));
    cbEraseBkgd.SetChecked(
        location.ReadFlagValue(SettingsSection, EraseBkgdValue, defaults.EraseBkgd));
    cbTrails.SetChecked(location.ReadFlagValue(SettingsSection, TrailsValue, defaults.Trails));
    ebFileLocation.SetText(
        location.ReadTextValue(SettingsSection, FileNameValue, defaults.FileName));
}

void TfrmConfig::LoadPreview() {
    try {
        Image1.Picture().LoadFromFile(ebFileLocation.Text());
    } catch (const Exception &) {
        // An unknown extension, a missing file or content the reader
        // rejects: the preview keeps what it showed.
    }
}

void TfrmConfig::FormCreate(TObject *) {
    {
        // The inner block ends the location's life before the picture is loaded, so it is not held
        // during that file access.
        SettingsLocation location;
        FillControls(location);
    }
    LoadPreview();
}

void TfrmConfig::Button1Click(TObject *) {
    if (!OpenDialog1.Execute())
        return;
    ebFileLocation.SetText(OpenDialog1.FileName);
    LoadPreview();
}

void TfrmConfig::btnOKClick(TObject *) {
    SaverSettings settings;
    settings.Distance = spnDistance.Value();
    settings.Speed = spnSpeed.Value();
    settings.Trails = cbTrails.Checked();
    settings.EraseBkgd = cbEraseBkgd.Checked();
    settings.FileName = ebFileLocation.Text();
    // Comes before Close, so an exception from the write leaves the dialog open with its entries
    // intact.
    WriteSettings(settings);
    Close();
}

void TfrmConfig::btnCancelClick(TObject *) {
    Close();
}

void TfrmConfig::btnAboutClick(TObject *) {
    // Application takes the box over through the unique_ptr, so it outlives this call and needs no
    // member here.
    Application->Own(std::make_unique<TAboutBox>())->Show();
}

void TfrmConfig::gbBitmapDblClick(TObject *) {
    ImportLegacySettings([this](SettingsLocation &legacy) {
        FillControls(legacy);
        LoadPreview();
    });
}

void TfrmConfig::FormClose(TObject *, TCloseAction &) {
    if (OwnerWindow != 0) {
        // Enabled first, since a disabled window cannot take the input that SetForegroundWindow is
        // meant to direct to it.
        EnableWindow(OwnerWindow, TRUE);
        SetForegroundWindow(OwnerWindow);
    }
}
