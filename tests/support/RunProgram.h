#pragma once

// Starts a program as a user's session would and waits for it to end.
#include <string>
#include <vector>

struct ProgramResult {
    // As waitpid reports it; not an exit when the program could not start.
    int status;
    std::string out;
    std::string err;
};

// Runs path with words as its arguments, in the test's environment. A
// program still running after a few seconds is killed, which shows as a
// signal in the status.
ProgramResult RunProgram(const std::string &path, const std::vector<std::string> &words);
