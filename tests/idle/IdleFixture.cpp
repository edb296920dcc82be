// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/idle/IdleFixture.h"

#include "tests/support/GuiApplication.h"
#include "tests/support/Poll.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>

namespace {

// The longest wait for the launcher or the login manager to reach a state; the polls that use it
// end as soon as their condition holds.
constexpr auto StatusLimit = std::chrono::seconds(20);
constexpr auto StatusPause = std::chrono::milliseconds(50);
constexpr int LoginCallTimeoutMs = 30000;
// No test reaches the machine's own system bus.
constexpr char NoSystemBus[] = "unix:path=/nonexistent/tumblewick-test-system-bus";

} // namespace

// Qt hands back the open connection when the name is already in use, so StartLoginManager and
// CallLoginManager share one connection per bus.
QDBusConnection IdleTest::SystemBus() {
    // Named by the address: each test's bus is a new one.
    const QString address = QString::fromStdString(FSystemBus.Address());
    return QDBusConnection::connectToBus(address, address);
}

// Order matters: the display and the session bus must run before their addresses are used, and the
// environment and stored settings must be in place before StartLauncher, because a child process
// takes its environment when it starts.
void IdleTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(TempHive::SetUp());
    ASSERT_NO_FATAL_FAILURE(FXvfb.Start());
    ASSERT_NO_FATAL_FAILURE(FDesk.Connect());
    ASSERT_NO_FATAL_FAILURE(FSessionBus.Start());
    setenv("DBUS_SESSION_BUS_ADDRESS", FSessionBus.Address().c_str(), 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", NoSystemBus, 1);
    setenv("TUMBLEWICK_DRIVE_C", DRIVE_C_FOLDER, 1);
    StoreDesktop("ScreenSaveActive", "1");
    StoreDesktop("ScreenSaveTimeOut", std::to_string(TestTimeOut));
    StoreDesktop("SCRNSAVE.EXE", "C:\\WINDOWS\\SYSTEM\\TUMBLEWICK.SCR");
    // A pause between the saver's steps keeps a busy machine responsive.
    StoreText(ConfigKey, "Speed", "0");
    EnsureGuiApplication();
}

// The launcher and the login manager end before the buses and the display they use. Resetting
// either pointer does nothing when the test never started that program.
void IdleTest::TearDown() {
    FLauncher.reset();
    FLoginManager.reset();
    FSystemBus.Stop();
    FSessionBus.Stop();
    FXvfb.Stop();
    TempHive::TearDown();
}

void IdleTest::StoreDesktop(const char *name, const std::string &text) {
    StoreText(DesktopKeyPath, name, text);
}

void IdleTest::StorePasswordProtected(bool on) {
    StoreDword(DesktopKeyPath, "ScreenSaveUsePassword", on ? 1 : 0);
}

// Returns once the launcher answers "--status", so a test can act on it at once. Settings needed
// from the start must be stored before this call.
void IdleTest::StartLauncher() {
    FLauncher = std::make_unique<RunningProgram>(IDLE_EXECUTABLE, std::vector<std::string>{});
    ASSERT_TRUE(FLauncher->Started());
    ASSERT_TRUE(PollUntil(
        [this] {
            // Each Status call runs a whole process, so the pause keeps the poll from starting one
            // after another without rest.
            std::this_thread::sleep_for(StatusPause);
            return !FLauncher->Running() || Status().has_value();
        },
        StatusLimit));
    // The poll also stops when the launcher has ended, which fails here with its error output
    // instead of using up the whole limit.
    ASSERT_TRUE(FLauncher->Running()) << FLauncher->Kill().err;
}

ProgramResult IdleTest::Idle(const std::vector<std::string> &words) {
    return RunProgram(IDLE_EXECUTABLE, words);
}

std::optional<std::string> IdleTest::Status() {
    const ProgramResult result = Idle({"--status"});
    if (!WIFEXITED(result.status) || WEXITSTATUS(result.status) != 0)
        return std::nullopt;
    return result.out;
}

// With present false this waits for a status that lacks the text; a status that cannot be had
// counts as neither, so an ended launcher does not pass for one without the text.
bool IdleTest::WaitForStatus(const std::string &text, bool present) {
    return PollUntil(
        [&] {
            const auto status = Status();
            return status && (status->find(text) != std::string::npos) == present;
        },
        StatusLimit);
}

