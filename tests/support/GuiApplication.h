// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Creates the process's application object on first use, on the platform
// that the test's environment names, and keeps it for the whole run, as the
// program keeps its own.
void EnsureGuiApplication();
