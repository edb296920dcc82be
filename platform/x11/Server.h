// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Talking to the X server beneath every area that speaks to it: a
// connection to the display, atoms, event types, the events selected on a
// window and the round trip, inside the platform only.
#include "platform/x11/ApplicationDisplay.h"
#include "platform/x11/XcbReply.h"

#include <cstdint>
#include <functional>
#include <xcb/xcb.h>

// Calls use with the application's X connection, or with a short-lived one
// of its own when there is no application on X11, and the default screen's
// root. False when no display can be reached.
bool WithConnection(const std::function<void(xcb_connection_t *, xcb_window_t root)> &use);

// The type of event, without the bit the server sets on one that a client
// sent with SendEvent, so that a sent event is handled as a real one.
inline std::uint8_t EventType(const xcb_generic_event_t &event) {
    return static_cast<std::uint8_t>(event.response_type & ~0x80);
}

// The atom of name; XCB_ATOM_NONE when onlyIfExists and nobody has made it.
xcb_atom_t InternAtom(xcb_connection_t *connection, const char *name, bool onlyIfExists);

// Returns once the server has handled every request sent on connection, so
// that their effects are visible to everyone, even if the process ends now.
void Sync(xcb_connection_t *connection);

// Adds mask to the events the application selects on window, keeping the
// ones it selected before.
void SelectEvents(xcb_connection_t *connection, xcb_window_t window, std::uint32_t mask);

// Removes mask from the events the application selects on window.
void DeselectEvents(xcb_connection_t *connection, xcb_window_t window, std::uint32_t mask);
