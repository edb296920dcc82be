// The saver on a real X server of its own at 1920 x 1080: how many steps the
// animation makes per second at Speed 10 on a full-screen window, the CPU
// time that costs this process and the server, and how long the real
// program takes to end after a key press. Prints each figure with what it
// measured; not a test.
#include "platform/drawing/Gdi.h"
#include "platform/windows/Window.h"
#include "saver/savBase.h"
#include "tests/support/Poll.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestDesk.h"
#include "tests/support/Xvfb.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr char Screen[] = "1920x1080x24";
constexpr int ScreenW = 1920;
constexpr int ScreenH = 1080;
constexpr DWORD PopupStyle = WS_POPUP | WS_VISIBLE;
constexpr UINT MeasuredMs = 5000;
constexpr auto WarmUp = 500ms;
constexpr int EndRuns = 9;
constexpr auto WindowLimit = 20s;
constexpr char SaverCaption[] = "Full Screen - Screen Saver Window ";
// Fields 14 and 15 of /proc/PID/stat, counted from the first after the
// command's closing parenthesis (field 3).
constexpr int UserTimeField = 14 - 3;
constexpr int SystemTimeField = 15 - 3;

// The animation as the saver runs it, counting its steps.
class CountingSaver : public TSaverThread {
public:
    // Starts it on canvas over area; it frees itself once stopped and finished.
    static CountingSaver *Create(TCanvas *canvas, const TRect &area) {
        std::unique_ptr<CountingSaver> saver(new CountingSaver(canvas, area));
        CountingSaver *reference = saver.get();
        Launch(std::move(saver));
        return reference;
    }

    // Counted and read on the UI thread, where the steps run.
    static inline std::int64_t Steps = 0;
    // Set on the pacing thread once its loop has ended.
    static inline std::atomic<bool> Finished{false};

protected:
    using TSaverThread::TSaverThread;
    void AStep() override {
        TSaverThread::AStep();
        ++Steps;
    }
    void Finish() override { Finished.store(true); }
};

LRESULT PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Serves the UI thread's messages, and with them the animation's steps,
// until period has passed.
void ServeFor(UINT periodMs) {
    const UINT_PTR timer =
        SetTimer(0, 0, periodMs, [](HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); });
    MSG msg;
    while (GetMessageA(&msg, 0, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    KillTimer(0, timer);
}

double CpuSeconds(const timeval &user, const timeval &system) {
    return static_cast<double>(user.tv_sec + system.tv_sec) +
           static_cast<double>(user.tv_usec + system.tv_usec) / 1e6;
}

double OwnCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return CpuSeconds(usage.ru_utime, usage.ru_stime);
}

double ProcessCpuSeconds(pid_t process) {
    std::ifstream file("/proc/" + std::to_string(process) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    const std::vector<std::string> values{std::istream_iterator<std::string>(fields),
                                          std::istream_iterator<std::string>()};
    if (values.size() <= SystemTimeField)
        return 0;
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (std::stod(values[UserTimeField]) + std::stod(values[SystemTimeField])) / ticks;
}

// (a) and (b): the animation on a full-screen topmost window of this process.
void MeasureSteps(pid_t server) {
    WNDCLASSA windowClass;
    windowClass.lpfnWndProc = &PlainProcedure;
    windowClass.lpszClassName = "BenchSaver";
    RegisterClassA(&windowClass);
    const HWND window = CreateWindowExA(WS_EX_TOPMOST, "BenchSaver", "bench", PopupStyle, 0, 0,
                                        ScreenW, ScreenH, 0, nullptr, nullptr, nullptr);
    if (window == 0) {
        std::printf("cannot create the full-screen window\n");
        return;
    }
    const HDC dc = GetDC(window);
    TCanvas canvas;
    canvas.SetHandle(dc);
    CountingSaver *saver = CountingSaver::Create(&canvas, Rect(0, 0, ScreenW, ScreenH));
    ServeFor(static_cast<UINT>(std::chrono::milliseconds(WarmUp).count()));

    const std::int64_t stepsBefore = CountingSaver::Steps;
    const double ownBefore = OwnCpuSeconds();
    const double serverBefore = ProcessCpuSeconds(server);
    const auto start = Clock::now();
    ServeFor(MeasuredMs);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double steps = static_cast<double>(CountingSaver::Steps - stepsBefore);
    const double own = OwnCpuSeconds() - ownBefore;
    const double serverCpu = ProcessCpuSeconds(server) - serverBefore;

    std::printf("animation steps per second, Speed 10, %d x %d topmost window, %.1f s: %.0f\n",
                ScreenW, ScreenH, seconds, steps / seconds);
    std::printf("CPU time of the saver process over that period: %.2f s (%.0f %% of one core)\n",
                own, 100 * own / seconds);
    std::printf("CPU time of the X server over that period: %.2f s (%.0f %% of one core)\n",
                serverCpu, 100 * serverCpu / seconds);

    saver->RequestStop();
    // The pacing thread may be waiting for a step to be served; serve until it ends.
    while (!CountingSaver::Finished.load())
        ServeFor(10);
    canvas.SetHandle(nullptr);
    ReleaseDC(window, dc);
    DestroyWindow(window);
}

// (c): the real program, from a key press through XTest to its end.
void MeasureEnds(const std::filesystem::path &program) {
    TestDesk desk;
    desk.Connect();
    std::vector<double> milliseconds;
    for (int run = 0; run < EndRuns; ++run) {
        RunningProgram saver(program.string(), {"/s"});
        xcb_window_t window = XCB_WINDOW_NONE;
        const bool ready = PollUntil(
            [&] {
                window = desk.FindTopLevel(SaverCaption).value_or(XCB_WINDOW_NONE);
                return window != XCB_WINDOW_NONE && desk.TopmostTopLevel() == window &&
                       desk.FocusWindow() == window;
            },
            WindowLimit);
        if (!ready) {
            std::printf("the saver did not come up\n");
            return;
        }
        const auto pressed = Clock::now();
        desk.TapKey('a');
        if (!saver.WaitForEnd(WindowLimit)) {
            std::printf("the saver did not end on a key\n");
            return;
        }
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - pressed).count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("key press to the end of tumblewick /s, median of %d runs: %.1f ms "
                "(fastest %.1f, slowest %.1f; polled every 5 ms)\n",
                EndRuns, milliseconds[milliseconds.size() / 2], milliseconds.front(),
                milliseconds.back());
}

} // namespace

int main() {
    // The default settings, Speed 10 among them, from an empty hive of its own.
    const std::filesystem::path hive =
        std::filesystem::temp_directory_path() / ("tumblewick-bench-" + std::to_string(getpid()));
    setenv("TUMBLEWICK_REGISTRY", hive.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    Xvfb server;
    server.Start(Screen);
    if (server.Display().empty())
        return 1;
    MeasureSteps(server.Process());
    MeasureEnds(TUMBLEWICK_EXECUTABLE);
    server.Stop();
    for (const char *suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(hive.string() + suffix);
    // The application object and its windows end with the process.
    std::fflush(stdout);
    _exit(0);
}
