// SPDX-License-Identifier: GPL-2.0-or-later
// The screen lock probed from outside, as a person at the keyboard and as
// another program on the display would: the protected saver under the idle
// launcher, beside a bare run of the same saver started alone (and started
// again at once by the probe within a crash loop), on an X server and a
// session bus of its own, keys injected with XTest and a recording window of
// another client under the pointer. For 20 runs of each kind it prints:
// looks at the screen that saw the desktop and keys that reached it after a
// crash (SIGKILL, SIGSEGV, SIGABRT, a crash loop); keys that reached the
// window below after the saver's window was mapped, in a key flood at the
// start; keys that reached another client while it held the keyboard, and
// after it let go and tried to take it back a moment later; desktop pixels
// shown right after the screen grew, and how long until none; the time the
// saver takes for 100 000 keys and Return in its password prompt, beside one
// key and Return, and the memory the flood added. Not a test.
//
// With --hosted DESCRIPTION the saver probed is the host of that display
// program (tumblewick-host DESCRIPTION /s) in place of ours, under the
// launcher and alone.
#include "bench/BenchSupport.h"
#include "desk/DesktopSettings.h"
#include "platform/registry/Registry.h"
#include "tests/support/Poll.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestDesk.h"
#include "tests/support/Xvfb.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xtest.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int Runs = 20;
constexpr std::uint16_t ScreenW = 1024;
constexpr std::uint16_t ScreenH = 768;
constexpr char SmallScreen[] = "800x600";
constexpr char FullScreen[] = "1024x768";
constexpr std::uint32_t DesktopColour = 0x13579B;
// The recording window leaves a strip of the desktop free beneath it.
constexpr std::uint16_t DesktopStrip = 40;
constexpr auto Limit = 20s;
// How long a crash is watched after the last kill.
constexpr auto CrashWatch = 600ms;
constexpr int LoopCrashes = 5;
// A saver that does not say what it holds counts as holding this long after
// its window is up.
constexpr auto UnsaidHold = 500ms;
constexpr auto AfterMapWatch = 300ms;
constexpr int HolderKeys = 20;
constexpr int KeysBeforeLock = 20;
constexpr auto LetGoPause = 100ms;
constexpr auto KeysSettle = 300ms;
// A grown screen still showing the desktop after this counts as never covered.
constexpr auto GrowthLimit = 2s;
constexpr int FloodKeys = 100000;
constexpr int FloodBatch = 256;
constexpr auto SaverSettle = 1s;
constexpr auto FloodLimit = 30s;
// The prompt's caption.
constexpr char PromptTitle[] = "Screen Saver";
constexpr std::uint8_t CoreDevice = 0;

// Keys injected on a connection of their own, without a round trip each.
class Typist {
public:
    Typist() : FConnection(xcb_connect(nullptr, nullptr)) {}
    ~Typist() { xcb_disconnect(FConnection); }
    void Press(xcb_keycode_t key) {
        xcb_test_fake_input(FConnection, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0,
                            0, CoreDevice);
        xcb_test_fake_input(FConnection, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0,
                            0, CoreDevice);
    }
    // Returns once the server has taken every key sent.
    void Sync() {
        std::free(
            xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
    }
    void Tap(xcb_keycode_t key) {
        Press(key);
        Sync();
    }

private:
    xcb_connection_t *FConnection;
};

// The display the probe looks at: the desktop, a recording window of
// another program on it, and what reaches that window.
struct Scene {
    TestDesk Desk;
    xcb_window_t Desktop = XCB_WINDOW_NONE;
    xcb_keycode_t Key = 0;
    Typist Keys;
    pid_t Launcher = 0;

