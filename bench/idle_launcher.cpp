// SPDX-License-Identifier: GPL-2.0-or-later
// The idle launcher on a real X server of its own, with a private session
// bus: what a minute of waiting costs it (CPU time and wake-ups, counted as
// the context switches of all its threads), its resident memory, and the
// time from the server's idle notice to the saver's first frame on the
// screen. Prints each figure with what it measured; not a test.
#include "desk/DesktopSettings.h"
#include "tests/support/Poll.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestDesk.h"
#include "tests/support/Xvfb.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/screensaver.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Must stay well below the 600 s timeout that MeasureWaiting stores, or the saver would start
// inside the measured minute.
constexpr auto WaitMeasured = 60s;
constexpr auto Settle = 2s;
constexpr auto Limit = 20s;
constexpr int FrameRuns = 7;
constexpr std::uint32_t Desktop = 0xFF00FF;
constexpr std::int32_t ScreenW = 1024;
constexpr std::int32_t ScreenH = 768;
// Fields 14 and 15 of /proc/PID/stat, counted from the first after the
// command's closing parenthesis (field 3).
constexpr int UserTimeField = 14 - 3;
// Splitting the rest of the line puts field 3 at index 0, so fields 14 and 15 are found at indexes
// 11 and 12.
constexpr int SystemTimeField = 15 - 3;

// Totals since the process started; a figure for a period is the difference of two of these.
struct Cost {
    double CpuMs = 0;
    long long Switches = 0;
};

