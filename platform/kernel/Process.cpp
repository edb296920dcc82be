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

// What the creator learns from a start: the started program's pid, and
// whether its exec failed.
struct Started {
    pid_t Child = -1;
    pid_t Program = -1;
};

// How a started program is set up: tied to its creator or not, and with a
// console (the creator's standard descriptors) or without.
struct StartFlags {
    bool Tied = true;
    bool Detached = false;
};

// Gives the process /dev/null as its standard input, output and error.
// Safe between fork and exec.
void DetachFromConsole() {
    const int nothing = open("/dev/null", O_RDWR);
    if (nothing < 0)
        return;
    for (int standard = 0; standard <= 2; ++standard)
        dup2(nothing, standard);
    if (nothing > 2)
        close(nothing);
}

// In the program's process, between fork and exec: only calls that are
// safe there. It tells the creator its pid, and the error when exec fails.
[[noreturn]] void RunProgram(const std::string &program, const std::vector<char *> &arguments,
                             int reportPipe, bool detached) {
    const pid_t self = getpid();
    [[maybe_unused]] ssize_t written = write(reportPipe, &self, sizeof self);
    if (detached)
        DetachFromConsole();
    // None of the creator's descriptors (its X connection, the hive) pass on.
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    execv(program.c_str(), arguments.data());
    const int error = errno;
    written = write(reportPipe, &error, sizeof error);
    _exit(ExecFailed);
}

// The signal that asks a guard to end its run: sent by the system when the
// creating thread ends, and by TerminateProcess.
constexpr int EndRunSignal = SIGUSR1;

volatile sig_atomic_t EndRequested = 0;

void RequestEnd(int) {
    EndRequested = 1;
}

void Ignore(int) {}

void SetHandler(int signal, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigaction(signal, &action, nullptr);
}

// The guard of a run tied to its creator: a forked copy of the creator that
// starts the program as the leader of a process group of its own, ends its
// whole group when asked (the creator's thread ended, however it ended, or
// TerminateProcess), and ends as the program ends, with its exit code or by
// the same signal. So everything the program starts that stays in its group,
// such as the real program behind a wrapper script, ends with the run. The
// guard alone collects the program, so the group it ends is never another's.
// It makes only calls that are safe after a fork and keeps no descriptor.
[[noreturn]] void GuardRun(pid_t creator, const std::string &program,
                           const std::vector<char *> &arguments, int reportPipe, bool detached) {
    // The signals are taken only inside sigsuspend below.
    sigset_t taken;
    sigemptyset(&taken);
    sigaddset(&taken, EndRunSignal);
    sigaddset(&taken, SIGCHLD);
    sigprocmask(SIG_SETMASK, &taken, nullptr);
    SetHandler(EndRunSignal, RequestEnd);
    SetHandler(SIGCHLD, Ignore);
    prctl(PR_SET_PDEATHSIG, EndRunSignal);
    if (getppid() != creator)
        _exit(ExecFailed);
    // A guard that dies of its program's signal leaves no core of its own.
    prctl(PR_SET_DUMPABLE, 0);
    if (dup2(reportPipe, 3) != 3)
        _exit(ExecFailed);
    close_range(4, ~0U, 0);
    const pid_t pid = fork();
    if (pid == 0) {
        SetHandler(EndRunSignal, SIG_DFL);
        SetHandler(SIGCHLD, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        setpgid(0, 0);
        RunProgram(program, arguments, 3, detached);
    }
    close(3);
    if (pid < 0)
        _exit(ExecFailed);
    setpgid(pid, pid);
    sigset_t waiting;
    sigemptyset(&waiting);
    bool ended = false;
    int status = 0;
    for (;;) {
        if (EndRequested && !ended) {
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            ended = true;
        }
        const pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid)
            break;
        if (got < 0 && errno != EINTR)
            _exit(ExecFailed);
        if (got == 0)
            sigsuspend(&waiting);
    }
    if (!WIFSIGNALED(status))
        _exit(WEXITSTATUS(status));
    SetHandler(WTERMSIG(status), SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    kill(getpid(), WTERMSIG(status));
    _exit(ExecFailed);
}

// Reads exactly size bytes, or fewer at the pipe's end.
ssize_t ReadFully(int descriptor, void *data, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t part = read(descriptor, static_cast<char *>(data) + got, size - got);
        if (part < 0 && errno == EINTR)
            continue;
        if (part <= 0)
            break;
        got += static_cast<std::size_t>(part);
    }
    return static_cast<ssize_t>(got);
}

// Starts program with arguments, tied to this process or not: a tied one
// under a guard (GuardRun), one that breaks away as the group's leader
// itself. Child -1 when it could not be started (the child is then
// collected already).
Started StartChild(const std::string &program, std::vector<std::string> words, StartFlags flags) {
    words[0] = program;
    std::vector<char *> arguments;
    for (std::string &word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return {};
    const pid_t creator = getpid();
    const pid_t child = fork();
    if (child == 0) {
        // A group of its own, so that ending the run ends what it starts.
        setpgid(0, 0);
        if (flags.Tied)
            GuardRun(creator, program, arguments, report[1], flags.Detached);
        RunProgram(program, arguments, report[1], flags.Detached);
    }
    // Also here, so that the group exists whichever side runs first.
    if (child > 0)
        setpgid(child, child);
    close(report[1]);
    Started started;
    int error = 0;
    ssize_t got = -1;
    if (child > 0 &&
        ReadFully(report[0], &started.Program, sizeof started.Program) == sizeof started.Program)
        // The pipe closes on a successful exec; an error number means none.
        got = ReadFully(report[0], &error, sizeof error);
    close(report[0]);
    if (child > 0 && got != 0) {
        waitpid(child, nullptr, 0);
        return {};
    }
    started.Child = child;
    return started;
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
    const StartFlags flags{(creationFlags & CREATE_BREAKAWAY_FROM_JOB) == 0,
                           (creationFlags & DETACHED_PROCESS) != 0};
    const Started started = StartChild(program, std::move(words), flags);
    const pid_t pid = started.Child;
    if (pid < 0)
        return FALSE;
    const int endDescriptor = pidfd_open(pid, 0);
    if (endDescriptor < 0) {
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return FALSE;
    }
    fcntl(endDescriptor, F_SETFD, FD_CLOEXEC);
    auto *process = new ProcessObject(pid, endDescriptor, flags.Tied);
    if (processInformation) {
        processInformation->hProcess = process;
        processInformation->dwProcessId = static_cast<DWORD>(started.Program);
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
    if (process->Guarded) {
        // The guard ends the program and its group, then ends itself.
        pidfd_send_signal(process->EndDescriptor, EndRunSignal, nullptr, 0);
        return TRUE;
    }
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
