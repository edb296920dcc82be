#include "tests/support/RunProgram.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace {

constexpr auto ProgramTimeout = std::chrono::seconds(10);
constexpr auto PollPeriod = std::chrono::milliseconds(5);
// A status that is neither an exit nor a signal.
constexpr int NotStarted = -1;

// A temporary file that the child writes one of its streams to.
class Capture {
public:
    Capture() : FFile(std::tmpfile()) {}
    Capture(const Capture &) = delete;
    Capture &operator=(const Capture &) = delete;
    ~Capture() {
        if (FFile)
            std::fclose(FFile);
    }
    int Descriptor() const { return FFile ? fileno(FFile) : -1; }
    std::string Text() const {
        std::string text;
        if (!FFile)
            return text;
        std::rewind(FFile);
        char buffer[256];
        while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, FFile))
            text.append(buffer, count);
        return text;
    }

private:
    std::FILE *FFile;
};

} // namespace

ProgramResult RunProgram(const std::string &path, const std::vector<std::string> &words) {
    std::vector<char *> argv{const_cast<char *>(path.c_str())};
    for (const std::string &word : words)
        argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    const Capture out;
    const Capture err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out.Descriptor(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.Descriptor(), STDERR_FILENO);
    pid_t process = -1;
    const int spawned =
        posix_spawn(&process, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return {NotStarted, {}, "cannot start " + path};
    ProgramResult result{NotStarted, {}, {}};
    const auto deadline = std::chrono::steady_clock::now() + ProgramTimeout;
    while (waitpid(process, &result.status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(process, SIGKILL);
            waitpid(process, &result.status, 0);
            break;
        }
        std::this_thread::sleep_for(PollPeriod);
    }
    result.out = out.Text();
    result.err = err.Text();
    return result;
}
