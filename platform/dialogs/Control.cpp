// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/Control.h"

#include "platform/dialogs/ClassicLook.h"
#include "platform/dialogs/ControlWidget.h"
#include "platform/dialogs/TabOrder.h"

TControl::TControl(TControlParent &parent, const std::string &name,
                   std::unique_ptr<TControlWidget> widget)
    : FWidget(std::move(widget)) {
    QWidget &made = *FWidget->Widget;
    // Qt deletes this widget with its parent; the setters below must not run after that.
    made.setParent(parent.Client().Widget);
    made.setObjectName(QString::fromStdString(name));
    made.setFont(ClassicFont(TFont{}));
    ApplyClassicLook(made);
    // setParent hides the widget, so without this a control added to a visible form stays unseen.
    made.show();
}

// Defined here, where TControlWidget is complete, as unique_ptr needs to delete it.
TControl::~TControl() = default;

void TControl::SetBounds(int left, int top, int width, int height) {
    FWidget->Widget->setGeometry(left, top, width, height);
}

void TControl::SetTabOrder(int order) {
    SetTabOrderOf(*FWidget->Widget, order);
}

void TControl::SetEnabled(bool enabled) {
    // Disabling a container disables the widgets inside it too.
    FWidget->Widget->setEnabled(enabled);
}

void TControl::SetHint(const std::string &hint) {
    FWidget->Widget->setToolTip(QString::fromStdString(hint));
}
