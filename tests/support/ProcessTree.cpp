// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/ProcessTree.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sstream>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

std::string ProcFile(pid_t process, const char *name) {
    return "/proc/" + std::to_string(process) + "/" + name;
}

// The whole of a file of /proc/PID; what was read before the process went,
// or nothing, when it ends meanwhile (the read then fails, and a stream
// would throw).
std::string ReadProcFile(pid_t process, const char *name) {
    std::string text;
    const int descriptor = open(ProcFile(process, name).c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return text;
    char buffer[4096];
    for (ssize_t got; (got = read(descriptor, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    close(descriptor);
    return text;
}

// The parent's id and the state letter from /proc/PID/stat, whose second
// field (the name, in parentheses) may itself hold spaces and parentheses.
bool ReadStat(pid_t process, pid_t &parent, char &state, std::string &name) {
    const std::string text = ReadProcFile(process, "stat");
    const std::size_t open = text.find('(');
    const std::size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos)
        return false;
    name = text.substr(open + 1, close - open - 1);
    std::istringstream rest(text.substr(close + 1));
    rest >> state >> parent;
    return static_cast<bool>(rest);
}

// The first living descendant of process, with its name, that chosen takes.
std::optional<pid_t>
FirstDescendant(pid_t process, const std::function<bool(pid_t, const std::string &)> &chosen) {
    std::vector<pid_t> family{process};
    std::vector<std::pair<pid_t, pid_t>> parents;
    std::vector<std::pair<pid_t, std::string>> living;
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        const std::string id = entry.path().filename().string();
        if (id.find_first_not_of("0123456789") != std::string::npos)
            continue;
        pid_t parent = 0;
        char state = 0;
        std::string processName;
        if (!ReadStat(static_cast<pid_t>(std::stol(id)), parent, state, processName))
            continue;
        parents.emplace_back(static_cast<pid_t>(std::stol(id)), parent);
        if (state != 'Z')
            living.emplace_back(static_cast<pid_t>(std::stol(id)), processName);
    }
    // Grows the family a generation at a time until it grows no more.
    for (std::size_t known = 0; known != family.size();) {
        known = family.size();
        for (const auto &[child, parent] : parents) {
            if (std::find(family.begin(), family.end(), parent) != family.end() &&
                std::find(family.begin(), family.end(), child) == family.end())
                family.push_back(child);
        }
    }
    for (const auto &[id, processName] : living) {
        if (id != process && std::find(family.begin(), family.end(), id) != family.end() &&
            chosen(id, processName))
            return id;
    }
    return std::nullopt;
}

} // namespace

std::optional<pid_t> DescendantNamed(pid_t process, const std::string &name) {
    return FirstDescendant(
        process, [&name](pid_t, const std::string &processName) { return processName == name; });
}

std::optional<pid_t> DescendantRunning(pid_t process, const std::string &path) {
    return FirstDescendant(process, [&path](pid_t id, const std::string &) {
        std::error_code error;
        return std::filesystem::read_symlink(ProcFile(id, "exe"), error) == path;
    });
}

std::vector<std::string> CommandLineOf(pid_t process) {
    std::istringstream text(ReadProcFile(process, "cmdline"));
    std::vector<std::string> words;
    std::string word;
    while (std::getline(text, word, '\0'))
        words.push_back(word);
    return words;
}
