// SPDX-License-Identifier: GPL-2.0-or-later
#include "desk/ScreenSaverPage.h"

#include "platform/framework/SysUtils.h"
#include "platform/windows/User.h"

#include <algorithm>

namespace {

// Lets the user choose a saver, try it out and store the choice with its wait and password flag.
// FormCreate fills the controls from the installed savers and the stored settings, and nothing is
// written back until OK or Apply. The page holds up to three sorts of child process: the preview
// in the monitor box, one run started by a button, and former previews still ending. Their
// callbacks release the process objects and bring the controls and the preview up to date.
constexpr char MonitorResource[] = "MONITOR.BMP";

constexpr std::int32_t SecondsPerMinute = 60;
constexpr std::int32_t MinWaitMinutes = 1;
constexpr std::int32_t MaxWaitMinutes = 60;
// A preview whose window is gone has this long to end by itself.
constexpr DWORD PreviewGraceMs = 1000;

} // namespace

// Turns stored seconds into whole minutes, halves rounded up: 89 gives (89 + 30) / 60 = 1, and 90
// gives 2. Anything below 60 or above 3600 is shown as the default wait, 900 seconds or 15
// minutes.
std::int32_t WaitMinutesShown(std::int32_t seconds) {
    if (seconds < MinWaitMinutes * SecondsPerMinute || seconds > MaxWaitMinutes * SecondsPerMinute)
        seconds = DesktopSettings{}.ScreenSaveTimeOut;
    return (seconds + SecondsPerMinute / 2) / SecondsPerMinute;
}

TfrmDisplayProperties::TfrmDisplayProperties()
    : TDialogForm("frmDisplayProperties"), PageControl1(*this, "PageControl1"),
      TabSheet1(PageControl1, "TabSheet1"), Image1(TabSheet1, "Image1"),
      WindowBox1(TabSheet1, "WindowBox1"), gbScreenSaver(TabSheet1, "gbScreenSaver"),
      ComboBox1(gbScreenSaver, "ComboBox1"), btnSettings(gbScreenSaver, "btnSettings"),
      btnPreview(gbScreenSaver, "btnPreview"), cbPassword(gbScreenSaver, "cbPassword"),
      btnChange(gbScreenSaver, "btnChange"), Label1(gbScreenSaver, "Label1"),
      spnWait(gbScreenSaver, "spnWait"), Label2(gbScreenSaver, "Label2"), btnOK(*this, "btnOK"),
      btnCancel(*this, "btnCancel"), btnApply(*this, "btnApply") {
    // The design, in client pixels at 96 pixels per inch.
    Caption = "Display Properties";
    ClientWidth = 398;
    ClientHeight = 377;
    Visible = true;
    OnCreate = [this](TObject *sender) { FormCreate(sender); };
    OnClose = [this](TObject *sender, TCloseAction &action) { FormClose(sender, action); };

    PageControl1.SetBounds(6, 7, 386, 330);
    PageControl1.SetTabOrder(0);
    TabSheet1.SetCaption("Screen Saver");

    // The monitor, with the preview box over its screen.
    Image1.SetBounds(98, 12, 184, 170);
    Image1.LoadResourceBitmap(MonitorResource);
    // The first terms repeat the picture's left and top, so the box must move with Image1 to stay
    // over the screen.
    WindowBox1.SetBounds(98 + 16, 12 + 17, 152, 112);

    gbScreenSaver.SetBounds(10, 194, 362, 98);
    gbScreenSaver.SetCaption("Screen Saver");
    gbScreenSaver.SetTabOrder(0);
    ComboBox1.SetBounds(12, 22, 174, 21);
    ComboBox1.SetTabOrder(0);
    ComboBox1.OnChange = [this](TObject *sender) { ComboBox1Change(sender); };
    btnSettings.SetBounds(194, 21, 75, 23);
    btnSettings.SetCaption("Se&ttings...");
    btnSettings.SetTabOrder(1);
    btnSettings.OnClick = [this](TObject *sender) { btnSettingsClick(sender); };
    btnPreview.SetBounds(276, 21, 75, 23);
    btnPreview.SetCaption("Pre&view");
    btnPreview.SetTabOrder(2);
    btnPreview.OnClick = [this](TObject *sender) { btnPreviewClick(sender); };
    cbPassword.SetBounds(12, 62, 120, 17);
    cbPassword.SetCaption("&Password protected");
    cbPassword.SetTabOrder(3);
    cbPassword.SetHint("Closing the saver asks for your login password, or for the screen-saver "
                       "password when one is set with Change.");
    cbPassword.OnClick = [this](TObject *sender) { cbPasswordClick(sender); };
    btnChange.SetBounds(134, 59, 75, 23);
    btnChange.SetCaption("&Change...");
    btnChange.SetTabOrder(4);
    btnChange.SetHint("Sets a screen-saver password of its own; an empty new password brings "
                      "back your login password.");
    btnChange.OnClick = [this](TObject *sender) { btnChangeClick(sender); };
    Label1.SetBounds(226, 64, 28, 13);
    Label1.SetCaption("&Wait:");
    Label1.SetFocusControl(spnWait);
    spnWait.SetBounds(258, 59, 42, 22);
    spnWait.SetMinValue(MinWaitMinutes);
    spnWait.SetMaxValue(MaxWaitMinutes);
    spnWait.SetIncrement(1);
    spnWait.SetMaxLength(2);
    spnWait.SetValue(WaitMinutesShown(DesktopSettings{}.ScreenSaveTimeOut));
    spnWait.SetTabOrder(5);
    spnWait.OnChange = [this](TObject *sender) { spnWaitChange(sender); };
    Label2.SetBounds(306, 64, 40, 13);
    Label2.SetCaption("minutes");

    btnOK.SetBounds(155, 346, 75, 23);
    btnOK.SetCaption("OK");
    btnOK.SetDefault(true);
    btnOK.SetTabOrder(1);
    btnOK.OnClick = [this](TObject *sender) { btnOKClick(sender); };
    btnCancel.SetBounds(236, 346, 75, 23);
    btnCancel.SetCaption("Cancel");
    btnCancel.SetCancel(true);
    btnCancel.SetTabOrder(2);
    btnCancel.OnClick = [this](TObject *sender) { btnCancelClick(sender); };
    btnApply.SetBounds(317, 346, 75, 23);
    btnApply.SetCaption("&Apply");
    btnApply.SetTabOrder(3);
    btnApply.OnClick = [this](TObject *sender) { btnApplyClick(sender); };
}

