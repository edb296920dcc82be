// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The framework's modal message box for an error.
#include <string>

// Shows text with a stop icon and an OK button, centred on the screen, and
// returns when the user has closed it.
void ShowErrorBox(const std::string &caption, const std::string &text);
