// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/savRun.h"

#include "platform/kernel/Kernel.h"
#include "platform/windows/User.h"
#include "shell/Password.h"

#include <cstdio>

namespace {

constexpr char FormCaption[] = "Full Screen - Screen Saver Window ";
constexpr std::int32_t MouseAllowance = 6;
constexpr std::uint32_t RefillPeriodMs = 2000;
// A protected run that lost its window failed: whoever started it starts it
// again.
constexpr UINT WindowLostExitCode = 1;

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
    case WM_CLOSE:
        WMClose(message);
        return;
    case WM_DESTROY:
        WMDestroy(message);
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

// A close request from another program (WM_CLOSE, SC_CLOSE, the window
// manager's) while a password is required is one more request of the user's:
// only the password ends the run.
void TfrmFullScreen::WMClose(TMessage &message) {
    if (!FClosing && PasswordRequired()) {
        RequestClose();
        return;
    }
    TForm::WndProc(message);
}

// Only another program destroys this window. While a password is required
// that ends the run as a failure, at once and without the steps of a close,
// so that nothing takes it for the user's own end.
void TfrmFullScreen::WMDestroy(TMessage &message) {
    if (!FClosing && PasswordRequired()) {
        std::fputs("Tumblewick!: The saver's window was destroyed by another program.\n", stderr);
        ExitProcess(WindowLostExitCode);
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
    // Input still queued after closing began changes nothing, and a request
    // while the password is asked for (from outside) opens no second prompt.
    if (FClosing || FAsking)
        return;
    if (!PasswordRequired()) {
        CloseSaver();
        return;
    }
    ShowCursor(TRUE);
    FAsking = true;
    const bool accepted = VerifyPassword(Handle());
    FAsking = false;
    if (accepted)
        CloseSaver();
    FMouseAllowance = MouseAllowance;
    ShowCursor(FALSE);
}

void TfrmFullScreen::CloseSaver() {
    EndSaver();
    Close();
}

// A close from outside (WM_CLOSE, or the window destroyed) while no password
// is required ends the saver here; after CloseSaver there is nothing left to
// do.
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