TfrmDisplayProperties::~TfrmDisplayProperties() = default;

// List entry 0 is NoSaverItem, so entry n stands for FSavers[n - 1]; entry 0 or no selection gives
// null. The pointer leads into FSavers and holds only as long as that vector is unchanged.
const InstalledSaver *TfrmDisplayProperties::SelectedSaver() const {
    const int index = ComboBox1.ItemIndex();
    if (index < 1 || index > static_cast<int>(FSavers.size()))
        return nullptr;
    return &FSavers[static_cast<std::size_t>(index - 1)];
}

void TfrmDisplayProperties::FormCreate(TObject *) {
    FSavers = InstalledSavers();
    std::vector<std::string> items{NoSaverItem};
    for (const InstalledSaver &saver : FSavers)
        items.push_back(saver.Name);
    ComboBox1.SetItems(items);

    const DesktopSettings settings = ReadDesktopSettings();
    const auto stored = std::find_if(FSavers.begin(), FSavers.end(), [&](const auto &saver) {
        return SameSaver(saver.Path, settings.ScreenSaver);
    });
    // A saver that is switched off or no longer installed shows as "(None)", and saving the page
    // then stores it that way.
    const bool chosen = settings.ScreenSaveActive && stored != FSavers.end();
    ComboBox1.SetItemIndex(chosen ? static_cast<int>(stored - FSavers.begin()) + 1 : 0);
    cbPassword.SetChecked(settings.ScreenSaveUsePassword);
    spnWait.SetValue(WaitMinutesShown(settings.ScreenSaveTimeOut));
    // Comes after the controls are filled, so that a change reported while filling them does not
    // leave Apply enabled.
    btnApply.SetEnabled(false);
    UpdateControls();
}

void TfrmDisplayProperties::Show() {
    TDialogForm::Show();
    // Only the first showing starts the preview; until FShown is set, StartPreview does nothing.
    if (!FShown) {
        FShown = true;
        StartPreview();
    }
}

// Does nothing while a preview is running, so a caller that wants a fresh one must call
// StopPreview first.
void TfrmDisplayProperties::StartPreview() {
    const InstalledSaver *saver = SelectedSaver();
    if (!saver || FPreview || !FShown)
        return;
    // Read anew for each preview, since StopPreview replaces the box's window and with it the
    // handle. The saver gets it in decimal, as in "/p 1234".
    const std::string box = IntToStr(static_cast<std::int32_t>(WindowBox1.Handle()));
    try {
        FPreview = std::make_unique<TSaverProcess>(saver->Path, saver->Name, PreviewSwitch + box,
                                                   [this] { PreviewEnded(); });
    } catch (const Exception &) {
        // A saver that cannot run leaves the box black; its buttons say why.
    }
}

void TfrmDisplayProperties::StopPreview() {
    if (!FPreview)
        return;
    // Destroying the box's window destroys the preview's window inside it,
    // which ends a saver that keeps to the preview protocol.
    WindowBox1.RecreateWnd();
    TSaverProcess *ending = FPreview.get();
    // Parked here because ending may take up to PreviewGraceMs, while FPreview must be free at
    // once for the next preview. Moving the pointer leaves the object in place, so ending stays
    // valid.
    FEnding.push_back(std::move(FPreview));
    // This also replaces the PreviewEnded callback, which would otherwise reset FPreview and so
    // end a newer preview when the old one finishes. The new callback removes just its own entry.
    ending->EndWithin(PreviewGraceMs, [this, ending] {
        std::erase_if(FEnding, [ending](const auto &process) { return process.get() == ending; });
    });
}

