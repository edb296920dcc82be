// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/syslib/LoginCheck.h"

#include "platform/syslib/Secret.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <pwd.h>
#include <security/pam_appl.h>
#include <sodium.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char ServiceName[] = "tumblewick";
// Where Linux-PAM looks for a service's file: the administrator's folder,
// then the distribution's.
const char *const SystemServiceFolders[] = {"/etc/pam.d", "/usr/lib/pam.d"};
constexpr char PamLibrary[] = "libpam.so.0";

const char *const SNoLibrary = "The login password cannot be checked: PAM cannot be loaded.";
const char *const SNoService = "The login password cannot be checked: the PAM service "
                               "\"tumblewick\" is not installed.";
const char *const SNoUser = "The login password cannot be checked: this user has no account name.";
const char *const SAskedForMore = "The system asked for more than the password, so the entry "
                                  "was refused.";
const char *const SCheckFailed = "The login password could not be checked: ";

// The folder of PAM's service files when it is not the system's. Only the
// tests' build of this library has one, named by the environment of the
// process that starts the saver; the installed library always asks the
// system's configuration.
const char *ServiceFolderOverride() {
#ifdef TUMBLEWICK_TEST_PAM_FOLDER_VARIABLE
    return std::getenv(TUMBLEWICK_TEST_PAM_FOLDER_VARIABLE);
#else
    return nullptr;
#endif
}

bool ServiceInstalled(const char *override) {
    std::error_code error;
    if (override)
        return std::filesystem::exists(std::filesystem::path(override) / ServiceName, error);
    for (const char *folder : SystemServiceFolders)
        if (std::filesystem::exists(std::filesystem::path(folder) / ServiceName, error))
            return true;
    return false;
}

// The routines of libpam this check calls, loaded for one check.
class TPamLibrary {
public:
    TPamLibrary() : FHandle(dlopen(PamLibrary, RTLD_NOW | RTLD_LOCAL)) {
        if (!FHandle)
            return;
        Find(Start, "pam_start_confdir");
        Find(Authenticate, "pam_authenticate");
        Find(SetCredentials, "pam_setcred");
        Find(End, "pam_end");
        Find(ErrorText, "pam_strerror");
    }
    TPamLibrary(const TPamLibrary &) = delete;
    TPamLibrary &operator=(const TPamLibrary &) = delete;
    ~TPamLibrary() {
        if (FHandle)
            dlclose(FHandle);
    }

    bool Ready() const { return Start && Authenticate && SetCredentials && End && ErrorText; }

    decltype(&pam_start_confdir) Start = nullptr;
    decltype(&pam_authenticate) Authenticate = nullptr;
    decltype(&pam_setcred) SetCredentials = nullptr;
    decltype(&pam_end) End = nullptr;
    decltype(&pam_strerror) ErrorText = nullptr;

private:
    template <typename Routine> void Find(Routine &routine, const char *name) {
        routine = reinterpret_cast<Routine>(dlsym(FHandle, name));
    }

    void *FHandle;
};

struct TConversation {
    const TSecret &password;
    const std::function<void(const std::string &)> &show;
    bool secretGiven = false;
    bool refused = false;
};

void WipeAnswers(pam_response *answers, int count) {
    for (int i = 0; i < count; ++i) {
        if (char *text = answers[i].resp) {
            sodium_memzero(text, std::strlen(text));
            std::free(text);
        }
    }
    std::free(answers);
}

// A copy of the password that PAM owns and frees; null when none can be made.
char *AnswerWithPassword(const TSecret &password) {
    const std::string_view bytes = password.View();
    auto *answer = static_cast<char *>(std::malloc(bytes.size() + 1));
    if (answer) {
        std::memcpy(answer, bytes.data(), bytes.size());
        answer[bytes.size()] = '\0';
    }
    return answer;
}

