// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/Password.h"

#include "platform/framework/Registry.h"
#include "platform/kernel/Library.h"
#include "saver/savMode.h"
#include "shell/SystemLibrary.h"

#include <cstdint>

namespace {

constexpr char DesktopKey[] = "Control Panel\\desktop";
constexpr char UsePasswordValue[] = "ScreenSaveUsePassword";

constexpr char VerifierLibrary[] = "PASSWORD.CPL";
constexpr char VerifierRoutine[] = "VerifyScreenSavePwd";
constexpr char ChangeLibrary[] = "MPR.DLL";
constexpr char ChangeRoutine[] = "PwdChangePasswordA";
// The password provider whose password PwdChangePasswordA is to change.
constexpr char ScreenSaverProvider[] = "SCRSAVE";

using VerifyScreenSavePwdProc = std::int32_t (*)(std::uint32_t window);
using PwdChangePasswordAProc = std::uint32_t (*)(const char *provider, std::uint32_t window,
                                                 std::uint32_t, std::uint32_t);

// The flag's value once the key is open: anything but a readable 32-bit
// integer counts as set, so that a damaged flag never lets the saver close
// unchecked.
bool ReadUsePassword(HKEY key) {
    DWORD flag = 0;
    DWORD type = REG_NONE;
    DWORD size = sizeof flag;
    const LONG result = RegQueryValueExA(key, UsePasswordValue, nullptr, &type,
                                         reinterpret_cast<BYTE *>(&flag), &size);
    if (result == ERROR_FILE_NOT_FOUND)
        return false;
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof flag)
        return true;
    return flag != 0;
}

// The routine name exported by library as a pointer of type Proc; null when absent.
template <typename Proc> Proc FindRoutine(const TLibraryHolder &library, const char *name) {
    return reinterpret_cast<Proc>(GetProcAddress(library.get(), name));
}

} // namespace

bool PasswordRequired() {
    TRegistry registry;
    // A missing key asks for no password; a key that cannot be read says
    // nothing of the sort, so the check decides.
    if (!registry.OpenKey(DesktopKey, false))
        return registry.LastError() != ERROR_FILE_NOT_FOUND;
    return ReadUsePassword(registry.CurrentKey());
}

bool VerifyPassword(HWND window) {
    const TLibraryHolder library(LoadLibraryA(SystemLibraryPath(VerifierLibrary).c_str()));
    if (!library)
        return true;
    const auto verify = FindRoutine<VerifyScreenSavePwdProc>(library, VerifierRoutine);
    if (verify == nullptr)
        return true;
    return verify(window) != 0;
}

void ChangePassword() {
    const TLibraryHolder library(LoadLibraryA(SystemLibraryPath(ChangeLibrary).c_str()));
    if (!library)
        return;
    if (const auto change = FindRoutine<PwdChangePasswordAProc>(library, ChangeRoutine))
        change(ScreenSaverProvider, ParamWindow, 0, 0);
}
