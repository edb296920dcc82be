// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A Windows bitmap as a picture, read by the framework's strict bitmap reader.
#include "platform/pictures/Graphic.h"

#include <memory>
#include <string>

// The bitmap in fileName; null for a file of length zero, which holds an
// empty bitmap. Raises as ReadBitmapFile does.
std::unique_ptr<TGraphic> ReadBitmapGraphic(const std::string &fileName);
