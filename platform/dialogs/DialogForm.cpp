// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/DialogForm.h"

#include "platform/dialogs/ClassicLook.h"
#include "platform/dialogs/ControlWidget.h"
#include "platform/dialogs/DialogWindow.h"
#include "platform/dialogs/TabOrder.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The cast holds because the form's constructor puts a TDialogWindow into FWindow.
TDialogWindow &WindowOf(const TControlWidget &window) {
    return static_cast<TDialogWindow &>(*window.Widget);
}

// The dialog frame: a caption with the close button only.
constexpr Qt::WindowFlags DialogFrame =
    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

} // namespace

// The toolkit window exists from here on, so controls can be placed in it before MakeWindow gives
// it its frame, title and size.
TDialogForm::TDialogForm(const std::string &name)
    : FWindow(std::make_unique<TControlWidget>(new TDialogWindow(*this))) {
    QWidget &window = *FWindow->Widget;
    window.setObjectName(QString::fromStdString(name));
    ApplyClassicLook(window);
}

TDialogForm::~TDialogForm() = default;

// Visible is read after OnCreate, so the handler can still change it.
void TDialogForm::AfterConstruction() {
    if (OnCreate)
        Guarded([this] { OnCreate(this); });
    if (Visible)
        Show();
}

void TDialogForm::CreateParams(TDialogCreateParams &params) {
    params.WndParent = 0;
}

// Runs once, from Handle or Show, whichever comes first. Caption, Font and the client size are
// copied here, so assigning them afterwards does not change the window.
void TDialogForm::MakeWindow() {
    TDialogCreateParams params;
    CreateParams(params);
    TDialogWindow &window = WindowOf(*FWindow);
    // An owned window is the owner's dialog; an unowned one a window of its
    // own, which keeps a taskbar button.
    window.setWindowFlags((params.WndParent != 0 ? Qt::Dialog : Qt::Window) | DialogFrame);
    window.setWindowTitle(QString::fromLocal8Bit(Caption));
    window.setFont(ClassicFont(Font));
    window.setFixedSize(ClientWidth, ClientHeight);
    // The native window knows the frame around the client area, which is
    // centred with it.
    window.winId();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect outer(QPoint(0, 0), window.frameGeometry().size());
        // An outer size of 400 by 300 on a 1920 by 1080 screen puts the top-left corner at 760,
        // 390.
        outer.moveCenter(screen->geometry().center());
        window.move(outer.topLeft());
    }
    // Chained only now, when the form's controls and their tab orders have been set up; the result
    // is what Show focuses.
    window.SetFirstControl(ChainTabOrder(window));
    if (params.WndParent != 0)
        window.SetOwner(params.WndParent);
    // Set last, so a MakeWindow left by an exception is tried again on the next call.
    FWindowMade = true;
}

// Creates the native window without showing it.
HWND TDialogForm::Handle() {
    if (!FWindowMade)
        MakeWindow();
    return static_cast<HWND>(WindowOf(*FWindow).winId());
}

void TDialogForm::Show() {
    if (!FWindowMade)
        MakeWindow();
    TDialogWindow &window = WindowOf(*FWindow);
    window.show();
    window.raise();
    window.activateWindow();
    // A window shown again keeps the control that last had its focus; the first control is used
    // only when there is none.
    if (!window.focusWidget() && window.FirstControl())
        window.FirstControl()->setFocus();
}

// OnClose runs unguarded here, so an error it throws reaches the caller before anything is hidden;
// closeEvent supplies the guard for the window's own requests.
void TDialogForm::Close() {
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == TCloseAction::caNone)
        return;
    TDialogWindow &window = WindowOf(*FWindow);
    // Tested before the action, so the main form is hidden and not released even when the handler
    // chose caFree.
    if (Application->MainForm() == this) {
        window.hide();
        Application->Terminate();
        return;
    }
    switch (action) {
    case TCloseAction::caHide:
        window.hide();
        break;
    case TCloseAction::caFree:
        Release();
        break;
    case TCloseAction::caNone:
        break;
    }
}

void TDialogForm::Release() {
    Application->ReleaseForm(this);
}
