// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A temporary hive and a temporary drive C with an empty system folder, into
// which a test places the fake libraries under the system's file names; and
// the record that those libraries write (tests/shell/FakeRecord.h).
#include "tests/support/TempHive.h"

#include <filesystem>
#include <string>
#include <vector>

// The fake libraries, as built.
inline const std::filesystem::path FakeVerifier = FAKE_VERIFIER;
inline const std::filesystem::path FakeChange = FAKE_CHANGE;
inline const std::filesystem::path FakeEmpty = FAKE_EMPTY;

inline constexpr char DesktopKey[] = "Control Panel\\desktop";
inline constexpr char UsePasswordValue[] = "ScreenSaveUsePassword";

class SystemFolder : public TempHive {
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies library into the system folder as fileName ("PASSWORD.CPL").
    void Place(const std::filesystem::path &library, const std::string &fileName);
    // Stores the password flag as a REG_DWORD.
    void StoreUsePassword(DWORD flag);
    // The lines recorded so far, oldest first.
    std::vector<std::string> Record() const;

    std::filesystem::path FSystemFolder;
    std::filesystem::path FRecordFile;
};
