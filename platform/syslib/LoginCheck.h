// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The login password of the user who runs this process, checked through PAM
// (Linux-PAM, loaded at the moment of the check), service "tumblewick":
// pam_authenticate, then pam_setcred refreshing the credentials once it
// succeeds. Account management is not asked: the session this unlocks is
// already open, and an expired password or an account's login hours must
// not lock its owner out of it.
//
// The conversation gives PAM the typed password once, for one hidden prompt.
// A request to show text passes the text on; anything else (a question
// answered in the clear, a second password, an unknown request) is refused,
// and the check then fails whatever PAM answers.
#include <functional>
#include <string>

class TSecret;

enum class LoginVerdict { Accepted, Refused, Failed };

struct LoginCheck {
    LoginVerdict verdict = LoginVerdict::Failed;
    // Why the password could not be checked, for a line of the prompt; empty
    // for Accepted and for a plain wrong password.
    std::string reason;
};

// Blocks for as long as PAM takes; call it off the UI thread. show receives
// each text PAM has for the user (PAM_ERROR_MSG, PAM_TEXT_INFO), on the
// calling thread.
LoginCheck CheckLoginPassword(const TSecret &password,
                              const std::function<void(const std::string &)> &show);

// The account name of the user who runs this process; empty when it has none.
std::string LoginUserName();
