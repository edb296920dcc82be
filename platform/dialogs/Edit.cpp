// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/Edit.h"

#include "platform/dialogs/ControlWidget.h"

#include <QLineEdit>
#include <limits>

// Wraps a QLineEdit, which holds the text itself. The constructor lifts Qt's default limit of
// 32767 characters. SetText and Text convert from and to the local 8-bit encoding.
TEdit::TEdit(TControlParent &parent, const std::string &name)
    : TControl(parent, name, std::make_unique<TControlWidget>(new QLineEdit)) {
    WidgetOf<QLineEdit>(*this)->setMaxLength(std::numeric_limits<int>::max());
}

void TEdit::SetText(const std::string &text) {
    QLineEdit *edit = WidgetOf<QLineEdit>(*this);
    edit->setText(QString::fromLocal8Bit(text));
    // setText leaves the cursor at the end, which would scroll a long text away from its start.
    edit->setCursorPosition(0);
}

std::string TEdit::Text() const {
    return WidgetOf<QLineEdit>(*this)->text().toLocal8Bit().toStdString();
}
