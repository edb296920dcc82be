// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "saver/SettingsStore.h"

// The two sets that the writer process alternates between; every value of
// the one differs from the same value of the other.
inline const SaverSettings FirstSet{1, 1, false, false, "C:\\FIRST.BMP"};
inline const SaverSettings SecondSet{-20000, 2000000, true, true,
                                     "D:\\a much longer second picture name\\SECOND.BMP"};
