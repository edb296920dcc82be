// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/Button.h"

#include "platform/dialogs/ControlWidget.h"
#include "platform/dialogs/DialogWindow.h"

#include <QPushButton>

// Wraps a QPushButton and forwards its clicked signal to OnClick through Guarded. The handler is
// read at the moment of the click, so it can be assigned or replaced after construction. The
// default flag lives in the button, but the cancel role is stored in the enclosing dialog window.
TButton::TButton(TControlParent &parent, const std::string &name)
    : TControl(parent, name, std::make_unique<TControlWidget>(new QPushButton)) {
    QPushButton *button = WidgetOf<QPushButton>(*this);
    // With the focus, a push button takes Enter itself.
    button->setAutoDefault(true);
    QObject::connect(button, &QPushButton::clicked, [this] {
        if (OnClick)
            Guarded([this] { OnClick(this); });
    });
}

void TButton::SetCaption(const std::string &caption) {
    WidgetOf<QPushButton>(*this)->setText(QString::fromLocal8Bit(caption));
}

void TButton::SetDefault(bool isDefault) {
    WidgetOf<QPushButton>(*this)->setDefault(isDefault);
}

// The window holds one cancel button: the last call wins, and false clears it. Outside a dialog
// window nothing happens.
void TButton::SetCancel(bool isCancel) {
    QPushButton *button = WidgetOf<QPushButton>(*this);
    if (TDialogWindow *window = DialogWindowOf(*button))
        window->SetCancelButton(isCancel ? button : nullptr);
}
