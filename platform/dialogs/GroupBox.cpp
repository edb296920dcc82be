// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/GroupBox.h"

#include "platform/dialogs/ControlWidget.h"

#include <QGroupBox>
#include <QMouseEvent>

namespace {

class GroupBoxWidget final : public QGroupBox {
public:
    explicit GroupBoxWidget(TGroupBox &box) : FBox(box) {}

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override {
        // Labels and pictures pass their mouse events on to the box, but
        // they are controls of their own: only the box's free area counts.
        const bool onBox = childAt(event->position().toPoint()) == nullptr;
        if (event->button() == Qt::LeftButton && onBox && FBox.OnDblClick)
            Guarded([this] { FBox.OnDblClick(&FBox); });
        event->accept();
    }

private:
    TGroupBox &FBox;
};

} // namespace

TGroupBox::TGroupBox(TControlParent &parent, const std::string &name)
    : TControl(parent, name, std::make_unique<TControlWidget>(new GroupBoxWidget(*this))) {}

void TGroupBox::SetCaption(const std::string &caption) {
    WidgetOf<QGroupBox>(*this)->setTitle(QString::fromLocal8Bit(caption));
}
