// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The application object on the X display, inside the platform only. The
// X connection and its helpers are platform/x11/'s.

// Creates the application object when the process has none, and sets up what
// our windows need of it (the native event filter, window device contexts).
// False when there is no GUI application and none can be made.
bool EnsureApplication();

// Chooses the parts of Qt that our windows and threads rely on; called by
// EnsureApplication before it makes the application object, and by whatever
// else makes one for them. A choice already made in the environment stands.
void ChooseQtServices();