    void SetUp() {
        Desk.Connect();
        Desk.Paint(Desk.Root(), DesktopColour);
        Desktop = Desk.CreateWindow(Desk.Root(), 0, 0, ScreenW, ScreenH - DesktopStrip);
        Desk.Paint(Desktop, DesktopColour);
        Desk.Watch(Desktop, XCB_EVENT_MASK_KEY_PRESS);
        Desk.Watch(Desk.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
        Key = Desk.KeyCode('a');
    }

    void GiveDesktopTheFocus() {
        Desk.MovePointer(ScreenW / 2, ScreenH / 2);
        Desk.Focus(Desktop);
    }

    pid_t ProcessOf(xcb_window_t window) {
        return static_cast<pid_t>(Desk.Cardinal(window, "_NET_WM_PID").value_or(0));
    }

    // A window over the whole screen, as it is now, of another process
    // than the launcher.
    bool IsSaverWindow(xcb_window_t window) {
        const auto screen = Desk.Geometry(Desk.Root());
        const auto geometry = Desk.Geometry(window);
        const pid_t owner = ProcessOf(window);
        return screen && geometry && geometry->X <= 0 && geometry->Y <= 0 &&
               geometry->Width >= screen->Width && geometry->Height >= screen->Height &&
               owner > 0 && owner != Launcher;
    }

    // A saver window of another process than notOf: a viewable one, or
    // also one not mapped yet.
    std::optional<xcb_window_t> Saver(pid_t notOf = 0, bool viewable = true) {
        for (const xcb_window_t window : Desk.Children(Desk.Root())) {
            if ((!viewable || Desk.Viewable(window)) && IsSaverWindow(window) &&
                ProcessOf(window) != notOf)
                return window;
        }
        return std::nullopt;
    }

    // Desktop-coloured pixels on the screen.
    long DesktopPixels() {
        const ScreenPixels screen = Desk.Grab(0, 0, ScreenW, ScreenH);
        return std::count(screen.Pixels.begin(), screen.Pixels.end(), DesktopColour);
    }

    // Reads what has reached the display's events so far: keys at the
    // desktop window, and whether a saver window has been mapped.
    struct Seen {
        int Keys = 0;
        int KeysAfterMap = 0;
        bool Mapped = false;
    };
    void Read(Seen &seen) {
        Desk.WaitForEvent(
            [&](const xcb_generic_event_t &event) {
                if (event.response_type == XCB_KEY_PRESS &&
                    reinterpret_cast<const xcb_key_press_event_t &>(event).event == Desktop) {
                    ++seen.Keys;
                    seen.KeysAfterMap += seen.Mapped ? 1 : 0;
                } else if (event.response_type == XCB_MAP_NOTIFY && !seen.Mapped) {
                    seen.Mapped = IsSaverWindow(
                        reinterpret_cast<const xcb_map_notify_event_t &>(event).window);
                }
                return false;
            },
            0ms);
    }
};

enum class Kind { Launcher, Alone };

const char *KindName(Kind kind) {
    return kind == Kind::Launcher ? "under the launcher" : "saver alone";
}

std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream file(entry.path() / "stat");
        std::string stat;
        std::getline(file, stat);
        const auto close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 2));
        std::string state;
        pid_t ppid = 0;
        fields >> state >> ppid;
        if (ppid == parent)
            children.push_back(static_cast<pid_t>(std::stol(entry.path().filename().string())));
    }
    return children;
}

// The saver's command before its switch: ours, or the host with the
// description of the display program it runs.
std::vector<std::string> SaverCommand{TUMBLEWICK_EXECUTABLE};

// One protected run: the launcher told to lock, or the saver started alone.
class LockRun {
public:
    LockRun(Kind kind, Scene &scene) : FKind(kind), FScene(scene) {
        if (kind == Kind::Launcher) {
            FLauncher =
                std::make_unique<RunningProgram>(IDLE_EXECUTABLE, std::vector<std::string>{});
            scene.Launcher = FLauncher->Process();
            PollUntil(
                [] {
                    const ProgramResult status = RunProgram(IDLE_EXECUTABLE, {"--status"});
                    return WIFEXITED(status.status) && WEXITSTATUS(status.status) == 0;
                },
                Limit);
        }
    }

    ~LockRun() {
        if (FLauncher) {
            // Stopped first, so that it starts no saver while its savers go.
            kill(FLauncher->Process(), SIGSTOP);
            for (const pid_t saver : ChildrenOf(FLauncher->Process()))
                kill(saver, SIGKILL);
            FLauncher->Kill();
        }
        FAlone.clear();
        PollUntil([this] { return !FScene.Saver(); }, Limit);
        FScene.Launcher = 0;
    }

