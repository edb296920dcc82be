// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/Password.h"

#include "platform/framework/DesktopKey.h"
#include "platform/kernel/Library.h"
#include "saver/savMode.h"
#include "shell/SystemLibrary.h"

#include <cstdint>

namespace {

// Bare file names: SystemLibraryPath puts the system folder in front, giving
// C:\WINDOWS\SYSTEM\PASSWORD.CPL when the folder is C:\WINDOWS\SYSTEM.
constexpr char VerifierLibrary[] = "PASSWORD.CPL";
constexpr char VerifierRoutine[] = "VerifyScreenSavePwd";
constexpr char ChangeLibrary[] = "MPR.DLL";
constexpr char ChangeRoutine[] = "PwdChangePasswordA";
// The password provider whose password PwdChangePasswordA is to change.
constexpr char ScreenSaverProvider[] = "SCRSAVE";

using VerifyScreenSavePwdProc = std::int32_t (*)(std::uint32_t window);
using PwdChangePasswordAProc = std::uint32_t (*)(const char *provider, std::uint32_t window,
                                                 std::uint32_t, std::uint32_t);

// The routine name exported by library as a pointer of type Proc; null when absent.
template <typename Proc> Proc FindRoutine(const TLibraryHolder &library, const char *name) {
    // The cast checks nothing: Proc must match the exported routine's signature, and the pointer
    // is valid only while library stays loaded.
    return reinterpret_cast<Proc>(GetProcAddress(library.get(), name));
}

} // namespace

bool PasswordRequired() {
    return PasswordFlagSet();
}

bool VerifyPassword(HWND window) {
    // Held until the function returns, so the library stays loaded while the routine runs.
    const TLibraryHolder library(LoadLibraryA(SystemLibraryPath(VerifierLibrary).c_str()));
    if (!library)
        return true;
    const auto verify = FindRoutine<VerifyScreenSavePwdProc>(library, VerifierRoutine);
    if (verify == nullptr)
        return true;
    // Any non-zero answer accepts, not just 1; on 0 TfrmFullScreen::RequestClose leaves the saver
    // running.
    return verify(window) != 0;
}

void ChangePassword() {
    const TLibraryHolder library(LoadLibraryA(SystemLibraryPath(ChangeLibrary).c_str()));
    if (!library)
        return;
    // ParamWindow must have been set by ParseCommandLine before this; the routine's result is
    // dropped.
    if (const auto change = FindRoutine<PwdChangePasswordAProc>(library, ChangeRoutine))
        change(ScreenSaverProvider, ParamWindow, 0, 0);
}
