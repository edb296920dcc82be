// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/savRun.h"

#include "platform/windows/User.h"
#include "shell/Password.h"

namespace {

// Funnels keys, mouse input and outside closes into one ending, and has the animation repaint the
// background when the window must be drawn. Keys and button presses go straight to RequestClose,
// while moves and button releases first use up an allowance that the timer refills. CloseSaver and
// FormClose meet in EndSaver, where FClosing lets the work happen once. FSaver is null before the
// first show and after the end, so the paint handlers test it.
constexpr char FormCaption[] = "Full Screen - Screen Saver Window ";
constexpr std::int32_t MouseAllowance = 6;
constexpr std::uint32_t RefillPeriodMs = 2000;

} // namespace

TfrmFullScreen::TfrmFullScreen() {
    Caption = FormCaption;
    BorderStyle = TFormBorderStyle::bsNone;
    Color = clLime;
    Timer1.SetInterval(RefillPeriodMs);
    Timer1.SetOnTimer([this](TObject *sender) { Timer1Timer(sender); });
    OnCreate = [this](TObject *sender) { FormCreate(sender); };
    OnShow = [this](TObject *sender) { FormShow(sender); };
    OnPaint = [this](TObject *sender) { FormPaint(sender); };
    OnClose = [this](TObject *sender, TCloseAction &action) { FormClose(sender, action); };
    OnMouseDown = [this](TObject *sender, TMouseButton button, TShiftState shift, int x, int y) {
        FormMouseDown(sender, button, shift, x, y);
    };
    OnMouseMove = [this](TObject *sender, TShiftState shift, int x, int y) {
        FormMouseMove(sender, shift, x, y);
    };
    OnMouseUp = [this](TObject *sender, TMouseButton button, TShiftState shift, int x, int y) {
        FormMouseUp(sender, button, shift, x, y);
    };
}

void TfrmFullScreen::CreateParams(TCreateParams &params) {
    TForm::CreateParams(params);
    params.ExStyle |= WS_EX_TOPMOST;
}

void TfrmFullScreen::WndProc(TMessage &message) {
    switch (message.Msg) {
    case WM_SYSCOMMAND:
        WMSysCommand(message);
        return;
    case WM_KEYDOWN:
        WMKeyDown(message);
        return;
    case WM_SYSKEYDOWN:
        WMSysKeyDown(message);
        return;
    case WM_ERASEBKGND:
        WMEraseBkgnd(message);
        return;
    default:
        TForm::WndProc(message);
    }
}

void TfrmFullScreen::FormCreate(TObject *) {
    Top = 0;
    Left = 0;
    Width = ScreenWidth();
    Height = ScreenHeight();
    // The field starts at 0, where the first mouse move would already ask to close.
    FMouseAllowance = MouseAllowance;
    ShowCursor(FALSE);
}

// Runs before the window is on the screen, so the animation's snapshot shows
// the desktop and not this window.
void TfrmFullScreen::FormShow(TObject *) {
    if (!FSaver)
        FSaver = TSaverThread::Create(Canvas(), Rect(0, 0, Width, Height));
}

void TfrmFullScreen::WMEraseBkgnd(TMessage &message) {
    if (FSaver)
        FSaver->EraseBackground();
    // The form's own colour is never painted.
    message.Result = 1;
}

void TfrmFullScreen::FormPaint(TObject *) {
    if (FSaver)
        FSaver->EraseBackground();
}

void TfrmFullScreen::WMSysCommand(TMessage &message) {
    // The system's request to start a screen saver: one is running.
    if (message.WParam == SC_SCREENSAVE) {
        message.Result = 1;
        return;
    }
    TForm::WndProc(message);
}

void TfrmFullScreen::WMKeyDown(TMessage &) {
    RequestClose();
}

// Not passed on: default processing would turn Alt+F4 into a close that asks for no password.
void TfrmFullScreen::WMSysKeyDown(TMessage &) {
    RequestClose();
}

void TfrmFullScreen::FormMouseDown(TObject *, TMouseButton, TShiftState, int, int) {
    RequestClose();
}

void TfrmFullScreen::FormMouseMove(TObject *, TShiftState, int, int) {
    MouseActivity();
}

void TfrmFullScreen::FormMouseUp(TObject *, TMouseButton, TShiftState, int, int) {
    MouseActivity();
}

// With 6 left, six moves or button releases bring the allowance to 0 and the seventh asks to
// close; a refill in between starts the count again.
void TfrmFullScreen::MouseActivity() {
    if (FMouseAllowance <= 0)
        RequestClose();
    else
        --FMouseAllowance;
}

void TfrmFullScreen::Timer1Timer(TObject *) {
    FMouseAllowance = MouseAllowance;
}

void TfrmFullScreen::RequestClose() {
    // Input still queued after closing began changes nothing.
    if (FClosing)
        return;
    if (!PasswordRequired()) {
        CloseSaver();
        return;
    }
    // ShowCursor changes a counter, and the cursor shows from 0 up. Starting from 0, FormCreate
    // makes it -1 and this call 0 for the prompt. A refusal returns it to -1; success passes
    // through 1 in EndSaver and ends at 0.
    ShowCursor(TRUE);
    if (VerifyPassword(Handle()))
        CloseSaver();
    // Without a refill, a refused prompt reached by mouse movement would come back at the very
    // next move.
    FMouseAllowance = MouseAllowance;
    ShowCursor(FALSE);
}

void TfrmFullScreen::CloseSaver() {
    EndSaver();
    Close();
}

// A close from outside (WM_CLOSE, or the window destroyed) ends the saver
// here; after CloseSaver there is nothing left to do.
void TfrmFullScreen::FormClose(TObject *, TCloseAction &) {
    EndSaver();
}

void TfrmFullScreen::EndSaver() {
    if (FClosing)
        return;
    FClosing = true;
    if (FSaver)
        FSaver->RequestStop();
    // The animation frees itself once stopped, so a kept pointer would dangle at the next paint.
    FSaver = nullptr;
    BOOL previouslyRunning = FALSE;
    SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, 0, &previouslyRunning, 0);
    ShowCursor(TRUE);
}
