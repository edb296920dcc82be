// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A track bar: a horizontal slider whose thumb stands at an integer
// position from Min to Max, with tick marks below the channel.
//
// - The position always lies within [Min, Max]: assigning one outside is
//   clamped, and moving Min above Max (or Max below Min) takes the other
//   end and the position with it.
// - Right and Up move the thumb by LineSize towards Max, Left and Down
//   towards Min; Page Up and Page Down move it by PageSize, as does a click
//   in the channel beside the thumb, towards the click; Home and End move
//   it to the ends. The thumb can also be dragged.
// - A tick mark every Frequency positions, from Min.
#include "platform/dialogs/Control.h"

#include <cstdint>
#include <string>

class TTrackBar : public TControl {
public:
    TTrackBar(TControlParent &parent, const std::string &name);

    void SetMin(std::int32_t value);
    void SetMax(std::int32_t value);
    void SetPosition(std::int32_t value);
    void SetLineSize(std::int32_t value);
    void SetPageSize(std::int32_t value);
    void SetFrequency(std::int32_t value);

    std::int32_t Min() const;
    std::int32_t Max() const;
    std::int32_t Position() const;

    // Runs whenever the position changes: the user moving the thumb, or
    // SetPosition, SetMin and SetMax moving it.
    TNotifyEvent OnChange;
};
