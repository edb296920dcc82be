// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/WindowBox.h"

#include "platform/dialogs/ControlWidget.h"

#include <QPalette>
#include <QWidget>

namespace {

QWidget *MakeBox() {
    auto *box = new QWidget;
    // A native window of its own, without making the controls around it native.
    box->setAttribute(Qt::WA_NativeWindow);
    box->setAttribute(Qt::WA_DontCreateNativeAncestors);
    box->setAutoFillBackground(true);
    return box;
}

void PaintBlack(QWidget &box) {
    QPalette black = box.palette();
    black.setColor(QPalette::Window, Qt::black);
    box.setPalette(black);
}

} // namespace

TWindowBox::TWindowBox(TControlParent &parent, const std::string &name)
    : TControl(parent, name, std::make_unique<TControlWidget>(MakeBox())) {
    // After the classic look, which brings the grey face.
    PaintBlack(*Widget().Widget);
}

HWND TWindowBox::Handle() const {
    return static_cast<HWND>(Widget().Widget->winId());
}

void TWindowBox::RecreateWnd() {
    QWidget *old = Widget().Widget;
    QWidget *box = MakeBox();
    PaintBlack(*box);
    box->setParent(old->parentWidget());
    box->setObjectName(old->objectName());
    box->setGeometry(old->geometry());
    box->stackUnder(old);
    box->setVisible(old->isVisible());
    Widget().Widget = box;
    // Destroying the native window destroys the windows inside it too.
    delete old;
}
