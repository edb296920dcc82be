// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/DisabledWidgets.h"

#include <QApplication>
#include <QWidget>
#include <set>

namespace {

// Drops the user's input to widgets whose top-level window is disabled.
class InputFilter final : public QObject {
public:
    std::set<HWND> Disabled;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override {
        // This runs for every event the application delivers, so the cheap tests come first. The
        // widget test also makes the cast below valid.
        if (Disabled.empty() || !IsInput(event->type()) || !receiver->isWidgetType())
            return false;
        // Events arrive at the single control, but the handles kept are those of top-level
        // windows, hence the climb to window(). internalWinId reads the handle without creating a
        // native window, as winId would.
        const QWidget *window = static_cast<QWidget *>(receiver)->window();
        return Disabled.contains(static_cast<HWND>(window->internalWinId()));
    }

private:
    static bool IsInput(QEvent::Type type) {
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        // Qt delivers a shortcut as an event of its own, so blocking key presses alone would let
        // it through. Painting and other types pass, which keeps the look unchanged.
        case QEvent::Shortcut:
            return true;
        default:
            return false;
        }
    }
};

InputFilter *Filter() {
    static InputFilter *filter = nullptr;
    // Without an application nothing is made and null is returned, so a later call tries again.
    if (!filter && qApp) {
        filter = new InputFilter;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
    return filter;
}

// A top-level widget window of ours with that handle.
bool IsWidgetWindow(HWND window) {
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        if (static_cast<HWND>(widget->internalWinId()) == window)
            return true;
    }
    return false;
}

} // namespace

void FollowDisabledProperty(HWND window, bool disabled) {
    InputFilter *filter = Filter();
    if (!filter || !IsWidgetWindow(window))
        return;
    // Disabled is a set, so repeated notices of the same state change nothing, and one enable
    // undoes several disables.
    if (disabled)
        filter->Disabled.insert(window);
    else
        filter->Disabled.erase(window);
}
