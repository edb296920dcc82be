// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Properties on X windows: the window manager's 32-bit ones and texts, and
// the CARDINAL ones through which tests and other processes read the system
// state we set.
#include <cstdint>
#include <optional>
#include <string>
#include <xcb/xcb.h>

// The 32-bit value of the property, or nothing when the window has none of
// that type.
std::optional<std::uint32_t> ReadWord(xcb_connection_t *connection, xcb_window_t window,
                                      const char *name, xcb_atom_t type);
std::optional<std::uint32_t> ReadCardinal(xcb_connection_t *connection, xcb_window_t window,
                                          const char *name);
// Sets the property, or removes it when value is nothing; done by the
// server before the call returns.
void WriteCardinal(xcb_connection_t *connection, xcb_window_t window, const char *name,
                   std::optional<std::uint32_t> value);

// The 8-bit text of the property, of that type; empty when the window has
// none.
std::string ReadText(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                     xcb_atom_t type);
