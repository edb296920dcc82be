// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The kind of desktop session the process runs in. Our windows are X11
// windows; in a Wayland session the X server is the compositor's XWayland,
// whose clients can neither cover the compositor's panels nor take the
// keyboard and pointer from it.

// True in a Wayland session: XDG_SESSION_TYPE says "wayland", or, where it
// is unset, WAYLAND_DISPLAY names a compositor. A session that says it is
// X11 stays X11 even with a Wayland compositor running inside it.
bool InWaylandSession();
