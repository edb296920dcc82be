// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The base of the dialogs' controls: a toolkit widget placed in a form or in
// a container control, at client pixels, in that parent's tab order.
#include "platform/framework/Application.h"

#include <cstdint>
#include <memory>
#include <string>

// A control's font: the face and the character height in pixels. The text
// is black, the classic look's window-text colour.
struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = 11;
};

enum class TAlignment : std::int32_t { taLeftJustify, taRightJustify, taCenter };

// The toolkit's widget behind a control or a form; defined inside the
// platform (ControlWidget.h).
struct TControlWidget;

// Something controls are placed in: a form, a group box or a panel.
class TControlParent {
public:
    // The widget that holds the controls placed here.
    virtual TControlWidget &Client() const = 0;

protected:
    ~TControlParent() = default;
};

class TControl : public TObject {
public:
    TControl(const TControl &) = delete;
    TControl &operator=(const TControl &) = delete;
    ~TControl() override;

    // Position and size in the parent's client pixels.
    virtual void SetBounds(int left, int top, int width, int height);
    // The place in the parent's tab order; a control without one is never
    // reached by Tab. Only controls that take the focus are tab stops.
    void SetTabOrder(int order);
    // A disabled control takes no input and shows itself greyed.
    void SetEnabled(bool enabled);
    // The text shown while the pointer rests on the control.
    void SetHint(const std::string &hint);

    TControlWidget &Widget() const { return *FWidget; }

protected:
    // Places widget in parent, named name, with the framework's font
    // ("MS Sans Serif", 11 pixels) and the classic look.
    TControl(TControlParent &parent, const std::string &name,
             std::unique_ptr<TControlWidget> widget);

private:
    std::unique_ptr<TControlWidget> FWidget;
};
