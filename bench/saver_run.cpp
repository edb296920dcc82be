// SPDX-License-Identifier: GPL-2.0-or-later
// The saver on a real X server of its own at 1920 x 1080: how many steps the
// animation makes per second at Speed 10 on a full-screen window against
// the round trip of the hand-off that paces them, measured in the same run;
// the CPU time per step of this process and the server at Speed 1 with a
// 256 x 256 picture against a minimal program that draws the same on the
// server (bench_server_drawing), in rounds in which the two take turns; and
// how long the real program takes to end after a key press. Then, on servers of 1024 x 768, 1920 x 1080 and 3840 x 2160,
// the real program's start to its first frame and its resident memory, for
// /s and for /p. Prints each figure with what it measured; not a test.
#include "bench/BenchSupport.h"
#include "platform/drawing/Gdi.h"
#include "platform/framework/Thread.h"
#include "platform/windows/Window.h"
#include "saver/SettingsStore.h"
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
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr char Screen[] = "1920x1080x24";
constexpr int ScreenW = 1920;
constexpr int ScreenH = 1080;
constexpr DWORD PopupStyle = WS_POPUP | WS_VISIBLE;
constexpr int StepRounds = 3;
constexpr UINT StepRoundMs = 3000;
constexpr std::int32_t ReferenceSide = 256;
constexpr std::int32_t SlowSpeed = 1;
constexpr int SlowRounds = 5;
constexpr int SlowSeconds = 3;
constexpr int HandOffCalls = 20000;
constexpr int HandOffRepetitions = 5;
constexpr int StartRuns = 5;
constexpr auto Settle = 1s;
constexpr const char *StartScreens[] = {"1024x768x24", "1920x1080x24", "3840x2160x24"};
// The preview's window, as the display settings give it.
constexpr std::uint16_t PreviewW = 152;
constexpr std::uint16_t PreviewH = 112;
constexpr std::uint32_t DesktopColour = 0x336699;
// Where the first step draws the picture.
constexpr std::int16_t FirstX = 5;
constexpr std::int16_t FirstY = 5;
constexpr auto WarmUp = 500ms;
constexpr int EndRuns = 9;
constexpr auto WindowLimit = 20s;
constexpr char SaverCaption[] = "Full Screen - Screen Saver Window ";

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

// The CPU time of the animation on a full-screen topmost window of this
// process, with its steps per second.
struct AnimationRun {
    double stepsPerSecond = 0;
    double ownCpu = 0;
    double serverCpu = 0;
    double seconds = 0;
};

// Runs the animation with the stored settings; nothing when it could not
// start or has no picture.
std::optional<AnimationRun> RunAnimation(pid_t server, UINT periodMs) {
    WNDCLASSA windowClass;
    windowClass.lpfnWndProc = &PlainProcedure;
    windowClass.lpszClassName = "BenchSaver";
    RegisterClassA(&windowClass);
    const HWND window = CreateWindowExA(WS_EX_TOPMOST, "BenchSaver", "bench", PopupStyle, 0, 0,
                                        ScreenW, ScreenH, 0, nullptr, nullptr, nullptr);
    if (window == 0) {
        std::printf("cannot create the full-screen window\n");
        return std::nullopt;
    }
    const HDC dc = GetDC(window);
    TCanvas canvas;
    canvas.SetHandle(dc);
    CountingSaver::Finished.store(false);
    CountingSaver *saver = CountingSaver::Create(&canvas, Rect(0, 0, ScreenW, ScreenH));
    // Read on the UI thread before the first step can run.
    const bool hasPicture = !saver->BitMap1->Empty();
    std::optional<AnimationRun> run;
    if (hasPicture) {
        ServeFor(static_cast<UINT>(std::chrono::milliseconds(WarmUp).count()));
        const std::int64_t stepsBefore = CountingSaver::Steps;
        const double ownBefore = ProcessCpuSeconds(getpid());
        const double serverBefore = ProcessCpuSeconds(server);
        const auto start = Clock::now();
        ServeFor(periodMs);
        run = AnimationRun{};
        run->seconds = std::chrono::duration<double>(Clock::now() - start).count();
        run->stepsPerSecond =
            static_cast<double>(CountingSaver::Steps - stepsBefore) / run->seconds;
        run->ownCpu = ProcessCpuSeconds(getpid()) - ownBefore;
        run->serverCpu = ProcessCpuSeconds(server) - serverBefore;
    } else {
        std::printf("the animation has no picture: its file could not be read\n");
    }
    saver->RequestStop();
    // The pacing thread may be waiting for a step to be served; serve until it ends.
    while (!CountingSaver::Finished.load())
        ServeFor(10);
    canvas.SetHandle(nullptr);
    ReleaseDC(window, dc);
    DestroyWindow(window);
    return run;
}

