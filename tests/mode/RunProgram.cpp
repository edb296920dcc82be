/*
 * Runs a program with both of its output streams joined in one pipe, and returns the text together
 * with the raw wait status. The child is spawned with the caller's environment, so variables set
 * beforehand reach it. A loop gathers output until end of file or the deadline, and the child is
 * reaped after that.
 */
#include "tests/mode/RunProgram.h"

#include <chrono>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr auto ProgramTimeout = std::chrono::seconds(10);
constexpr int PollPeriodMs = 100;
// A status that is neither an exit nor a signal.
constexpr int NotStarted = -1;

} // namespace

ProgramResult RunProgram(const std::string &path, const std::vector<const char *> &words) {
    std::vector<const char *> argv{path.c_str()};
    argv.insert(argv.end(), words.begin(), words.end());
    argv.push_back(nullptr);
    int output[2];
    if (pipe(output) != 0)
        return {NotStarted, "pipe failed"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the order added: both streams must be pointed at the pipe before its
    // original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    pid_t process = -1;
    const int spawned = posix_spawn(&process, path.c_str(), &actions, nullptr,
                                    const_cast<char *const *>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    // As long as this copy of the write end is open, the read end cannot report end of file, even
    // after the child has ended.
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        return {NotStarted, "cannot start " + path};
    }
    ProgramResult result{NotStarted, {}};
    const auto deadline = std::chrono::steady_clock::now() + ProgramTimeout;
    for (;;) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(process, SIGKILL);
            result.output += "[still running after the timeout: killed]";
            break;
        }
        pollfd ready{output[0], POLLIN, 0};
        // Waking at least every 100 ms lets the deadline be tested while the child is silent.
        if (poll(&ready, 1, PollPeriodMs) <= 0)
            continue;
        char buffer[256];
        const ssize_t count = read(output[0], buffer, sizeof buffer);
        if (count <= 0)
            break;
        result.output.append(buffer, static_cast<std::size_t>(count));
    }
    close(output[0]);
    waitpid(process, &result.status, 0);
    return result;
}
