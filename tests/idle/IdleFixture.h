// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// What the launcher's integration tests share: their own X server, a
// private session bus, a temporary hive that chooses our saver with a wait
// of a few seconds, the tests' client of the server, and the real launcher
// started beside the test as a session starts it.
#include "tests/support/PrivateBus.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempHive.h"
#include "tests/support/TestDesk.h"
#include "tests/support/Xvfb.h"

#include <QDBusConnection>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr char DesktopKeyPath[] = "Control Panel\\desktop";
// The wait stored in the hive, in seconds.
inline constexpr int TestTimeOut = 2;
// Generous: the machine may be running many such tests at once.
inline constexpr std::chrono::seconds SaverLimit{20};
// Long enough for the launcher to have started a saver if it were going to:
// more than twice the wait.
inline constexpr std::chrono::milliseconds HoldOffPeriod{TestTimeOut * 2000 + 1500};

class IdleTest : public TempHive {
protected:
    void SetUp() override;
    void TearDown() override;

    void StoreDesktop(const char *name, const std::string &text);
    void StorePasswordProtected(bool on);

    // Starts the launcher and waits until it answers --status.
    void StartLauncher();
    // Runs tumblewick-idle with words to its end.
    ProgramResult Idle(const std::vector<std::string> &words);
    // Its standard output, when it exited with 0; else nothing.
    std::optional<std::string> Status();
    // Waits until the status does (present) or does not contain text.
    bool WaitForStatus(const std::string &text, bool present);

    // The viewable top-level windows that cover the whole screen: savers,
    // not the launcher's cover.
    std::vector<xcb_window_t> SaverWindows();
    // Waits for a saver window (of another process than notOf); nothing
    // when none came.
    std::optional<xcb_window_t> WaitForSaver(pid_t notOf = 0);
    bool WaitForNoSaver();
    // True when no saver window appears during the whole period.
    bool NoSaverFor(std::chrono::milliseconds period);
    // The process that says it owns window (_NET_WM_PID); 0 when none does.
    pid_t ProcessOf(xcb_window_t window);

    // Starts a private system bus with the tests' login manager on it, for
    // the launcher started after this.
    void StartLoginManager();
    // Calls a method of the tests' login manager; the reply's first argument.
    std::optional<bool> CallLoginManager(const char *method);
    // The tests' connection to the private system bus.
    QDBusConnection SystemBus();

    Xvfb FXvfb;
    TestDesk FDesk;
    PrivateBus FSessionBus;
    PrivateBus FSystemBus;
    std::unique_ptr<RunningProgram> FLauncher;
    std::unique_ptr<RunningProgram> FLoginManager;
};
