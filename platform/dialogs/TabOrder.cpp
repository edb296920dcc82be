// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/TabOrder.h"

#include <QVariant>
#include <algorithm>
#include <vector>

namespace {

constexpr char TabOrderProperty[] = "tumblewickTabOrder";

// Controls with a tab order, in that order; toolkit-made widgets inside a
// control (a spin box's edit box) have none and are left alone.
std::vector<QWidget *> OrderedControls(const QWidget &parent) {
    std::vector<QWidget *> controls;
    for (QWidget *child : parent.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->property(TabOrderProperty).isValid())
            controls.push_back(child);
    }
    std::stable_sort(controls.begin(), controls.end(), [](QWidget *a, QWidget *b) {
        return a->property(TabOrderProperty).toInt() < b->property(TabOrderProperty).toInt();
    });
    return controls;
}

void CollectTabStops(const QWidget &parent, std::vector<QWidget *> &stops) {
    for (QWidget *control : OrderedControls(parent)) {
        if (control->focusPolicy() & Qt::TabFocus)
            stops.push_back(control);
        CollectTabStops(*control, stops);
    }
}

} // namespace

void SetTabOrderOf(QWidget &control, int order) {
    control.setProperty(TabOrderProperty, order);
}

QWidget *ChainTabOrder(QWidget &form) {
    std::vector<QWidget *> stops;
    CollectTabStops(form, stops);
    for (std::size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
    return stops.empty() ? nullptr : stops.front();
}