std::string FileText(const std::filesystem::path &path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Takes the first match of the name and its colon. "voluntary_ctxt_switches:" is also the tail of
// the nonvoluntary line, but the kernel writes the voluntary one first. atoll skips the tab and
// stops before a unit such as kB; a missing name counts as 0.
long long StatusNumber(const std::string &status, const std::string &name) {
    const auto at = status.find(name + ":");
    return at == std::string::npos ? 0 : std::atoll(status.c_str() + at + name.size() + 1);
}

// CPU time and context switches of every thread of process so far.
Cost CostOf(pid_t process) {
    Cost cost;
    const std::filesystem::path tasks = "/proc/" + std::to_string(process) + "/task";
    for (const auto &task : std::filesystem::directory_iterator(tasks)) {
        const std::string status = FileText(task.path() / "status");
        cost.Switches += StatusNumber(status, "voluntary_ctxt_switches") +
                         StatusNumber(status, "nonvoluntary_ctxt_switches");
        const std::string stat = FileText(task.path() / "stat");
        // The command name may itself hold spaces and parentheses, so the split starts after the
        // last ')' and the space that follows it.
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
        const double ticks = std::stod(words[UserTimeField]) + std::stod(words[SystemTimeField]);
        // The kernel counts in clock ticks: at 100 ticks per second, 7 ticks become 70 ms, and
        // nothing finer than 10 ms shows.
        cost.CpuMs += ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    return cost;
}

// Starts a second, short-lived process per call; only a normal exit with code 0 counts as an
// answer, not death by a signal.
bool Answers() {
    const ProgramResult status = RunProgram(IDLE_EXECUTABLE, {"--status"});
    return WIFEXITED(status.status) && WEXITSTATUS(status.status) == 0;
}

void StoreSettings(std::int32_t timeOut) {
    DesktopSettings settings;
    settings.ScreenSaveTimeOut = timeOut;
    settings.ScreenSaver = "C:\\WINDOWS\\SYSTEM\\TUMBLEWICK.SCR";
    WriteDesktopSettings(settings);
}

void MeasureWaiting() {
    StoreSettings(600);
    RunningProgram launcher(IDLE_EXECUTABLE, {});
    if (!PollUntil(Answers, Limit)) {
        std::printf("the launcher did not come up\n");
        return;
    }
    // Keeps the work of starting up, and of answering the status calls, out of the first sample.
    std::this_thread::sleep_for(Settle);
    const Cost before = CostOf(launcher.Process());
    std::this_thread::sleep_for(WaitMeasured);
    const Cost after = CostOf(launcher.Process());
    const std::string status = FileText("/proc/" + std::to_string(launcher.Process()) + "/status");
    std::printf("waiting %lld s without input (wait 600 s): CPU time %.0f ms, "
                "wake-ups (context switches of all threads) %lld\n",
                static_cast<long long>(WaitMeasured.count()), after.CpuMs - before.CpuMs,
                after.Switches - before.Switches);
    std::printf("resident memory while waiting: %lld kB (VmRSS), of it %lld kB shared "
                "libraries and files (RssFile)\n",
                StatusNumber(status, "VmRSS"), StatusNumber(status, "RssFile"));
}

// True when some pixel of the screen no longer shows the desktop's colour.
bool ScreenChanged(TestDesk &desk) {
    // One differing pixel is enough, so everything else on the screen has to be painted in Desktop
    // beforehand.
    const ScreenPixels screen = desk.Grab(0, 0, ScreenW, ScreenH);
    return std::any_of(screen.Pixels.begin(), screen.Pixels.end(),
                       [](std::uint32_t pixel) { return pixel != Desktop; });
}

// Times each run from the server's notice to the first changed pixel, then sends a key and waits
// for the plain desktop again. The launcher is started once and serves all the runs.
void MeasureFirstFrames(bool foreignInFront) {
    StoreSettings(1);
    TestDesk desk;
    desk.Connect();
    desk.Paint(desk.Root(), Desktop);
    if (foreignInFront) {
        const xcb_window_t foreign = desk.CreateWindow(desk.Root(), 10, 10, 50, 50);
        // In the desktop's colour, so that the window itself is not taken for a saver frame.
        desk.Paint(foreign, Desktop);
        desk.Focus(foreign);
    }
    // A connection of its own, so that the blocking wait for notices takes no events from the
    // desk's connection.
    xcb_connection_t *notices = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = desk.Root();
    xcb_screensaver_select_input(notices, root, XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
    // Sends the selection out of the client's buffer; it is made before the launcher starts, so
    // that the first notice is not missed.
    xcb_flush(notices);
    // The server assigns extension event codes at run time, so the type is an offset from the
    // extension's first event.
    const std::uint8_t noticeType = static_cast<std::uint8_t>(
        xcb_get_extension_data(notices, &xcb_screensaver_id)->first_event + XCB_SCREENSAVER_NOTIFY);
    RunningProgram launcher(IDLE_EXECUTABLE, {});
    std::vector<double> milliseconds;
    for (int run = 0; run < FrameRuns; ++run) {
        // The server's notice that its saver turns on.
        Clock::time_point notice;
        for (;;) {
            // Blocks without a time limit; null means that the connection has failed.
            xcb_generic_event_t *event = xcb_wait_for_event(notices);
            if (!event)
                return;
            // The state is read only once the type has matched. The mask drops the top bit, which
            // marks events sent by another client.
            const auto *saver = reinterpret_cast<xcb_screensaver_notify_event_t *>(event);
            const bool on = (event->response_type & 0x7F) == noticeType &&
                            saver->state == XCB_SCREENSAVER_STATE_ON;
            std::free(event);
            if (on) {
                notice = Clock::now();
                break;
            }
        }
        if (!PollUntil([&] { return ScreenChanged(desk); }, Limit)) {
            std::printf("no saver frame came\n");
            return;
        }
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - notice).count());
        desk.TapKey('a');
        // The next run needs an unchanged screen, or its first grab would pass for a new frame at
        // once.
        PollUntil([&] { return !ScreenChanged(desk); }, Limit);
    }
    xcb_disconnect(notices);
    std::sort(milliseconds.begin(), milliseconds.end());
    // With 7 sorted runs the median is index 3, the fourth value.
    std::printf("server's idle notice to the saver's first frame on the screen%s, median of %d "
                "runs: %.0f ms (fastest %.0f, slowest %.0f; screen grabbed every ~10 ms)\n",
                foreignInFront ? ", a foreign window in front (asked, never answers)"
                               : ", no window in front",
                FrameRuns, milliseconds[milliseconds.size() / 2], milliseconds.front(),
                milliseconds.back());
}

} // namespace

int main() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tumblewick-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The variables are set before any child process starts, because children inherit the
    // environment as it is at that moment.
    setenv("TUMBLEWICK_REGISTRY", (folder / "hive.sqlite3").c_str(), 1);
    setenv("TUMBLEWICK_DRIVE_C", DRIVE_C_FOLDER, 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // A path where no bus listens, which keeps the programs started here off the machine's own
    // system bus.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/tumblewick-bench-system-bus", 1);
    if (!std::getenv("XDG_RUNTIME_DIR"))
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    Xvfb server;
    server.Start();
    PrivateBus bus;
    bus.Start();
    if (server.Display().empty() || bus.Address().empty())
        return 1;
    // The address is known only once the bus runs, and the launcher has to inherit it.
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), 1);
    MeasureWaiting();
    MeasureFirstFrames(false);
    MeasureFirstFrames(true);
    bus.Stop();
    server.Stop();
    std::filesystem::remove_all(folder);
    return 0;
}
