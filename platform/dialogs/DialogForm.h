// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The framework's dialog form: a top-level window of controls with a fixed
// dialog frame (a caption with the close button only, not resizable),
// centred on the screen when its window is made.
#include "platform/WinTypes.h"
#include "platform/dialogs/Control.h"
#include "platform/framework/Application.h"

#include <memory>
#include <string>

// What a dialog form's window is created with.
struct TDialogCreateParams {
    // The window that owns the form's: the form stays in front of it and has
    // no taskbar button of its own. 0: an unowned top-level window.
    HWND WndParent = 0;
};

class TDialogForm : public TCustomForm, public TControlParent {
public:
    TDialogForm(const TDialogForm &) = delete;
    TDialogForm &operator=(const TDialogForm &) = delete;
    ~TDialogForm() override;

    // Runs OnCreate (an error that escapes it goes to the error box); a
    // Visible form is then shown at once.
    void AfterConstruction() override;
    // Makes the window when it has none, then shows it in front of the
    // program's other windows.
    void Show() override;
    // Runs OnClose with the action caHide. Unless the handler chose caNone,
    // the main form hides and ends the application's message loop; another
    // form is hidden (caHide) or released (caFree). Every close request of
    // the window (its close button, Alt+F4, the window manager's) comes here.
    void Close();
    // Destroys the form once the handler running now has returned.
    void Release();

    TControlWidget &Client() const override { return *FWindow; }
    // The form's window, made when it has none.
    HWND Handle();

    // Applied when the window is made.
    std::string Caption;
    int ClientWidth = 0;
    int ClientHeight = 0;
    TFont Font;
    // Shown as soon as it has been created.
    bool Visible = false;

    TNotifyEvent OnCreate;
    TCloseEvent OnClose;

protected:
    // name: the form's component name.
    explicit TDialogForm(const std::string &name);

    // The parameters of the form's window, set once, just before the window
    // is made: unowned, as no application window exists to own it.
    virtual void CreateParams(TDialogCreateParams &params);

private:
    void MakeWindow();

    std::unique_ptr<TControlWidget> FWindow;
    bool FWindowMade = false;
};