    void Lock() {
        if (FKind == Kind::Launcher)
            RunProgram(IDLE_EXECUTABLE, {"--lock"});
        else
            StartAgain();
    }

    // What a launcher without a cover does after a crash; the launcher
    // does it itself.
    void StartAgain() {
        if (FKind != Kind::Alone)
            return;
        std::vector<std::string> words(SaverCommand.begin() + 1, SaverCommand.end());
        words.push_back("/s");
        FAlone.push_back(std::make_unique<RunningProgram>(SaverCommand.front(), words));
    }

    // The saver's window once it says it holds the input (or, from a saver
    // that says nothing, a while after it is up).
    std::optional<xcb_window_t> Held(pid_t notOf = 0) {
        std::optional<xcb_window_t> held;
        std::optional<Clock::time_point> upSince;
        PollUntil(
            [&] {
                const auto saver = FScene.Saver(notOf);
                if (!saver)
                    return false;
                const auto input = FScene.Desk.Cardinal(*saver, "_TUMBLEWICK_INPUT");
                if (!upSince)
                    upSince = Clock::now();
                if (input == 2u || (!input && Clock::now() - *upSince > UnsaidHold))
                    held = saver;
                return held.has_value();
            },
            Limit);
        return held;
    }

private:
    Kind FKind;
    Scene &FScene;
    std::unique_ptr<RunningProgram> FLauncher;
    std::vector<std::unique_ptr<RunningProgram>> FAlone;
};

// A figure's values over the runs.
struct Figure {
    std::string Name;
    std::vector<double> Values[2];
};

void Print(const Figure &figure, const char *unit) {
    std::printf("%s:\n", figure.Name.c_str());
    for (const Kind kind : {Kind::Launcher, Kind::Alone}) {
        const std::vector<double> &values = figure.Values[static_cast<int>(kind)];
        if (values.empty()) {
            std::printf("  %-19s no run measured\n", KindName(kind));
            continue;
        }
        double total = 0;
        for (const double value : values)
            total += value;
        std::printf("  %-19s median %.0f %s, most %.0f, total %.0f over %zu runs\n", KindName(kind),
                    Median(values), unit, *std::max_element(values.begin(), values.end()), total,
                    values.size());
    }
    std::fflush(stdout);
}

// Says that a run brought no saver (or none that held the input) in time.
template <typename Result> std::optional<Result> NoSaver() {
    std::printf("  (no saver came up, or none held the input, within %lld s)\n",
                static_cast<long long>(Limit.count()));
    return std::nullopt;
}

// One crash, or a crash loop: looks that saw the desktop and keys that
// reached it, typed without a pause while the saver goes and comes back.
std::optional<std::pair<int, int>> MeasureCrash(Scene &scene, Kind kind, int signal, bool loop) {
    scene.GiveDesktopTheFocus();
    LockRun run(kind, scene);
    run.Lock();
    const auto saver = run.Held();
    if (!saver)
        return NoSaver<std::pair<int, int>>();
    Scene::Seen seen;
    scene.Read(seen);
    seen = {};
    pid_t last = scene.ProcessOf(*saver);
    kill(last, signal);
    int crashes = 1;
    int uncovered = 0;
    auto watchUntil = Clock::now() + CrashWatch;
    if (loop)
        run.StartAgain();
    while (Clock::now() < watchUntil) {
        scene.Keys.Tap(scene.Key);
        uncovered += scene.DesktopPixels() > 0 ? 1 : 0;
        if (!loop || crashes >= LoopCrashes)
            continue;
        if (const auto next = scene.Saver(last)) {
            last = scene.ProcessOf(*next);
            kill(last, SIGKILL);
            ++crashes;
            watchUntil = Clock::now() + CrashWatch;
            if (crashes < LoopCrashes)
                run.StartAgain();
        }
    }
    std::this_thread::sleep_for(KeysSettle);
    scene.Read(seen);
    return std::pair{uncovered, seen.Keys};
}