// Hands empty calls to the UI thread, which serves them in GetMessageA as
// it serves the animation's steps.
class HandOffTimer : public TThread {
public:
    std::vector<double> Microseconds;
    std::atomic<bool> Done{false};

protected:
    void Execute() override {
        // Set also when a call raises, so that the UI thread stops serving.
        struct Signal {
            std::atomic<bool> &done;
            ~Signal() { done.store(true); }
        } signal{Done};
        for (int repetition = 0; repetition < HandOffRepetitions; ++repetition) {
            const auto start = Clock::now();
            for (int call = 0; call < HandOffCalls; ++call)
                Synchronize([] {});
            Microseconds.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
                HandOffCalls);
        }
    }
};

// The median round trip of Synchronize on this server, in microseconds.
double HandOffRoundTrip() {
    HandOffTimer timer;
    timer.Start();
    while (!timer.Done.load())
        ServeFor(10);
    timer.WaitFor();
    if (timer.Microseconds.size() != HandOffRepetitions)
        return 0;
    return Median(timer.Microseconds);
}

// Speed 10 against the hand-off, in rounds in which the two take turns.
void MeasureSteps(pid_t server) {
    WriteSettings(SaverSettings{});
    std::vector<double> stepsPerSecond;
    std::vector<double> roundTrips;
    std::vector<double> ownShares;
    std::vector<double> serverShares;
    for (int round = 0; round < StepRounds; ++round) {
        // After the animation, which has made the application object.
        const std::optional<AnimationRun> run = RunAnimation(server, StepRoundMs);
        if (!run)
            return;
        const double roundTrip = HandOffRoundTrip();
        if (roundTrip == 0) {
            std::printf("the hand-off could not be measured\n");
            return;
        }
        stepsPerSecond.push_back(run->stepsPerSecond);
        roundTrips.push_back(roundTrip);
        ownShares.push_back(run->ownCpu / run->seconds);
        serverShares.push_back(run->serverCpu / run->seconds);
    }
    std::printf("animation steps per second, Speed 10, %d x %d topmost window, median of %d "
                "rounds of %.0f s: %.0f\n",
                ScreenW, ScreenH, StepRounds, StepRoundMs / 1000.0, Median(stepsPerSecond));
    std::printf("Synchronize round trip in the UI thread's GetMessageA, median of the rounds' "
                "medians of %d x %d calls: %.1f us\n",
                HandOffRepetitions, HandOffCalls, Median(roundTrips));
    std::printf("steps per second / (1 / hand-off round trip): %.2f\n",
                Median(stepsPerSecond) * Median(roundTrips) / 1e6);
    std::printf("CPU of the saver process meanwhile: %.0f %% of one core; of the X server: "
                "%.0f %%\n",
                100 * Median(ownShares), 100 * Median(serverShares));
}

// The CPU time of a run of the minimal server-side program, its own and
// the server's, with the steps it made.
struct ReferenceRun {
    double ownCpu = 0;
    double serverCpu = 0;
    long steps = 0;
};

// Runs the minimal server-side program for as long as the saver's runs last.
std::optional<ReferenceRun> RunReference(pid_t server, int delayMs) {
    std::string side = std::to_string(ReferenceSide);
    std::string delay = std::to_string(delayMs);
    std::string seconds = std::to_string(SlowSeconds);
    char *const words[] = {const_cast<char *>(SERVER_DRAWING_EXECUTABLE), side.data(), delay.data(),
                           seconds.data(), nullptr};
    // It prints its count of steps, into a file of its own.
    const std::string counted = (std::filesystem::temp_directory_path() /
                                 ("tumblewick-bench-" + std::to_string(getpid()) + ".steps"))
                                    .string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, counted.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const double serverBefore = ProcessCpuSeconds(server);
    pid_t child = -1;
    const int spawned =
        posix_spawn(&child, SERVER_DRAWING_EXECUTABLE, &actions, nullptr, words, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    ReferenceRun run;
    std::ifstream(counted) >> run.steps;
    std::filesystem::remove(counted);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || run.steps <= 0)
        return std::nullopt;
    run.ownCpu = CpuSeconds(usage.ru_utime, usage.ru_stime);
    run.serverCpu = ProcessCpuSeconds(server) - serverBefore;
    return run;
}

