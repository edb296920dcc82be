#include "platform/dialogs/DialogWindow.h"

#include "platform/dialogs/DialogForm.h"
#include "platform/windows/DialogPlacement.h"

#include <QCloseEvent>
#include <QKeyEvent>

TDialogWindow::TDialogWindow(TDialogForm &form) : FForm(form) {}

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

TDialogWindow *DialogWindowOf(QWidget &widget) {
    return dynamic_cast<TDialogWindow *>(widget.window());
}
