// SPDX-License-Identifier: GPL-2.0-or-later
// PASSWORD.CPL: the screen-saver password check.
#include "platform/syslib/DialogHost.h"
#include "platform/syslib/PasswordPrompt.h"
#include "platform/syslib/PasswordStore.h"
#include "platform/syslib/ServedWait.h"

#include <chrono>
#include <cstdint>

namespace {

// A wrong entry is answered only after this pause, which slows guessing.
constexpr std::chrono::milliseconds WrongPasswordDelay{1000};

bool VerifyPassword(HWND window) {
    const StoredPassword stored = ReadStoredPassword();
    if (stored.state == PasswordState::None)
        return true;
    const TApplicationScope application;
    if (!application.Ready())
        return false;
    // A stored password that cannot be read matches no entry.
    TPasswordPrompt prompt(stored.state == PasswordState::Unreadable);
    const TDialogOwner owner(prompt, window);
    const bool accepted = prompt.exec() == QDialog::Accepted;
    const TSecret entered = prompt.TakePassword();
    if (!accepted)
        return false;
    bool matches = false;
    if (stored.state == PasswordState::Set)
        RunWhileServing([&] { matches = PasswordMatchesHash(entered.View(), stored.hash); });
    if (!matches)
        ServeFor(WrongPasswordDelay);
    return matches;
}

} // namespace

// Non-zero when the saver may close: no password is set, or the right one was
// entered. Nothing may escape into the caller, so a failure keeps the saver,
// and so does a stored password that cannot be read.
extern "C" __attribute__((visibility("default"))) std::int32_t
VerifyScreenSavePwd(std::uint32_t window) {
    try {
        return VerifyPassword(window) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}