// The saver at Speed 1 with a 256 x 256 picture against the minimal
// program, per step, in rounds in which the two take turns.
void MeasureSlowCpu(pid_t server) {
    const std::string picture = (std::filesystem::temp_directory_path() /
                                 ("tumblewick-bench-" + std::to_string(getpid()) + ".bmp"))
                                    .string();
    WriteReferencePicture(picture, ReferenceSide);
    SaverSettings settings;
    settings.Speed = SlowSpeed;
    settings.FileName = picture;
    WriteSettings(settings);
    std::vector<double> saverOwn;
    std::vector<double> saverServer;
    std::vector<double> referenceOwn;
    std::vector<double> referenceServer;
    std::vector<double> ratios;
    for (int round = 0; round < SlowRounds; ++round) {
        const std::optional<AnimationRun> run = RunAnimation(server, SlowSeconds * 1000);
        const std::optional<ReferenceRun> reference = RunReference(server, 10 - SlowSpeed);
        if (!run || !reference) {
            std::printf("the Speed 1 comparison did not run\n");
            break;
        }
        const double steps = run->stepsPerSecond * run->seconds;
        saverOwn.push_back(run->ownCpu * 1e6 / steps);
        saverServer.push_back(run->serverCpu * 1e6 / steps);
        referenceOwn.push_back(reference->ownCpu * 1e6 / static_cast<double>(reference->steps));
        referenceServer.push_back(reference->serverCpu * 1e6 /
                                  static_cast<double>(reference->steps));
        ratios.push_back((saverOwn.back() + saverServer.back()) /
                         (referenceOwn.back() + referenceServer.back()));
    }
    std::filesystem::remove(picture);
    if (ratios.size() != SlowRounds)
        return;
    std::printf("Speed 1, %d x %d picture, CPU per step, medians of %d rounds of %d s: "
                "saver %.1f us + X server %.1f us; minimal server-side program %.1f us + "
                "X server %.1f us\n",
                ReferenceSide, ReferenceSide, SlowRounds, SlowSeconds, Median(saverOwn),
                Median(saverServer), Median(referenceOwn), Median(referenceServer));
    std::printf("CPU at Speed 1, saver + X server / minimal program + X server, median of the "
                "rounds: %.2f (lowest %.2f, highest %.2f)\n",
                Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
}

// The resident set of a process, in kilobytes; 0 when it cannot be read.
long ResidentKilobytes(pid_t process) {
    std::ifstream file("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(file, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// The real program, from its start to its first frame on the screen (the
// desktop's colour gone at the place where the first step draws the
// picture: the steps follow too fast to catch the picture itself there),
// and its resident memory a second later; medians of a few runs on a
// server of the given size.
void MeasureStart(const std::filesystem::path &program, const char *screen) {
    Xvfb server;
    server.Start(screen);
    if (server.Display().empty())
        return;
    TestDesk desk;
    desk.Connect();
    const xcb_window_t preview = desk.CreateWindow(desk.Root(), 0, 0, PreviewW, PreviewH);
    for (const bool full : {true, false}) {
        std::vector<double> milliseconds;
        std::vector<long> kilobytes;
        for (int run = 0; run < StartRuns; ++run) {
            desk.Paint(desk.Root(), DesktopColour);
            desk.Paint(preview, DesktopColour);
            const auto started = Clock::now();
            RunningProgram saver(program.string(),
                                 full ? std::vector<std::string>{"/s"}
                                      : std::vector<std::string>{"/p", std::to_string(preview)});
            const bool shown = PollUntil(
                [&] { return desk.RootPixel(FirstX, FirstY) != DesktopColour; }, WindowLimit);
            if (!shown) {
                std::printf("%s: the first frame did not come\n", full ? "/s" : "/p");
                return;
            }
            milliseconds.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - started).count());
            std::this_thread::sleep_for(Settle);
            kilobytes.push_back(ResidentKilobytes(saver.Process()));
            saver.Kill();
        }
        std::sort(milliseconds.begin(), milliseconds.end());
        std::sort(kilobytes.begin(), kilobytes.end());
        std::printf("%s on %s: start to first frame, median of %d runs: %.0f ms; "
                    "resident memory after %.0f s: %.1f MB\n",
                    full ? "tumblewick /s" : "tumblewick /p (152 x 112)", screen, StartRuns,
                    milliseconds[milliseconds.size() / 2],
                    std::chrono::duration<double>(Settle).count(),
                    static_cast<double>(kilobytes[kilobytes.size() / 2]) / 1024);
    }
    server.Stop();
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
    // Each figure as soon as it is known, also into a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The default settings, Speed 10 among them, from an empty hive of its own.
    const std::filesystem::path hive =
        std::filesystem::temp_directory_path() / ("tumblewick-bench-" + std::to_string(getpid()));
    setenv("TUMBLEWICK_REGISTRY", hive.c_str(), 1);
    setenv("TUMBLEWICK_DRIVE_C", DRIVE_C_FOLDER, 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    Xvfb server;
    server.Start(Screen);
    if (server.Display().empty())
        return 1;
    MeasureSteps(server.Process());
    MeasureSlowCpu(server.Process());
    WriteSettings(SaverSettings{});
    MeasureEnds(TUMBLEWICK_EXECUTABLE);
    server.Stop();
    for (const char *screen : StartScreens)
        MeasureStart(TUMBLEWICK_EXECUTABLE, screen);
    for (const char *suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(hive.string() + suffix);
    // The application object and its windows end with the process.
    std::fflush(stdout);
    _exit(0);
}
