// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/TrackBar.h"

#include "platform/dialogs/ControlWidget.h"

#include <QSlider>

namespace {

// The classic track bar's own defaults.
constexpr int DefaultMax = 10;
constexpr int DefaultLineSize = 1;
constexpr int DefaultPageSize = 2;
constexpr int DefaultFrequency = 1;

// The slider holds range, steps and position; the track bar keeps no copies, so getters and
// setters all go through here.
QSlider *SliderOf(const TTrackBar &bar) {
    return WidgetOf<QSlider>(bar);
}

} // namespace

TTrackBar::TTrackBar(TControlParent &parent, const std::string &name)
    : TControl(parent, name, std::make_unique<TControlWidget>(new QSlider(Qt::Horizontal))) {
    QSlider *slider = SliderOf(*this);
    slider->setRange(0, DefaultMax);
    slider->setSingleStep(DefaultLineSize);
    slider->setPageStep(DefaultPageSize);
    slider->setTickInterval(DefaultFrequency);
    slider->setTickPosition(QSlider::TicksBelow);
    // Makes the slider a Tab stop whatever the style's default, as ChainTabOrder links only
    // controls with Qt::TabFocus.
    slider->setFocusPolicy(Qt::StrongFocus);
    // OnChange is looked up at each signal, so it may be assigned or replaced after construction.
    QObject::connect(slider, &QSlider::valueChanged, [this] {
        if (OnChange)
            Guarded([this] { OnChange(this); });
    });
}

void TTrackBar::SetMin(std::int32_t value) {
    SliderOf(*this)->setMinimum(value);
}

// With the range still 0 to 10, SetMax(-5) makes both ends and the position -5.
void TTrackBar::SetMax(std::int32_t value) {
    SliderOf(*this)->setMaximum(value);
}

// Set the range first: position 50 under the default maximum ends as 10. Assigning the current
// position doesn't run OnChange.
void TTrackBar::SetPosition(std::int32_t value) {
    SliderOf(*this)->setValue(value);
}

void TTrackBar::SetLineSize(std::int32_t value) {
    SliderOf(*this)->setSingleStep(value);
}

void TTrackBar::SetPageSize(std::int32_t value) {
    SliderOf(*this)->setPageStep(value);
}

// With 0 the slider picks the tick spacing from its line and page sizes.
void TTrackBar::SetFrequency(std::int32_t value) {
    SliderOf(*this)->setTickInterval(value);
}

std::int32_t TTrackBar::Min() const {
    return SliderOf(*this)->minimum();
}

std::int32_t TTrackBar::Max() const {
    return SliderOf(*this)->maximum();
}

std::int32_t TTrackBar::Position() const {
    return SliderOf(*this)->value();
}
