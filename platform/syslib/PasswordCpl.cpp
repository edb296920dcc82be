// SPDX-License-Identifier: GPL-2.0-or-later
// PASSWORD.CPL: the screen-saver password check. The password asked for is
// the separate screen-saver password when one is stored, and otherwise the
// login password of the user who runs the saver.
#include "platform/syslib/DialogHost.h"
#include "platform/syslib/LoginCheck.h"
#include "platform/syslib/PasswordPrompt.h"
#include "platform/syslib/PasswordStore.h"
#include "platform/syslib/Secret.h"
#include "platform/syslib/ServedWait.h"

#include <cstdint>
#include <malloc.h>

namespace {

const char *const SSaverPasswordRequest = "Type the screen-saver password:";
const char *const SLoginPasswordRequest = "Type the login password of %1:";

TPasswordPrompt::Answer CheckSaverPassword(const TSecret &entered, const StoredPassword &stored) {
    // A stored password that cannot be read matches no entry.
    if (stored.state != PasswordState::Set)
        return {};
    bool matches = false;
    RunWhileServing([&] { matches = PasswordMatchesHash(entered.View(), stored.hash); });
    return {matches, {}};
}

TPasswordPrompt::Answer CheckLogin(const TSecret &entered, TPasswordPrompt &prompt) {
    LoginCheck check;
    RunWhileServing([&] {
        check = CheckLoginPassword(entered, [&prompt](const std::string &text) {
            prompt.ShowMessage(QString::fromStdString(text));
        });
    });
    return {check.verdict == LoginVerdict::Accepted, QString::fromStdString(check.reason)};
}

bool VerifyPassword(HWND window) {
    const StoredPassword stored = ReadStoredPassword();
    const TApplicationScope application;
    if (!application.Ready())
        return false;
    const bool login = stored.state == PasswordState::None;
    const QString request =
        login
            ? QString::fromUtf8(SLoginPasswordRequest).arg(QString::fromStdString(LoginUserName()))
            : QString::fromUtf8(SSaverPasswordRequest);
    TPasswordPrompt *shown = nullptr;
    TPasswordPrompt prompt(
        request, stored.state == PasswordState::Unreadable, [&](const TSecret &entered) {
            return login ? CheckLogin(entered, *shown) : CheckSaverPassword(entered, stored);
        });
    shown = &prompt;
    const TDialogOwner owner(prompt, window);
    const bool right = prompt.exec() == QDialog::Accepted;
    // A flood of keys arrives faster than the prompt takes it, and the
    // queued events leave freed heap behind; it goes back to the system.
    malloc_trim(0);
    return right;
}

} // namespace

// Non-zero when the saver may close: the right password was entered. Nothing
// may escape into the caller, so a failure keeps the saver, and so does a
// stored password that cannot be read.
extern "C" __attribute__((visibility("default"))) std::int32_t
VerifyScreenSavePwd(std::uint32_t window) {
    try {
        return VerifyPassword(window) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}
