// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/RunProgram.h"

#include "tests/support/Poll.h"

#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Spawns a program with its output and error going to two temporary files, and turns its end into
// a ProgramResult. RunProgram wraps a RunningProgram: it waits up to a limit and then kills what
// still runs. A process can be collected only once, so the status is kept in FStatus, and the
// methods that signal or wait ask Running first, which collects an ended program. Files rather
// than pipes let a program write much without a reader to empty them.
extern char **environ;

namespace {

constexpr auto ProgramTimeout = std::chrono::seconds(10);
// A status that is neither an exit nor a signal.
constexpr int NotStarted = -1;

std::string TextOf(std::FILE *file) {
    std::string text;
    if (!file)
        return text;
    // The child writes through a duplicate of this descriptor, which shares its offset, so the
    // position stands at the end of the output by now.
    std::rewind(file);
    char buffer[256];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, file))
        text.append(buffer, count);
    return text;
}

int DescriptorOf(std::FILE *file) {
    return file ? fileno(file) : -1;
}

} // namespace

RunningProgram::RunningProgram(const std::string &path, const std::vector<std::string> &words)
    : FOut(std::tmpfile()), FErr(std::tmpfile()) {
    // The array borrows the strings of path and words, which outlive the spawn call; the new
    // process gets its own copy.
    std::vector<char *> argv{const_cast<char *>(path.c_str())};
    for (const std::string &word : words)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, DescriptorOf(FOut.get()), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, DescriptorOf(FErr.get()), STDERR_FILENO);
    pid_t process = -1;
    const int spawned =
        posix_spawnp(&process, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0)
        FProcess = process;
    else
        FFailure = "cannot start " + path;
}

RunningProgram::~RunningProgram() {
    Kill();
}

bool RunningProgram::Running() {
    if (!Started() || FStatus)
        return false;
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the program runs and its id once it has been collected.
    if (waitpid(FProcess, &status, WNOHANG) != FProcess)
        return true;
    FStatus = status;
    return false;
}

std::optional<ProgramResult> RunningProgram::WaitForEnd(std::chrono::milliseconds limit) {
    if (!PollUntil([this] { return !Running(); }, limit))
        return std::nullopt;
    return Result();
}

ProgramResult RunningProgram::Kill() {
    if (Running()) {
        kill(FProcess, SIGKILL);
        int status = 0;
        // SIGKILL cannot be caught, so this wait is short; it also keeps a zombie from staying
        // behind.
        waitpid(FProcess, &status, 0);
        FStatus = status;
    }
    return Result();
}

void RunningProgram::Terminate() {
    if (Running())
        kill(FProcess, SIGTERM);
}

ProgramResult RunningProgram::Result() const {
    if (!Started())
        return {NotStarted, {}, FFailure};
    return {FStatus.value_or(NotStarted), TextOf(FOut.get()), TextOf(FErr.get())};
}

ProgramResult RunProgram(const std::string &path, const std::vector<std::string> &words) {
    return RunProgram(path, words, ProgramTimeout);
}

ProgramResult RunProgram(const std::string &path, const std::vector<std::string> &words,
                         std::chrono::milliseconds limit) {
    RunningProgram program(path, words);
    if (const auto result = program.WaitForEnd(limit))
        return *result;
    return program.Kill();
}

bool ProcessAlive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    // The state follows the command's name, which is in parentheses.
    const std::size_t close = line.rfind(')');
    // For "42 (a b) S 1" the last parenthesis is followed by a space, so the state S stands two
    // places after it.
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}