// One hidden prompt gets the password; shown texts pass on; every other
// request is refused, which fails the whole exchange.
bool Answer(const pam_message &message, pam_response &answer, TConversation &conversation) {
    switch (message.msg_style) {
    case PAM_PROMPT_ECHO_OFF:
        if (conversation.secretGiven)
            return false;
        conversation.secretGiven = true;
        answer.resp = AnswerWithPassword(conversation.password);
        return answer.resp != nullptr;
    case PAM_ERROR_MSG:
    case PAM_TEXT_INFO:
        if (message.msg)
            conversation.show(message.msg);
        return true;
    default:
        return false;
    }
}

extern "C" int Converse(int count, const pam_message **messages, pam_response **answers,
                        void *data) {
    auto &conversation = *static_cast<TConversation *>(data);
    if (count <= 0 || count > PAM_MAX_NUM_MSG)
        return PAM_CONV_ERR;
    auto *replies = static_cast<pam_response *>(
        std::calloc(static_cast<std::size_t>(count), sizeof(pam_response)));
    if (!replies)
        return PAM_BUF_ERR;
    try {
        for (int i = 0; i < count; ++i) {
            if (!Answer(*messages[i], replies[i], conversation)) {
                conversation.refused = true;
                WipeAnswers(replies, count);
                return PAM_CONV_ERR;
            }
        }
    } catch (...) {
        conversation.refused = true;
        WipeAnswers(replies, count);
        return PAM_CONV_ERR;
    }
    *answers = replies;
    return PAM_SUCCESS;
}

// What PAM answers for a password that is simply not the right one.
bool WrongPassword(int status) {
    return status == PAM_AUTH_ERR || status == PAM_USER_UNKNOWN || status == PAM_MAXTRIES ||
           status == PAM_CRED_INSUFFICIENT || status == PAM_PERM_DENIED;
}

LoginCheck Authenticate(const TPamLibrary &pam, const std::string &user, const TSecret &password,
                        const std::function<void(const std::string &)> &show) {
    TConversation conversation{password, show};
    const pam_conv exchange{Converse, &conversation};
    pam_handle_t *handle = nullptr;
    int status = pam.Start(ServiceName, user.c_str(), &exchange, ServiceFolderOverride(), &handle);
    if (status != PAM_SUCCESS) {
        // pam_strerror needs no handle for the start's own error.
        const std::string text = pam.ErrorText(handle, status);
        if (handle)
            pam.End(handle, status);
        return {LoginVerdict::Failed, SCheckFailed + text + "."};
    }
    status = pam.Authenticate(handle, 0);
    LoginCheck result;
    if (conversation.refused)
        result = {LoginVerdict::Failed, SAskedForMore};
    else if (status == PAM_SUCCESS)
        result = {LoginVerdict::Accepted, {}};
    else if (WrongPassword(status))
        result = {LoginVerdict::Refused, {}};
    else
        result = {LoginVerdict::Failed,
                  SCheckFailed + std::string(pam.ErrorText(handle, status)) + "."};
    // Refreshing the credentials (a ticket, a keyring) is the unlocked
    // session's gain; when it fails the password was still right.
    if (result.verdict == LoginVerdict::Accepted)
        pam.SetCredentials(handle, PAM_REFRESH_CRED);
    pam.End(handle, status);
    return result;
}

} // namespace

std::string LoginUserName() {
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_name)
        return {};
    return found->pw_name;
}

LoginCheck CheckLoginPassword(const TSecret &password,
                              const std::function<void(const std::string &)> &show) {
    const std::string user = LoginUserName();
    if (user.empty())
        return {LoginVerdict::Failed, SNoUser};
    const TPamLibrary pam;
    if (!pam.Ready())
        return {LoginVerdict::Failed, SNoLibrary};
    if (!ServiceInstalled(ServiceFolderOverride()))
        return {LoginVerdict::Failed, SNoService};
    return Authenticate(pam, user, password, show);
}
