// SPDX-License-Identifier: GPL-2.0-or-later
// One animation step on a full-screen window, on an X server of 800 x 600
// and on one of 3840 x 2160, in one run: the step must cost the same on
// any screen. Each size runs in a child process of its own, on a server of
// its own, since a process shows its windows on one display. The child runs
// the saver's steps on the UI thread, serving the event loop after each as
// the animation's hand-off does, and waits for the server to finish them;
// a step's time is thus what it costs the program and the server together.
// Beside it, what a step of the minimal server-side program (the same copy
// and fills, straight on its window) costs the same server.
// Prints the medians of the repetitions, in rounds in which the sizes take
// turns, and the ratios of the rounds' medians; not a test.
#include "bench/BenchSupport.h"
#include "platform/drawing/Gdi.h"
#include "platform/drawing/ServerPixels.h"
#include "platform/windows/Display.h"
#include "platform/windows/Window.h"
#include "saver/SettingsStore.h"
#include "saver/savBase.h"
#include "tests/support/RunProgram.h"
#include "tests/support/Xvfb.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int32_t PictureSide = 256;
constexpr int Repetitions = 9;
constexpr int Rounds = 3;
constexpr int MinimalSeconds = 2;
constexpr int StepsPerRepetition = 20000;
constexpr UINT SettleMs = 500;
constexpr auto ChildLimit = std::chrono::minutes(2);
constexpr const char *Screens[] = {"800x600x24", "3840x2160x24"};
constexpr char ChildSwitch[] = "--steps";

// The saver's animation, stepped by the benchmark itself.
class SteppedSaver : public TSaverThread {
public:
    SteppedSaver(TCanvas *canvas, const TRect &area) : TSaverThread(canvas, area) {}
    using TSaverThread::AStep;
};

