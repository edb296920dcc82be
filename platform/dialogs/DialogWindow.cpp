// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/DialogWindow.h"

#include "platform/dialogs/DialogForm.h"
#include "platform/windows/DialogPlacement.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>

TDialogWindow::TDialogWindow(TDialogForm &form) : FForm(form) {}

// Hidden here, while it is still a dialog window, so that a window released
// while on the screen hands the keyboard back as a hidden one does.
TDialogWindow::~TDialogWindow() {
    hide();
}

void TDialogWindow::SetOwner(HWND owner) {
    if (auto transient = MakeTransientFor(*this, owner))
        FOwner = std::move(transient);
}

void TDialogWindow::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Cancel)) {
        if (FCancelButton && FCancelButton->isVisible() && FCancelButton->isEnabled())
            FCancelButton->click();
        return;
    }
    // Alt+F4 closes, as the system menu would, also where no window manager
    // takes the key.
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TDialogWindow::closeEvent(QCloseEvent *event) {
    // The form decides, and hides the window itself when it closes.
    event->ignore();
    Guarded([this] { FForm.Close(); });
}

void TDialogWindow::showEvent(QShowEvent *event) {
    QWindow *focus = QGuiApplication::focusWindow();
    FPreviousFocus = focus != windowHandle() ? focus : nullptr;
    QDialog::showEvent(event);
}

void TDialogWindow::hideEvent(QHideEvent *event) {
    QDialog::hideEvent(event);
    // Without a window manager nobody hands the keyboard back to the window
    // that had it before this one.
    QWindow *focus = QGuiApplication::focusWindow();
    if (FPreviousFocus && FPreviousFocus->isVisible() && (!focus || focus == windowHandle()))
        FPreviousFocus->requestActivate();
}

TDialogWindow *DialogWindowOf(QWidget &widget) {
    return dynamic_cast<TDialogWindow *>(widget.window());
}
