// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The user's desktop settings as the system keeps them: HKEY_CURRENT_USER
// "Control Panel\desktop", the names of its screen-saver values, and the one
// rule by which every program reads the password flag.

inline constexpr char DesktopKey[] = "Control Panel\\desktop";
// REG_SZ "1" or "0": savers are started when the desktop is idle.
inline constexpr char ScreenSaveActiveValue[] = "ScreenSaveActive";
// REG_SZ, decimal text: the wait in seconds.
inline constexpr char ScreenSaveTimeOutValue[] = "ScreenSaveTimeOut";
// REG_SZ: the chosen saver.
inline constexpr char ScreenSaverValue[] = "SCRNSAVE.EXE";
// REG_DWORD: the password flag.
inline constexpr char ScreenSaveUsePasswordValue[] = "ScreenSaveUsePassword";
// REG_SZ: the screen-saver password's hash.
inline constexpr char ScreenSaveDataValue[] = "ScreenSave_Data";

// The password flag, read afresh: off when the desktop key or the value is
// absent, or the value is a REG_DWORD 0; on for any other value, one of
// another type or size, one that cannot be read, and a key that cannot be
// read (the hive locked or unusable), so that a damaged flag never lets a
// protected saver close unchecked.
bool PasswordFlagSet();
