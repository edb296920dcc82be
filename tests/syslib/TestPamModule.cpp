// SPDX-License-Identifier: GPL-2.0-or-later
// A PAM module for the tests' own PAM configurations, which does what its
// arguments say, in this order:
//   record=FILE    appends a line to FILE for each call: "authenticate", or
//                  "setcred" and the flags in decimal
//   pause=MS       waits that long first, as a slow network account does
//   info=TEXT      shows TEXT (PAM_TEXT_INFO); error=TEXT likewise (PAM_ERROR_MSG)
//   echo           asks a question answered in the clear
//   password=TEXT  asks for the password (hidden): right when it is TEXT
//   twice          asks for the password a second time
//   lenient        answers by the password alone, whatever the other
//                  questions got
// Without password= the module refuses.
#include <chrono>
#include <cstring>
#include <fstream>
#include <security/pam_ext.h>
#include <security/pam_modules.h>
#include <string>
#include <string_view>
#include <thread>

namespace {

struct Arguments {
    std::string record;
    int pauseMs = 0;
    std::string info;
    std::string error;
    bool echo = false;
    bool hasPassword = false;
    std::string password;
    bool twice = false;
    bool lenient = false;
};

Arguments Parse(int argc, const char **argv) {
    Arguments arguments;
    for (int i = 0; i < argc; ++i) {
        const std::string_view word = argv[i];
        const auto value = [&](std::string_view name) {
            return std::string(word.substr(name.size()));
        };
        if (word.starts_with("record="))
            arguments.record = value("record=");
        else if (word.starts_with("pause="))
            arguments.pauseMs = std::stoi(value("pause="));
        else if (word.starts_with("info="))
            arguments.info = value("info=");
        else if (word.starts_with("error="))
            arguments.error = value("error=");
        else if (word == "echo")
            arguments.echo = true;
        else if (word.starts_with("password=")) {
            arguments.hasPassword = true;
            arguments.password = value("password=");
        } else if (word == "twice")
            arguments.twice = true;
        else if (word == "lenient")
            arguments.lenient = true;
    }
    return arguments;
}

void Record(const Arguments &arguments, const std::string &line) {
    if (!arguments.record.empty())
        std::ofstream(arguments.record, std::ios::app) << line << '\n';
}

// Asks in style; true when an answer came, which is wiped and freed.
bool Ask(pam_handle_t *handle, int style, const char *question, const std::string *expected,
         bool &matches) {
    char *answer = nullptr;
    if (pam_prompt(handle, style, &answer, "%s", question) != PAM_SUCCESS || !answer)
        return false;
    if (expected)
        matches = *expected == answer;
    explicit_bzero(answer, std::strlen(answer));
    std::free(answer);
    return true;
}

} // namespace

extern "C" int pam_sm_authenticate(pam_handle_t *handle, int, int argc, const char **argv) {
    const Arguments arguments = Parse(argc, argv);
    Record(arguments, "authenticate");
    std::this_thread::sleep_for(std::chrono::milliseconds(arguments.pauseMs));
    if (!arguments.info.empty())
        pam_info(handle, "%s", arguments.info.c_str());
    if (!arguments.error.empty())
        pam_error(handle, "%s", arguments.error.c_str());
    bool answered = true;
    bool ignored = false;
    if (arguments.echo)
        answered = Ask(handle, PAM_PROMPT_ECHO_ON, "Name: ", nullptr, ignored);
    if (!arguments.hasPassword)
        return PAM_AUTH_ERR;
    bool matches = false;
    if (!Ask(handle, PAM_PROMPT_ECHO_OFF, "Password: ", &arguments.password, matches))
        return PAM_AUTH_ERR;
    if (arguments.twice)
        answered =
            Ask(handle, PAM_PROMPT_ECHO_OFF, "Password again: ", nullptr, ignored) && answered;
    if (!answered && !arguments.lenient)
        return PAM_CONV_ERR;
    return matches ? PAM_SUCCESS : PAM_AUTH_ERR;
}

extern "C" int pam_sm_setcred(pam_handle_t *, int flags, int argc, const char **argv) {
    Record(Parse(argc, argv), "setcred " + std::to_string(flags));
    return PAM_SUCCESS;
}