void ServeWaiting() {
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

void ServeFor(UINT periodMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(periodMs);
    while (Clock::now() < end)
        ServeWaiting();
}

// The child: steps on a full-screen window of this display, and prints the
// medians per step in microseconds: wall time, this process's time on a
// core, the server's.
int RunSteps(pid_t server) {
    // The screen's size is known once the application is on the display.
    if (!EnsureApplication())
        return 1;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &PlainProcedure;
    windowClass.lpszClassName = "BenchWindowStep";
    RegisterClassA(&windowClass);
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    const HWND window = CreateWindowExA(WS_EX_TOPMOST, "BenchWindowStep", "bench",
                                        WS_POPUP | WS_VISIBLE, 0, 0, width, height, 0, nullptr,
                                        nullptr, nullptr);
    if (window == 0)
        return 1;
    const HDC dc = GetDC(window);
    TCanvas canvas;
    canvas.SetHandle(dc);
    SteppedSaver saver(&canvas, Rect(0, 0, width, height));
    if (saver.BitMap1->Empty())
        return 1;
    ServeFor(SettleMs);
    saver.EraseBackground();
    std::vector<double> wall;
    std::vector<double> own;
    std::vector<double> serverTime;
    for (int repetition = 0; repetition < Repetitions; ++repetition) {
        const double ownBefore = ProcessCpuSeconds(getpid());
        const double serverBefore = ProcessCpuSeconds(server);
        const auto start = Clock::now();
        for (int step = 0; step < StepsPerRepetition; ++step) {
            saver.AStep();
            ServeWaiting();
        }
        ServerFlush();
        ServerSync();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        wall.push_back(seconds * 1e6 / StepsPerRepetition);
        own.push_back((ProcessCpuSeconds(getpid()) - ownBefore) * 1e6 / StepsPerRepetition);
        serverTime.push_back((ProcessCpuSeconds(server) - serverBefore) * 1e6 /
                             StepsPerRepetition);
    }
    canvas.SetHandle(nullptr);
    ReleaseDC(window, dc);
    DestroyWindow(window);
    std::printf("%.3f %.3f %.3f\n", Median(wall), Median(own), Median(serverTime));
    return 0;
}

struct StepFigures {
    double wall = 0;
    double own = 0;
    double server = 0;
    double minimalServer = 0;
};

// Runs the child on a server of the given size.
bool MeasureOn(const std::string &self, const char *screen, StepFigures &figures) {
    Xvfb server;
    server.Start(screen);
    if (server.Display().empty())
        return false;
    const ProgramResult result =
        RunProgram(self, {ChildSwitch, std::to_string(server.Process())}, ChildLimit);
    if (!WIFEXITED(result.status) || WEXITSTATUS(result.status) != 0 ||
        std::sscanf(result.out.c_str(), "%lf %lf %lf", &figures.wall, &figures.own,
                    &figures.server) != 3) {
        std::printf("the steps on %s did not run: %s\n", screen, result.err.c_str());
        return false;
    }
    // The minimal program's steps without pauses on the same server.
    const double serverBefore = ProcessCpuSeconds(server.Process());
    const ProgramResult minimal =
        RunProgram(SERVER_DRAWING_EXECUTABLE,
                   {std::to_string(PictureSide), "0", std::to_string(MinimalSeconds)}, ChildLimit);
    const double serverSeconds = ProcessCpuSeconds(server.Process()) - serverBefore;
    const long steps = std::atol(minimal.out.c_str());
    if (steps <= 0) {
        std::printf("the minimal program did not run on %s\n", screen);
        return false;
    }
    figures.minimalServer = serverSeconds * 1e6 / static_cast<double>(steps);
    std::printf("step on a full-screen window of %s, median of %d x %d steps: %.2f us "
                "(on a core: the program %.2f us, the X server %.2f us; the X server for a "
                "step of the minimal server-side program: %.2f us)\n",
                screen, Repetitions, StepsPerRepetition, figures.wall, figures.own,
                figures.server, figures.minimalServer);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (argc == 3 && std::strcmp(argv[1], ChildSwitch) == 0) {
        const int result = RunSteps(static_cast<pid_t>(std::atol(argv[2])));
        // The application object and its windows end with the process.
        std::fflush(stdout);
        _exit(result);
    }
    // The default settings with a picture of its own, from a hive of its own
    // that the children share.
    const std::filesystem::path stem =
        std::filesystem::temp_directory_path() / ("tumblewick-bench-" + std::to_string(getpid()));
    const std::string hive = stem.string() + ".hive";
    const std::string picture = stem.string() + ".bmp";
    setenv("TUMBLEWICK_REGISTRY", hive.c_str(), 1);
    WriteReferencePicture(picture, PictureSide);
    SaverSettings settings;
    settings.FileName = picture;
    WriteSettings(settings);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The sizes take turns, so that a change in the machine's load touches both.
    std::vector<StepFigures> small;
    std::vector<StepFigures> large;
    for (int round = 0; round < Rounds; ++round) {
        StepFigures figures;
        if (!MeasureOn(self, Screens[0], figures))
            break;
        small.push_back(figures);
        if (!MeasureOn(self, Screens[1], figures))
            break;
        large.push_back(figures);
    }
    if (large.size() == Rounds) {
        const auto ratio = [&](double StepFigures::*figure) {
            std::vector<double> over;
            std::vector<double> under;
            for (int round = 0; round < Rounds; ++round) {
                over.push_back(large[round].*figure);
                under.push_back(small[round].*figure);
            }
            return Median(over) / Median(under);
        };
        std::printf("step at 3840 x 2160 / step at 800 x 600, medians of %d rounds: %.2f "
                    "(the program's time on a core: %.2f; the X server's: %.2f; the X "
                    "server's for the minimal program: %.2f)\n",
                    Rounds, ratio(&StepFigures::wall), ratio(&StepFigures::own),
                    ratio(&StepFigures::server), ratio(&StepFigures::minimalServer));
    }
    for (const char *suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(hive + suffix);
    std::filesystem::remove(picture);
}
