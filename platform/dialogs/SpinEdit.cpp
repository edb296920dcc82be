// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/SpinEdit.h"

#include "platform/dialogs/ControlWidget.h"
#include "platform/framework/SysUtils.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>
#include <limits>

namespace {

// The toolkit's spin box holds any 32-bit value; the range, the steps and
// the reading of the text follow the spin edit's own rules.
class SpinBox final : public QSpinBox {
public:
    // Runs while the base class of TSpinEdit is still being built, so edit may only be stored
    // here, not called.
    explicit SpinBox(TSpinEdit &edit) : FEdit(edit) {
        setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    }

    QLineEdit *Editor() const { return lineEdit(); }

    void stepBy(int steps) override {
        // In 64 bits, as the sum may leave the 32-bit range: 2147483647 and a step of 1 give
        // 2147483648, which is cut back to 2147483647 before SetValue applies the edit's own
        // range.
        const std::int64_t stepped =
            std::int64_t{FEdit.Value()} + std::int64_t{steps} * FEdit.Increment();
        FEdit.SetValue(static_cast<std::int32_t>(
            std::clamp<std::int64_t>(stepped, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max())));
    }

protected:
    // Both directions stay enabled at the ends of the range, where the clamping in SetValue
    // absorbs the step.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

    void keyPressEvent(QKeyEvent *event) override {
        if (!FEdit.EditorEnabled() && IsTypedCharacter(*event)) {
            QApplication::beep();
            event->accept();
            return;
        }
        QSpinBox::keyPressEvent(event);
    }

    void focusOutEvent(QFocusEvent *event) override {
        QSpinBox::focusOutEvent(event);
        // Read after the base class has handled the event, which may change the text. With a range
        // of 1 to 10, a shown 25 becomes 10 here.
        const std::int32_t shown = FEdit.Value();
        if (FEdit.CheckValue(shown) != shown)
            FEdit.SetValue(shown);
    }

private:
    // A key that types into the box: a printable character or Backspace,
    // without Ctrl or Alt.
    static bool IsTypedCharacter(const QKeyEvent &event) {
        if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        // Backspace carries a control character as its text, which the test for printable text
        // would miss.
        if (event.key() == Qt::Key_Backspace)
            return true;
        const QString text = event.text();
        return !text.isEmpty() && text.at(0).isPrint();
    }

    TSpinEdit &FEdit;
};

SpinBox *BoxOf(const TSpinEdit &edit) {
    return WidgetOf<SpinBox>(edit);
}

} // namespace

TSpinEdit::TSpinEdit(TControlParent &parent, const std::string &name)
    : TControl(parent, name, std::make_unique<TControlWidget>(new SpinBox(*this))) {
    // Follows the text rather than the box's value, so OnChange also runs for text that is no
    // number yet.
    QObject::connect(BoxOf(*this)->Editor(), &QLineEdit::textChanged, [this] {
        if (OnChange)
            Guarded([this] { OnChange(this); });
    });
}

// Leaves the shown value alone, as SetMaxValue does; a new bound acts at the next SetValue, step
// or loss of focus.
void TSpinEdit::SetMinValue(std::int32_t value) {
    FMinValue = value;
}

void TSpinEdit::SetMaxValue(std::int32_t value) {
    FMaxValue = value;
}

// Read at each step; a negative increment swaps the two directions.
void TSpinEdit::SetIncrement(std::int32_t value) {
    FIncrement = value;
}

void TSpinEdit::SetMaxLength(int length) {
    BoxOf(*this)->Editor()->setMaxLength(length);
}

void TSpinEdit::SetEditorEnabled(bool enabled) {
    FEditorEnabled = enabled;
    // Read-only, the box refuses pasting and cutting but still steps.
    BoxOf(*this)->Editor()->setReadOnly(!enabled);
}

std::int32_t TSpinEdit::CheckValue(std::int32_t value) const {
    // Equal bounds, as both are at the start, mean that there is no range.
    if (FMinValue == FMaxValue)
        return value;
    if (value < FMinValue)
        return FMinValue;
    if (value > FMaxValue)
        return FMaxValue;
    return value;
}

void TSpinEdit::SetValue(std::int32_t value) {
    BoxOf(*this)->setValue(CheckValue(value));
}

// Parsed afresh from the text at each call, so a number still being typed counts at once, even
// outside the range.
std::int32_t TSpinEdit::Value() const {
    return TryStrToInt(BoxOf(*this)->Editor()->text().toStdString()).value_or(FMinValue);
}
