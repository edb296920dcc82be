// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The widget behind a control or a form, inside the platform only.
#include "platform/dialogs/Control.h"

#include <QPointer>
#include <QWidget>

struct TControlWidget {
    explicit TControlWidget(QWidget *widget) : Widget(widget) {}
    TControlWidget(const TControlWidget &) = delete;
    TControlWidget &operator=(const TControlWidget &) = delete;
    // A widget destroyed with its parent already reads null here.
    ~TControlWidget() { delete Widget.data(); }

    QPointer<QWidget> Widget;
};

// The widget of control, as the type it was made with.
template <typename T> T *WidgetOf(const TControl &control) {
    return static_cast<T *>(control.Widget().Widget.data());
}