void TfrmDisplayProperties::PreviewEnded() {
    // It ended by itself; the box shows black.
    FPreview.reset();
}

// Starts the one run the page allows at a time; a second request is ignored until RunEnded has
// cleared FRun.
void TfrmDisplayProperties::StartRun(TRunKind kind, const std::string &arguments) {
    const InstalledSaver *saver = SelectedSaver();
    if (!saver || FRun)
        return;
    if (kind == TRunKind::rkTest)
        StopPreview();
    try {
        FRun = std::make_unique<TSaverProcess>(saver->Path, saver->Name, arguments,
                                               [this, kind] { RunEnded(kind); });
    } catch (const Exception &) {
        // FRun is still empty after a failed start. The preview that a test took away comes back,
        // for other kinds this changes nothing, and the exception goes on to the caller.
        StartPreview();
        throw;
    }
    UpdateControls();
}

void TfrmDisplayProperties::RunEnded(TRunKind kind) {
    // Cleared first, since UpdateControls reads FRun to decide whether the buttons may be used
    // again.
    FRun.reset();
    // A settings dialog that crashed or was killed could not give the page
    // back; it must not stay disabled for good.
    if (kind == TRunKind::rkSettings)
        EnableWindow(Handle(), TRUE);
    UpdateControls();
    // The saver's settings may have changed, and a test took the preview away.
    if (kind == TRunKind::rkSettings || kind == TRunKind::rkTest) {
        // After a settings run the old preview may still be running, and StartPreview would leave
        // it there with the old settings.
        StopPreview();
        StartPreview();
    }
}

void TfrmDisplayProperties::Modified() {
    btnApply.SetEnabled(true);
}

// Derives each control's state from the selection, FRun and the password box, so it must be called
// after any of them changes.
void TfrmDisplayProperties::UpdateControls() {
    const bool chosen = SelectedSaver() != nullptr;
    const bool idle = !FRun;
    btnSettings.SetEnabled(chosen && idle);
    btnPreview.SetEnabled(chosen && idle);
    // A password can be set only while protection is ticked; the tick itself needs just a chosen
    // saver.
    btnChange.SetEnabled(chosen && idle && cbPassword.Checked());
    cbPassword.SetEnabled(chosen);
    Label1.SetEnabled(chosen);
    spnWait.SetEnabled(chosen);
    Label2.SetEnabled(chosen);
}

void TfrmDisplayProperties::ComboBox1Change(TObject *) {
    // The old preview must go first or StartPreview would keep it. With "(None)" chosen, nothing
    // follows and the box stays empty.
    StopPreview();
    StartPreview();
    UpdateControls();
    Modified();
}

void TfrmDisplayProperties::btnSettingsClick(TObject *) {
    StartRun(TRunKind::rkSettings, ConfigureSwitch);
}

void TfrmDisplayProperties::btnPreviewClick(TObject *) {
    StartRun(TRunKind::rkTest, RunSwitch);
}

void TfrmDisplayProperties::btnChangeClick(TObject *) {
    StartRun(TRunKind::rkPassword, PasswordSwitch + IntToStr(static_cast<std::int32_t>(Handle())));
}

void TfrmDisplayProperties::cbPasswordClick(TObject *) {
    UpdateControls();
    Modified();
}

void TfrmDisplayProperties::spnWaitChange(TObject *) {
    Modified();
}

void TfrmDisplayProperties::SaveSettings() {
    const InstalledSaver *saver = SelectedSaver();
    DesktopSettings settings;
    // Choosing "(None)" stores both the inactive flag and an empty path, so no earlier saver stays
    // behind in the settings.
    settings.ScreenSaveActive = saver != nullptr;
    settings.ScreenSaver = saver ? saver->Path : std::string();
    // Typed text is clamped only when the edit loses the focus; OK may come first.
    settings.ScreenSaveTimeOut = spnWait.CheckValue(spnWait.Value()) * SecondsPerMinute;
    settings.ScreenSaveUsePassword = cbPassword.Checked();
    WriteDesktopSettings(settings);
    // Reached only when writing raised nothing; after a failure Apply stays as it was and can be
    // used again.
    btnApply.SetEnabled(false);
}

void TfrmDisplayProperties::btnOKClick(TObject *) {
    // Saving comes first: if it raises an exception, Close is not reached and the page stays open
    // with the user's choices.
    SaveSettings();
    Close();
}

void TfrmDisplayProperties::btnCancelClick(TObject *) {
    Close();
}

void TfrmDisplayProperties::btnApplyClick(TObject *) {
    SaveSettings();
}

void TfrmDisplayProperties::FormClose(TObject *, TCloseAction &) {
    // Ending them here, not only when the page goes, so that none runs on
    // after the page has closed.
    FPreview.reset();
    FRun.reset();
    // Each destructor withdraws its wait before ending the process, so no callback tries to erase
    // from FEnding while it is being cleared.
    FEnding.clear();
}
