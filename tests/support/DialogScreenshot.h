// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Screenshots of dialogs on a display, saved in the build tree's
// screenshots folder for people to look at, and the check that every
// caption fits its control.
#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

// The captions inside window that do not fit their controls, as
// "name: caption".
std::vector<std::string> ClippedCaptions(const QWidget &window);

// Saves what the display shows of window, once its first paint has
// reached the server, as name in the screenshots folder; answers the
// picture.
QImage Shoot(QWidget &window, const char *name);
