// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/ComboBox.h"

#include "platform/dialogs/ControlWidget.h"

#include <QComboBox>
#include <QSignalBlocker>

// Wraps a QComboBox and reports a new choice through OnChange. currentIndexChanged also fires when
// code changes the index, so SetItems and SetItemIndex block the box's signals until they return;
// a new method that changes the items or the index must do the same.
TComboBox::TComboBox(TControlParent &parent, const std::string &name)
    : TControl(parent, name, std::make_unique<TControlWidget>(new QComboBox)) {
    QComboBox *box = WidgetOf<QComboBox>(*this);
    box->setEditable(false);
    QObject::connect(box, &QComboBox::currentIndexChanged, [this] {
        if (OnChange)
            Guarded([this] { OnChange(this); });
    });
}

void TComboBox::SetItems(const std::vector<std::string> &items) {
    QComboBox *box = WidgetOf<QComboBox>(*this);
    const QSignalBlocker quiet(box);
    box->clear();
    for (const std::string &item : items)
        box->addItem(QString::fromLocal8Bit(item));
    // Adding the first item to an empty box makes Qt select it, so the choice is cleared after the
    // loop.
    box->setCurrentIndex(-1);
}

int TComboBox::ItemIndex() const {
    return WidgetOf<QComboBox>(*this)->currentIndex();
}

void TComboBox::SetItemIndex(int index) {
    QComboBox *box = WidgetOf<QComboBox>(*this);
    const QSignalBlocker quiet(box);
    // With three items, 0 to 2 are kept, while 3 or -5 becomes -1.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}
