// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/CheckBox.h"

#include "platform/dialogs/ControlWidget.h"

#include <QCheckBox>

// Wraps a QCheckBox, which itself holds the check state that SetChecked writes and Checked reads.
// OnClick hangs on clicked rather than toggled, because toggled would also fire when SetChecked
// changes the state. The handler is looked up at each click and runs through Guarded.
TCheckBox::TCheckBox(TControlParent &parent, const std::string &name)
    : TControl(parent, name, std::make_unique<TControlWidget>(new QCheckBox)) {
    QObject::connect(WidgetOf<QCheckBox>(*this), &QCheckBox::clicked, [this] {
        if (OnClick)
            Guarded([this] { OnClick(this); });
    });
}

void TCheckBox::SetCaption(const std::string &caption) {
    WidgetOf<QCheckBox>(*this)->setText(QString::fromLocal8Bit(caption));
}

// Only taLeftJustify mirrors the layout; taCenter gives the same result as taRightJustify.
void TCheckBox::SetAlignment(TAlignment alignment) {
    // Right to left, the box goes to the right and the caption before it.
    WidgetOf<QCheckBox>(*this)->setLayoutDirection(
        alignment == TAlignment::taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

void TCheckBox::SetChecked(bool checked) {
    WidgetOf<QCheckBox>(*this)->setChecked(checked);
}

bool TCheckBox::Checked() const {
    return WidgetOf<QCheckBox>(*this)->isChecked();
}
