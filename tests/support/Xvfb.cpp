// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/Xvfb.h"

#include "tests/support/Poll.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

// One deadline made from this covers both waits in Start: if the display number takes 15 seconds
// to arrive, 5 remain for the first connection.
constexpr auto StartTimeout = std::chrono::seconds(20);
constexpr auto StopTimeout = std::chrono::seconds(5);
constexpr auto RetryPause = std::chrono::milliseconds(20);

std::string ReadLog(const std::string &path) {
    std::ifstream log(path);
    std::ostringstream text;
    text << log.rdbuf();
    return text.str();
}

// xcb_connect returns a connection object even when it fails, so the error has to be asked for,
// and the object is released either way.
bool AcceptsConnections(const std::string &display) {
    xcb_connection_t *connection = xcb_connect(display.c_str(), nullptr);
    const bool connected = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return connected;
}

} // namespace

void Xvfb::Start(const std::string &screen) {
    ASSERT_EQ(FProcess, -1) << "Xvfb already started";
    const char *previous = std::getenv("DISPLAY");
    // Copied, because the setenv below may invalidate the pointer getenv returned; nullopt keeps
    // "unset" apart from "set but empty".
    FPreviousDisplay = previous ? std::optional<std::string>(previous) : std::nullopt;
    FLogFile = (std::filesystem::temp_directory_path() / "tumblewick-xvfb-XXXXXX").string();
    // mkstemp replaces the X's in place, so FLogFile then holds the real name that ReadLog and
    // Stop use.
    const int logFd = mkstemp(FLogFile.data());
    ASSERT_GE(logFd, 0);
    int displayPipe[2];
    ASSERT_EQ(pipe2(displayPipe, O_CLOEXEC), 0);

    const std::string displayFd = std::to_string(displayPipe[1]);
    std::vector<const char *> argv{"Xvfb", "-displayfd",   displayFd.c_str(), "-noreset", "-screen",
                                   "0",    screen.c_str(), "-nolisten",       "tcp",      nullptr};
    FProcess = fork();
    if (FProcess == 0) {
        // Only the pipe's write end and the log survive the exec.
        fcntl(displayPipe[1], F_SETFD, 0);
        dup2(logFd, STDOUT_FILENO);
        dup2(logFd, STDERR_FILENO);
        execvp(argv[0], const_cast<char *const *>(argv.data()));
        // Reached only when the exec fails; _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    close(logFd);
    // While the parent held this end open, the pipe could not reach end of file after a child that
    // died early.
    close(displayPipe[1]);
    ASSERT_GT(FProcess, 0) << "fork failed";

    const auto deadline = Clock::now() + StartTimeout;
    // Xvfb writes the display number to its -displayfd once it listens.
    const std::string number = ReadLineBefore(displayPipe[0], deadline);
    close(displayPipe[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start:\n" << ReadLog(FLogFile);
    FDisplay = ":" + number;
    while (!AcceptsConnections(FDisplay)) {
        ASSERT_LT(Clock::now(), deadline) << "Xvfb accepts no connections:\n" << ReadLog(FLogFile);
        std::this_thread::sleep_for(RetryPause);
    }
    setenv("DISPLAY", FDisplay.c_str(), 1);
}

void Xvfb::Stop() {
    // The test matters: kill with -1 would signal every process the user may signal.
    if (FProcess > 0) {
        // SIGTERM lets the server remove its socket and lock file; a server
        // that does not end in time is killed.
        kill(FProcess, SIGTERM);
        const auto deadline = Clock::now() + StopTimeout;
        // 0 means still running; the process id (now reaped) or -1 ends the loop.
        while (waitpid(FProcess, nullptr, WNOHANG) == 0) {
            if (Clock::now() >= deadline) {
                kill(FProcess, SIGKILL);
                waitpid(FProcess, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(RetryPause);
        }
        FProcess = -1;
    }
    // Set only once a display number was read, so a start that failed earlier leaves DISPLAY
    // alone.
    if (!FDisplay.empty()) {
        if (FPreviousDisplay)
            setenv("DISPLAY", FPreviousDisplay->c_str(), 1);
        else
            unsetenv("DISPLAY");
        FDisplay.clear();
    }
    if (!FLogFile.empty()) {
        std::filesystem::remove(FLogFile);
        FLogFile.clear();
    }
}
