// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The toolkit window of a dialog form: Enter presses the default button (or
// the push button that has the focus), Esc the cancel button, and every
// close request goes to the form.
#include "platform/WinTypes.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <QWindow>
#include <memory>

class TDialogForm;

class TDialogWindow final : public QDialog {
public:
    explicit TDialogWindow(TDialogForm &form);
    ~TDialogWindow() override;

    // The button that Esc presses; without one Esc does nothing.
    void SetCancelButton(QAbstractButton *button) { FCancelButton = button; }
    // Keeps the window in front of owner, a window of any process, when it
    // exists; call it once, before the window is first shown.
    void SetOwner(HWND owner);
    // The control that gets the focus when the window first shows.
    void SetFirstControl(QWidget *control) { FFirstControl = control; }
    QWidget *FirstControl() const { return FFirstControl; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    TDialogForm &FForm;
    QPointer<QAbstractButton> FCancelButton;
    QPointer<QWidget> FFirstControl;
    std::unique_ptr<QWindow> FOwner;
    // The window of ours that had the keyboard when this one showed.
    QPointer<QWindow> FPreviousFocus;
};

// The dialog window that holds widget; null outside one.
TDialogWindow *DialogWindowOf(QWidget &widget);
