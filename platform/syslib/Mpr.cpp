// SPDX-License-Identifier: GPL-2.0-or-later
// MPR.DLL: the password-change service, of which only the screen saver's
// provider is served here.
#include "platform/syslib/ChangePasswordDialog.h"
#include "platform/syslib/DialogHost.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace {

constexpr char ScreenSaverProvider[] = "SCRSAVE";

// Results: the Windows error numbers for "not supported", "cancelled" and
// "general failure".
constexpr std::uint32_t ChangeDone = 0;
constexpr std::uint32_t ProviderNotServed = 50;
constexpr std::uint32_t ChangeCancelled = 1223;
constexpr std::uint32_t ChangeFailed = 31;

std::uint32_t ChangePassword(HWND window) {
    const TApplicationScope application;
    if (!application.Ready())
        return ChangeFailed;
    TChangePasswordDialog dialog;
    const TDialogOwner owner(dialog, window);
    return dialog.exec() == QDialog::Accepted ? ChangeDone : ChangeCancelled;
}

} // namespace

// Shows the change dialog owned by window and stores the new password. The
// last two arguments are reserved. Without a display an error that says so
// reaches the caller; every other failure is answered as one.
extern "C" __attribute__((visibility("default"))) std::uint32_t
PwdChangePasswordA(const char *provider, std::uint32_t window, std::uint32_t, std::uint32_t) {
    if (!provider || std::strcmp(provider, ScreenSaverProvider) != 0)
        return ProviderNotServed;
    try {
        return ChangePassword(window);
    } catch (const ENoDisplay &error) {
        // As a standard error, whose code lies outside this library: the
        // caller releases the library while the error is on its way.
        throw std::runtime_error(error.what());
    } catch (...) {
        return ChangeFailed;
    }
}
