// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Starts a program as a user's session would, and waits for it to end:
// either to completion (RunProgram) or alongside the test (RunningProgram).
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct ProgramResult {
    // As waitpid reports it; not an exit when the program could not start.
    int status;
    std::string out;
    std::string err;
};

// A program running beside the test, with its standard output and error
// captured. A program still running when the object goes is killed.
class RunningProgram {
public:
    // Starts path with words as its arguments, in the test's environment; a
    // path without a slash is looked for in PATH.
    RunningProgram(const std::string &path, const std::vector<std::string> &words);
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;
    ~RunningProgram();

    bool Started() const { return FProcess > 0; }
    pid_t Process() const { return FProcess; }
    // True until the program has ended (checked without waiting).
    bool Running();
    // Waits up to limit for the end; the result once it has ended, else
    // nothing and the program goes on.
    std::optional<ProgramResult> WaitForEnd(std::chrono::milliseconds limit);
    // Kills the program when it still runs and collects its result.
    ProgramResult Kill();
    // Asks the program to end, as a session or a daemon does (SIGTERM).
    void Terminate();

private:
    ProgramResult Result() const;

    struct FileCloser {
        void operator()(std::FILE *file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> FOut;
    std::unique_ptr<std::FILE, FileCloser> FErr;
    pid_t FProcess = -1;
    std::optional<int> FStatus;
    std::string FFailure;
};

// Runs path with words as its arguments, in the test's environment. A
// program still running after a few seconds (or after limit) is killed,
// which shows as a signal in the status.
ProgramResult RunProgram(const std::string &path, const std::vector<std::string> &words);
ProgramResult RunProgram(const std::string &path, const std::vector<std::string> &words,
                         std::chrono::milliseconds limit);

// True while process pid exists and has not ended; one that has ended but
// is still waiting to be collected counts as ended.
bool ProcessAlive(pid_t pid);
