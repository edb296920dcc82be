// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// X events that Qt leaves unnoticed: destruction of our windows and of
// their foreign parents, another client's unmapping of ours, and messages
// sent to our windows by other processes.

// Installs the filter on the application's X events, once per application.
void InstallNativeEvents();
