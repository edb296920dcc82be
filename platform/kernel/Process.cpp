// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/kernel/Process.h"

#include "platform/kernel/Files.h"
#include "platform/kernel/KernelObjects.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The C library's header declares these without C linkage.
extern "C" {
#include <sys/pidfd.h>
}

namespace {

// Exit code of a child whose program could not be started.
constexpr int ExecFailed = 127;
// A process ended by a signal reports 128 plus the signal's number, as the
// shell does.
constexpr DWORD SignalExitBase = 128;

// Processes whose handles were closed while they ran; their ends are
// collected at later calls. Only the creating thread touches it.
std::vector<pid_t> &UncollectedProcesses() {
    static auto *const processes = new std::vector<pid_t>;
    return *processes;
}

void CollectClosedProcesses() {
    std::vector<pid_t> &processes = UncollectedProcesses();
    std::erase_if(processes, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// The words of a command line: runs of characters 1 to 32 separate them,
// a quoted stretch belongs to its word, and the quotes are dropped.
std::vector<std::string> SplitCommandLine(const char *commandLine) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (const char *c = commandLine; c && *c; ++c) {
        const auto code = static_cast<unsigned char>(*c);
        if (*c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (code <= ' ' && !quoted) {
            if (inWord && !word.empty())
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += *c;
            inWord = true;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// The native path of program: drive C paths mapped, a bare name searched
// along PATH; empty when there is no such executable file.
std::string FindProgram(const std::string &program) {
    const std::string mapped = MapFileName(program);
    if (mapped.find('/') != std::string::npos)
        return access(mapped.c_str(), X_OK) == 0 ? mapped : std::string();
    const char *path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + mapped;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return std::string();
}

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void RunChild(pid_t creator, bool tied, const std::string &program,
                           const std::vector<char *> &arguments, int failurePipe) {
    // A group of its own, so that ending the child ends what it starts; and
    // a tied child dies with its creator, even if that was already gone.
    setpgid(0, 0);
    if (tied) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != creator)
            _exit(ExecFailed);
    }
    // None of the creator's descriptors (its X connection, the hive) pass on.
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    execv(program.c_str(), arguments.data());
    const int error = errno;
    [[maybe_unused]] const ssize_t written = write(failurePipe, &error, sizeof error);
    _exit(ExecFailed);
}

// Starts program with arguments, tied to this process or not; the child's
// pid, or -1 when it could not be started (the child is then collected
// already).
pid_t StartChild(const std::string &program, std::vector<std::string> words, bool tied) {
    words[0] = program;
    std::vector<char *> arguments;
    for (std::string &word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);

    int failure[2];
    if (pipe2(failure, O_CLOEXEC) != 0)
        return -1;
    const pid_t creator = getpid();
    const pid_t pid = fork();
    if (pid == 0)
        RunChild(creator, tied, program, arguments, failure[1]);
    // Also here, so that the group exists whichever side runs first.
    if (pid > 0)
        setpgid(pid, pid);
    close(failure[1]);
    int error = 0;
    ssize_t got = -1;
    if (pid > 0) {
        // The pipe closes on a successful exec; an error number means none.
        do
            got = read(failure[0], &error, sizeof error);
        while (got < 0 && errno == EINTR);
    }
    close(failure[0]);
    if (pid > 0 && got > 0) {
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

DWORD ExitCodeOf(int status) {
    if (WIFSIGNALED(status))
        return SignalExitBase + static_cast<DWORD>(WTERMSIG(status));
    return static_cast<DWORD>(WEXITSTATUS(status));
}

// Collects the end of process when it has ended; true once it has.
bool Collect(ProcessObject &process) {
    if (process.ExitCode)
        return true;
    int status = 0;
    pid_t got = 0;
    do
        got = waitpid(process.Pid, &status, WNOHANG);
    while (got < 0 && errno == EINTR);
    if (got == 0)
        return false;
    process.ExitCode = process.TerminatedWith ? *process.TerminatedWith
                       : got > 0              ? ExitCodeOf(status)
                                              : ExecFailed;
    return true;
}

} // namespace

ProcessObject::~ProcessObject() {
    close(EndDescriptor);
    if (!ExitCode)
        UncollectedProcesses().push_back(Pid);
}

BOOL CreateProcessA(const char *applicationName, char *commandLine, const void *, const void *,
                    BOOL, DWORD creationFlags, const void *, const char *, const STARTUPINFOA *,
                    PROCESS_INFORMATION *processInformation) {
    CollectClosedProcesses();
    std::vector<std::string> words = SplitCommandLine(commandLine);
    if (words.empty() && applicationName == nullptr)
        return FALSE;
    if (words.empty())
        words.emplace_back();
    const std::string program = FindProgram(applicationName ? applicationName : words[0]);
    if (program.empty())
        return FALSE;
    const bool tied = (creationFlags & CREATE_BREAKAWAY_FROM_JOB) == 0;
    const pid_t pid = StartChild(program, std::move(words), tied);
    if (pid < 0)
        return FALSE;
    const int endDescriptor = pidfd_open(pid, 0);
    if (endDescriptor < 0) {
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return FALSE;
    }
    fcntl(endDescriptor, F_SETFD, FD_CLOEXEC);
    auto *process = new ProcessObject(pid, endDescriptor);
    if (processInformation) {
        processInformation->hProcess = process;
        processInformation->dwProcessId = static_cast<DWORD>(pid);
    }
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    auto *process = LiveObjectOf<ProcessObject>(handle);
    if (!process)
        return WAIT_FAILED;
    if (Collect(*process))
        return WAIT_OBJECT_0;
    pollfd end{process->EndDescriptor, POLLIN, 0};
    const int timeout = milliseconds == INFINITE ? -1 : static_cast<int>(milliseconds);
    int ready = 0;
    do
        ready = poll(&end, 1, timeout);
    while (ready < 0 && errno == EINTR);
    if (ready < 0)
        return WAIT_FAILED;
    return Collect(*process) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL GetExitCodeProcess(HANDLE handle, DWORD *exitCode) {
    auto *process = LiveObjectOf<ProcessObject>(handle);
    if (!process || !exitCode)
        return FALSE;
    *exitCode = Collect(*process) ? *process->ExitCode : STILL_ACTIVE;
    return TRUE;
}

BOOL TerminateProcess(HANDLE handle, UINT exitCode) {
    auto *process = LiveObjectOf<ProcessObject>(handle);
    if (!process || Collect(*process))
        return FALSE;
    if (!process->TerminatedWith)
        process->TerminatedWith = exitCode;
    // The pidfd reaches the child even if it left its group; the group
    // reaches what it started. Until its end is collected, the child's pid
    // and group cannot name another process.
    pidfd_send_signal(process->EndDescriptor, SIGKILL, nullptr, 0);
    kill(-process->Pid, SIGKILL);
    return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
    KernelObject *object = LiveObject(handle);
    if (!object)
        return FALSE;
    if (auto *process = dynamic_cast<ProcessObject *>(object))
        Collect(*process);
    delete object;
    CollectClosedProcesses();
    return TRUE;
}
