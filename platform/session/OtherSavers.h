// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Other screen savers of the session: a desktop's own saver owns one of the
// session bus's screen-saver names (org.freedesktop.ScreenSaver, when
// another program than this one owns it, or the desktops' own names), and
// an XScreenSaver daemon marks a window of its own on the display.
#include <functional>
#include <string>

// Starts watching, for the rest of the process's life, and answers the
// other saver found now; later calls changed(other) from the event loop
// whenever the answer changes. other names the saver: its bus name, or
// "XScreenSaver"; empty when none runs. A bus name is learnt of at once, a
// daemon on the display within a second.
std::string WatchOtherSavers(std::function<void(const std::string &other)> changed);
