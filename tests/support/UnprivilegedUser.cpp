// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/UnprivilegedUser.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The unprivileged user (nobody) and its group.
constexpr char UserId[] = "65534";

bool Root() {
    return geteuid() == 0;
}

// The program to start and its arguments: setpriv and its switches first
// under root.
std::pair<std::string, std::vector<std::string>> AsUser(const std::vector<std::string> &words) {
    if (!Root())
        return {words.front(), std::vector<std::string>(words.begin() + 1, words.end())};
    std::vector<std::string> wrapped{"--reuid=" + std::string(UserId),
                                     "--regid=" + std::string(UserId), "--clear-groups"};
    wrapped.insert(wrapped.end(), words.begin(), words.end());
    return {"setpriv", wrapped};
}

} // namespace

bool HandOverToUser(const std::filesystem::path &folder) {
    if (!Root())
        return true;
    const ProgramResult result =
        RunProgram("chown", {"-R", std::string(UserId) + ":" + UserId, folder.string()});
    return WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0;
}

std::unique_ptr<RunningProgram> StartAsUser(const std::vector<std::string> &words) {
    const auto [program, arguments] = AsUser(words);
    return std::make_unique<RunningProgram>(program, arguments);
}

ProgramResult RunAsUser(const std::vector<std::string> &words) {
    const auto [program, arguments] = AsUser(words);
    return RunProgram(program, arguments);
}
