// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The desktop's screen-saver settings, which the Screen Saver page writes
// and the idle launcher reads, and the savers installed on drive C.
//
// The settings are values of HKEY_CURRENT_USER "Control Panel\desktop".
// Reading gives each value's default when it is absent, stored with another
// type, unreadable or out of range, but for the password flag, which is read
// by the system's one rule; nothing stored is replaced until the settings
// are written.
#include "platform/framework/DesktopKey.h"

#include <cstdint>
#include <string>
#include <vector>

// What is shown for no saver: the Screen Saver page's first list entry, and
// the launcher's status.
inline constexpr char NoSaverItem[] = "(None)";

// The wait in seconds: 1 up to the longest wait the X server's own saver
// timer can hold.
inline constexpr std::int32_t MinScreenSaveTimeOut = 1;
inline constexpr std::int32_t MaxScreenSaveTimeOut = 32767;

struct DesktopSettings {
    // REG_SZ "1" or "0": the launcher starts savers.
    bool ScreenSaveActive = true;
    // REG_SZ, decimal text: the wait in seconds.
    std::int32_t ScreenSaveTimeOut = 900;
    // REG_SZ: the chosen saver, a drive C path or a native one; empty: none.
    std::string ScreenSaver;
    // REG_DWORD: closing the saver asks for the password (PasswordFlagSet).
    bool ScreenSaveUsePassword = false;

    bool operator==(const DesktopSettings &) const = default;
};

DesktopSettings ReadDesktopSettings();
// Stores all four values, creating the key when missing; raises
// ERegistryException when the key cannot be created or a value not set.
// The values before a failing one stay written.
void WriteDesktopSettings(const DesktopSettings &settings);

// A saver to choose: a "*.SCR" file (any letter case) in drive C's
// WINDOWS\SYSTEM or WINDOWS, or an installed XScreenSaver display program,
// which runs through our host (platform/xscreensaver/InstalledPrograms.h).
struct InstalledSaver {
    // The file name without its extension; a display program's label.
    std::string Name;
    // How it is stored as the chosen saver: the file's drive C path; the
    // native path of the display program's description.
    std::string Path;

    bool operator==(const InstalledSaver &) const = default;
};

// The installed savers ordered by name without regard to case; a name found
// in both folders is listed once, from WINDOWS\SYSTEM, and a display
// program whose label is a "*.SCR" saver's name (without regard to case)
// is left out for it.
std::vector<InstalledSaver> InstalledSavers();

// True when both name the same file: drive C paths are mapped (letter case
// does not matter there), native ones compared as they stand; links are not
// followed, so two savers that link the same program stay apart.
bool SameSaver(const std::string &a, const std::string &b);

// The switches of the saver command line: a preview in a window (the
// window's handle follows), the saver's settings, a run on the whole screen,
// and a change of password (the parent window's handle follows).
inline constexpr char PreviewSwitch[] = "/p ";
inline constexpr char ConfigureSwitch[] = "/c";
inline constexpr char RunSwitch[] = "/s";
inline constexpr char PasswordSwitch[] = "/a ";

// The host that runs a display program as a saver, beside the program that
// starts it.
inline constexpr char HostProgram[] = "tumblewick-host";

// The command line that starts saver with arguments (for instance "/p 1234"):
// the saver's path in double quotes, then the arguments. A display program
// (a description's path) starts through the host in the running program's
// folder, with the description in double quotes as its first argument.
std::string SaverCommandLine(const std::string &saver, const std::string &arguments);