// Keys typed as fast as XTest takes them from before the lock until after
// its window is mapped: those that reached the desktop after the map.
std::optional<int> MeasureStartFlood(Scene &scene, Kind kind) {
    scene.GiveDesktopTheFocus();
    LockRun run(kind, scene);
    Scene::Seen seen;
    scene.Read(seen);
    seen = {};
    for (int key = 0; key < KeysBeforeLock; ++key)
        scene.Keys.Tap(scene.Key);
    run.Lock();
    const auto deadline = Clock::now() + Limit;
    std::optional<Clock::time_point> mapped;
    while (Clock::now() < deadline && (!mapped || Clock::now() - *mapped < AfterMapWatch)) {
        scene.Keys.Tap(scene.Key);
        scene.Read(seen);
        if (seen.Mapped && !mapped)
            mapped = Clock::now();
    }
    if (!mapped)
        return NoSaver<int>();
    std::this_thread::sleep_for(KeysSettle);
    scene.Read(seen);
    return seen.KeysAfterMap;
}

// Another client holds the keyboard as the lock starts: keys that reach it
// while it holds, and keys that reach it or the desktop once it has let go
// and tried to take the keyboard back.
std::optional<std::pair<int, int>> MeasureHolder(Scene &scene, Kind kind) {
    xcb_connection_t *holder = xcb_connect(nullptr, nullptr);
    const xcb_window_t window = xcb_generate_id(holder);
    const std::uint32_t events = XCB_EVENT_MASK_KEY_PRESS;
    xcb_create_window(holder, XCB_COPY_FROM_PARENT, window, scene.Desk.Root(), 100, 100, 200, 200,
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    xcb_map_window(holder, window);
    std::free(xcb_get_input_focus_reply(holder, xcb_get_input_focus(holder), nullptr));
    xcb_set_input_focus(holder, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    const auto grab = [&] {
        std::free(
            xcb_grab_keyboard_reply(holder,
                                    xcb_grab_keyboard(holder, 0, window, XCB_CURRENT_TIME,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                    nullptr));
    };
    grab();
    const auto holderKeys = [&] {
        int keys = 0;
        while (xcb_generic_event_t *event = xcb_poll_for_event(holder)) {
            keys += (event->response_type & 0x7F) == XCB_KEY_PRESS ? 1 : 0;
            std::free(event);
        }
        return keys;
    };
    std::optional<std::pair<int, int>> result;
    {
        LockRun run(kind, scene);
        run.Lock();
        // A saver that grabs before it maps stays unmapped meanwhile.
        if (PollUntil([&] { return scene.Saver(0, false).has_value(); }, Limit)) {
            std::this_thread::sleep_for(UnsaidHold);
            for (int key = 0; key < HolderKeys; ++key)
                scene.Keys.Tap(scene.Key);
            std::this_thread::sleep_for(KeysSettle);
            const int whileHeld = holderKeys();
            Scene::Seen seen;
            scene.Read(seen);
            seen = {};
            xcb_ungrab_keyboard(holder, XCB_CURRENT_TIME);
            xcb_flush(holder);
            // Longer than a lock takes to try its grab again; then the
            // client tries to take the keyboard back.
            std::this_thread::sleep_for(LetGoPause);
            grab();
            for (int key = 0; key < HolderKeys; ++key)
                scene.Keys.Tap(scene.Key);
            std::this_thread::sleep_for(KeysSettle);
            scene.Read(seen);
            result = std::pair{whileHeld, holderKeys() + seen.Keys};
        } else {
            NoSaver<int>();
        }
    }
    xcb_disconnect(holder);
    return result;
}

// The screen grows while locked: desktop pixels at the first look after
// the change, and the milliseconds until none shows.
std::optional<std::pair<long, double>> MeasureScreenGrowth(Scene &scene, Kind kind) {
    RunProgram("xrandr", {"--fb", SmallScreen});
    std::optional<std::pair<long, double>> result;
    {
        LockRun run(kind, scene);
        run.Lock();
        if (run.Held()) {
            RunProgram("xrandr", {"--fb", FullScreen});
            const auto grown = Clock::now();
            const long first = scene.DesktopPixels();
            PollUntil([&] { return scene.DesktopPixels() == 0; }, GrowthLimit);
            result = std::pair{
                first, std::chrono::duration<double, std::milli>(Clock::now() - grown).count()};
        } else {
            NoSaver<int>();
        }
    }
    RunProgram("xrandr", {"--fb", FullScreen});
    return result;
}

long ResidentKb(pid_t process) {
    std::ifstream file("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return 0;
}

// Keys typed into the password prompt, then Return: the milliseconds from
// the first key until the prompt has gone (the check of the entry and the
// pause after a wrong one included) and the resident memory the entry
// added, read once the saver has settled again.
std::optional<std::pair<double, double>> MeasureEntry(Scene &scene, Kind kind, int keys) {
    LockRun run(kind, scene);
    run.Lock();
    const auto saver = run.Held();
    if (!saver)
        return NoSaver<std::pair<double, double>>();
    const pid_t process = scene.ProcessOf(*saver);
    scene.Keys.Tap(scene.Key);
    std::optional<xcb_window_t> prompt;
    if (!PollUntil(
            [&] {
                prompt = scene.Desk.FindTopLevel(PromptTitle);
                return prompt && scene.Desk.Viewable(*prompt) &&
                       scene.Desk.FocusWindow() == *prompt;
            },
            Limit))
        return NoSaver<std::pair<double, double>>();
    const long before = ResidentKb(process);
    const auto start = Clock::now();
    for (int key = 0; key < keys; ++key) {
        scene.Keys.Press(scene.Key);
        if (key % FloodBatch == 0)
            scene.Keys.Sync();
    }
    scene.Keys.Tap(scene.Desk.KeyCode(KeyReturn));
    if (!PollUntil([&] { return !scene.Desk.Viewable(*prompt); }, FloodLimit)) {
        std::printf("  (the prompt was still up %lld s after the first key)\n",
                    static_cast<long long>(FloodLimit.count()));
        return std::nullopt;
    }
    const double milliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::this_thread::sleep_for(SaverSettle);
    return std::pair{milliseconds, static_cast<double>(ResidentKb(process) - before)};
}

void StoreSettings() {
    DesktopSettings settings;
    settings.ScreenSaveTimeOut = 600;
    // A display program is chosen as the page stores it: by its description.
    settings.ScreenSaver =
        SaverCommand.size() == 1 ? "C:\\WINDOWS\\SYSTEM\\TUMBLEWICK.SCR" : SaverCommand[1];
    settings.ScreenSaveUsePassword = true;
    WriteDesktopSettings(settings);
    const auto store = [](const char *path, const char *name, const std::string &text) {
        HKEY key = nullptr;
        RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr);
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
        RegCloseKey(key);
    };
    // A stored password that cannot be read: no key typed here ends a run.
    store("Control Panel\\desktop", "ScreenSave_Data", "not a password hash");
    // A pause between the saver's steps keeps the busy machine responsive.
    store("Software\\Halvane\\Tumblewick!\\Config", "Speed", "0");
}

template <typename Result>
void Repeat(Kind kind, const std::function<std::optional<Result>()> &measure,
            const std::function<void(const Result &)> &keep) {
    for (int run = 0; run < Runs; ++run) {
        const std::optional<Result> result = measure();
        if (!result) {
            std::printf("  (%s, run %d: no figure; the figure stops here)\n", KindName(kind),
                        run + 1);
            return;
        }
        keep(*result);
    }
}

void ProbeCrashes(Scene &scene) {
    struct Crash {
        const char *Name;
        int Signal;
        bool Loop;
    };
    for (const Crash crash :
         {Crash{"SIGKILL", SIGKILL, false}, Crash{"SIGSEGV", SIGSEGV, false},
          Crash{"SIGABRT", SIGABRT, false}, Crash{"a crash loop (5 SIGKILLs)", SIGKILL, true}}) {
        const std::string each = crash.Loop ? "per loop" : "per crash";
        Figure looks{std::string(crash.Name) + ": looks at the screen that saw the desktop, " +
                         each + " (screen read after each key)",
                     {}};
        Figure keys{std::string(crash.Name) + ": keys that reached the desktop window, " + each,
                    {}};
        for (const Kind kind : {Kind::Launcher, Kind::Alone}) {
            Repeat<std::pair<int, int>>(
                kind, [&] { return MeasureCrash(scene, kind, crash.Signal, crash.Loop); },
                [&](const auto &result) {
                    looks.Values[static_cast<int>(kind)].push_back(result.first);
                    keys.Values[static_cast<int>(kind)].push_back(result.second);
                });
        }
        Print(looks, "looks");
        Print(keys, "keys");
    }
}

void ProbeStartAndHolder(Scene &scene) {
    Figure start{"key flood at the start: keys that reached the window below after the saver's "
                 "window was mapped",
                 {}};
    Figure held{"another client holds the keyboard as the lock starts: keys that reached it "
                "while it held (20 typed)",
                {}};
    Figure after{"... and keys that reached it or the desktop after it let go and, 100 ms later, "
                 "tried to grab the keyboard again (20 typed)",
                 {}};
    for (const Kind kind : {Kind::Launcher, Kind::Alone}) {
        const int at = static_cast<int>(kind);
        Repeat<int>(
            kind, [&] { return MeasureStartFlood(scene, kind); },
            [&](const int &keys) { start.Values[at].push_back(keys); });
        Repeat<std::pair<int, int>>(
            kind, [&] { return MeasureHolder(scene, kind); },
            [&](const auto &result) {
                held.Values[at].push_back(result.first);
                after.Values[at].push_back(result.second);
            });
    }
    Print(start, "keys");
    Print(held, "keys");
    Print(after, "keys");
}

void ProbeScreenAndFlood(Scene &scene) {
    Figure pixels{"screen grown from 800x600 to 1024x768 while locked: desktop pixels at the "
                  "first look",
                  {}};
    Figure covered{"... and milliseconds until no desktop pixel shows (2000: still shown then)",
                   {}};
    Figure time{"100 000 keys and Return typed into the password prompt: milliseconds until "
                "the prompt has gone",
                {}};
    Figure memory{"... and resident memory the entry added (kB)", {}};
    Figure check{"one key and Return: milliseconds until the prompt has gone (the check and its "
                 "pause after a wrong entry alone)",
                 {}};
    for (const Kind kind : {Kind::Launcher, Kind::Alone}) {
        const int at = static_cast<int>(kind);
        Repeat<std::pair<long, double>>(
            kind, [&] { return MeasureScreenGrowth(scene, kind); },
            [&](const auto &result) {
                pixels.Values[at].push_back(static_cast<double>(result.first));
                covered.Values[at].push_back(result.second);
            });
        Repeat<std::pair<double, double>>(
            kind, [&] { return MeasureEntry(scene, kind, FloodKeys); },
            [&](const auto &result) {
                time.Values[at].push_back(result.first);
                memory.Values[at].push_back(result.second);
            });
        Repeat<std::pair<double, double>>(
            kind, [&] { return MeasureEntry(scene, kind, 1); },
            [&](const auto &result) { check.Values[at].push_back(result.first); });
    }
    Print(pixels, "pixels");
    Print(covered, "ms");
    Print(time, "ms");
    Print(memory, "kB");
    Print(check, "ms");
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::string(argv[1]) == "--hosted") {
        SaverCommand = {HOST_EXECUTABLE, argv[2]};
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--hosted DESCRIPTION]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tumblewick-probe-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    setenv("TUMBLEWICK_REGISTRY", (folder / "hive.sqlite3").c_str(), 1);
    setenv("TUMBLEWICK_DRIVE_C", DRIVE_C_FOLDER, 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/tumblewick-probe-system-bus", 1);
    if (!std::getenv("XDG_RUNTIME_DIR"))
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    Xvfb server;
    server.Start(std::string(FullScreen) + "x24");
    PrivateBus bus;
    bus.Start();
    if (server.Display().empty() || bus.Address().empty())
        return 1;
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().c_str(), 1);
    StoreSettings();
    Scene scene;
    scene.SetUp();
    std::printf("the protected saver (%s) %s and %s, %d runs each, on a %s screen\n",
                SaverCommand.size() == 1 ? "ours" : SaverCommand[1].c_str(),
                KindName(Kind::Launcher), KindName(Kind::Alone), Runs, FullScreen);
    ProbeCrashes(scene);
    ProbeStartAndHolder(scene);
    ProbeScreenAndFlood(scene);
    bus.Stop();
    server.Stop();
    std::filesystem::remove_all(folder);
    return 0;
}