std::vector<xcb_window_t> IdleTest::SaverWindows() {
    std::vector<xcb_window_t> savers;
    const auto screen = FDesk.Geometry(FDesk.Root());
    // Zero stands for no launcher. The check for a positive id below matters because ProcessOf
    // also gives 0, for a window without a process id.
    const pid_t launcher = FLauncher ? FLauncher->Process() : 0;
    for (const xcb_window_t window : FDesk.Children(FDesk.Root())) {
        const auto geometry = FDesk.Geometry(window);
        // The launcher's own cover beneath a protected saver is not one.
        if (launcher > 0 && ProcessOf(window) == launcher)
            continue;
        // The window must cover the whole root, and may reach past it: on a 1024 by 768 screen,
        // one at -1, -1 of 1026 by 770 counts (its right edge is 1025), while one at 0, 0 of 1024
        // by 700 does not.
        if (screen && geometry && FDesk.Viewable(window) && geometry->X <= 0 && geometry->Y <= 0 &&
            geometry->X + geometry->Width >= screen->Width &&
            geometry->Y + geometry->Height >= screen->Height)
            savers.push_back(window);
    }
    return savers;
}

// With notOf 0 any saver window will do; otherwise only one of another process, which tells a
// restarted saver from the killed one. If several match, the last listed is returned.
std::optional<xcb_window_t> IdleTest::WaitForSaver(pid_t notOf) {
    std::optional<xcb_window_t> found;
    PollUntil(
        [&] {
            for (const xcb_window_t window : SaverWindows()) {
                // A server gives a new client the ids of one that has gone;
                // a window whose owner cannot be read is one going away.
                const pid_t owner = notOf == 0 ? 0 : ProcessOf(window);
                if (notOf == 0 || (owner > 0 && owner != notOf))
                    found = window;
            }
            return found.has_value();
        },
        SaverLimit);
    return found;
}

bool IdleTest::WaitForNoSaver() {
    return PollUntil([this] { return SaverWindows().empty(); }, SaverLimit);
}

// Success takes the whole period, while a saver that shows ends the wait early with false.
bool IdleTest::NoSaverFor(std::chrono::milliseconds period) {
    // Polling until the period is over: true only if a saver came.
    return !PollUntil([this] { return !SaverWindows().empty(); }, period);
}

pid_t IdleTest::ProcessOf(xcb_window_t window) {
    return static_cast<pid_t>(FDesk.Cardinal(window, "_NET_WM_PID").value_or(0));
}

// Call this before StartLauncher: the launcher inherits the system bus address set here, in place
// of the unreachable one from SetUp.
void IdleTest::StartLoginManager() {
    ASSERT_NO_FATAL_FAILURE(FSystemBus.Start());
    setenv("DBUS_SYSTEM_BUS_ADDRESS", FSystemBus.Address().c_str(), 1);
    FLoginManager = std::make_unique<RunningProgram>(
        TEST_LOGIN_MANAGER, std::vector<std::string>{FSystemBus.Address()});
    ASSERT_TRUE(FLoginManager->Started());
    QDBusConnection bus = SystemBus();
    ASSERT_TRUE(bus.isConnected());
    // A started process may not have claimed its bus name yet, so wait for the name before
    // anything calls it.
    ASSERT_TRUE(PollUntil(
        [&] {
            return !FLoginManager->Running() ||
                   bus.interface()->isServiceRegistered("org.freedesktop.login1").value();
        },
        StatusLimit));
    ASSERT_TRUE(FLoginManager->Running()) << FLoginManager->Kill().err;
}

// Empty means the call failed, which is also recorded as a test failure; a reply without arguments
// gives false.
std::optional<bool> IdleTest::CallLoginManager(const char *method) {
    QDBusConnection bus = SystemBus();
    const QDBusMessage reply = bus.call(
        QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/tumblewick/TestLoginManager",
                                       "org.tumblewick.TestLoginManager", method),
        QDBus::Block, LoginCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        ADD_FAILURE() << method << ": " << reply.errorMessage().toStdString();
        return std::nullopt;
    }
    return reply.arguments().isEmpty() ? false : reply.arguments().first().toBool();
}
