// SPDX-License-Identifier: GPL-2.0-or-later
// The host's own cost: one of Debian's display programs (popsquares) run on
// the whole of one Xvfb screen, in turns within one run, by XScreenSaver's
// own daemon (`mode: one`, activated with xscreensaver-command) and by
// tumblewick-host DESCRIPTION /s. For each, over a window of 10 s once the
// program has run for 2 s: the CPU time per second (utime + stime of
// /proc/PID/stat, and the scheduler's finer time on a core) of the program,
// of every process of the runner that started it, and of the X server, and
// the memory (Rss and Pss of /proc/PID/smaps_rollup at the window's end) of
// the program and the runner's processes; medians of 5 rounds, printed as a
// table with the ratios of the two runners. Under root both run as the user
// nobody, as the daemon starts no display program for root. Not a test.
#include "bench/BenchSupport.h"
#include "tests/support/Poll.h"
#include "tests/support/ProcessTree.h"
#include "tests/support/RunProgram.h"
#include "tests/support/UnprivilegedUser.h"
#include "tests/support/Xvfb.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr char Screen[] = "1920x1080x24";
constexpr char Program[] = "popsquares";
constexpr char Description[] = "/usr/share/xscreensaver/config/popsquares.xml";
constexpr int Rounds = 5;
constexpr auto Settle = 2s;
constexpr auto Window = 10s;
constexpr auto StartLimit = 20s;
constexpr auto EndLimit = 10s;
// What ~/.xscreensaver names: that one program, on the whole screen.
constexpr char ProgramsLine[] = "programs: popsquares --root\n";

// The rows of the program and of the X server.
constexpr char ProgramRow[] = "program";
constexpr char ServerRow[] = "X server (Xvfb)";

struct ProcessEntry {
    pid_t Pid = 0;
    pid_t Parent = 0;
    std::string Name;
    // utime + stime, in clock ticks.
    long long Ticks = 0;
    // The scheduler's time on a core of all its threads, in seconds.
    double OnCore = 0;
};

// The fields of /proc/PID/stat; nothing for a process that has gone or
// ended (a zombie).
std::optional<ProcessEntry> ReadProcess(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const std::size_t open = text.find('(');
    const std::size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(text.substr(close + 2));
    std::vector<std::string> words;
    for (std::string word; fields >> word;)
        words.push_back(word);
    // From the state (the third field) on: the parent is the fourth, utime
    // and stime the 14th and 15th.
    if (words.size() < 13 || words[0] == "Z")
        return std::nullopt;
    // The executable's file name: the kernel's own name of a process is cut
    // to 15 characters.
    std::error_code error;
    std::string name =
        fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error).filename().string();
    if (error)
        name = text.substr(open + 1, close - open - 1);
    return ProcessEntry{pid, static_cast<pid_t>(std::stol(words[1])), name,
                        std::stoll(words[11]) + std::stoll(words[12]), ProcessCpuSeconds(pid)};
}

// The living processes of the tree under root, root first.
std::vector<ProcessEntry> Tree(pid_t root) {
    std::vector<ProcessEntry> all;
    for (const auto &entry : fs::directory_iterator("/proc")) {
        const std::string id = entry.path().filename().string();
        if (id.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (auto process = ReadProcess(static_cast<pid_t>(std::stol(id))))
            all.push_back(std::move(*process));
    }
    std::vector<ProcessEntry> tree;
    for (const ProcessEntry &process : all)
        if (process.Pid == root)
            tree.push_back(process);
    // Grows the tree a generation at a time until it grows no more.
    for (std::size_t known = 0; known != tree.size();) {
        known = tree.size();
        for (const ProcessEntry &process : all) {
            const bool inside = std::any_of(tree.begin(), tree.end(), [&](const auto &member) {
                return member.Pid == process.Parent;
            });
            const bool listed = std::any_of(tree.begin(), tree.end(), [&](const auto &member) {
                return member.Pid == process.Pid;
            });
            if (inside && !listed)
                tree.push_back(process);
        }
    }
    return tree;
}

struct Memory {
    double RssMb = 0;
    double PssMb = 0;
};

Memory ReadMemory(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/smaps_rollup");
    Memory memory;
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with("Rss:"))
            memory.RssMb = std::atof(line.c_str() + 4) / 1024;
        else if (line.starts_with("Pss:"))
            memory.PssMb = std::atof(line.c_str() + 4) / 1024;
    }
    return memory;
}

bool RunsAsUser(const std::vector<std::string> &words) {
    const ProgramResult result = RunAsUser(words);
    return WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0;
}

// One process's figures in one round: its CPU time in milliseconds (from
// the clock ticks of utime + stime, and the scheduler's nanoseconds on a
// core), its memory.
struct Figures {
    double CpuMs = 0;
    double OnCoreMs = 0;
    Memory Used;
};

// A runner's figures per row (the program, each process of the runner, the
// X server), over the rounds.
using Rows = std::map<std::string, std::vector<Figures>>;

// How to run the program one way: start it (a process whose tree holds
// the program) and end it.
struct Runner {
    std::string Title;
    std::function<std::optional<pid_t>()> Start;
    std::function<void()> Stop;
};

// The row of a process of the runner's tree.
std::string RowOf(const ProcessEntry &process, const ProcessEntry &root, pid_t program) {
    if (process.Pid == program)
        return ProgramRow + (" (" + process.Name + ")");
    if (process.Pid != root.Pid && process.Name == root.Name)
        return process.Name + " (its guard)";
    return process.Name;
}

// One round: the figures of every process in the tree, or nothing when the
// program did not run through the whole window.
bool MeasureRound(Runner &runner, pid_t server, Rows &rows) {
    const std::optional<pid_t> root = runner.Start();
    std::optional<pid_t> program;
    if (root)
        PollUntil([&] { return (program = DescendantNamed(*root, Program)).has_value(); },
                  StartLimit);
    if (!program) {
        std::printf("%s: %s did not start\n", runner.Title.c_str(), Program);
        runner.Stop();
        return false;
    }
    std::this_thread::sleep_for(Settle);
    const std::vector<ProcessEntry> before = Tree(*root);
    const std::optional<ProcessEntry> serverBefore = ReadProcess(server);
    const auto started = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(Window);
    // Per second of the window, as it may run a little longer than asked.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::vector<ProcessEntry> after = Tree(*root);
    const std::optional<ProcessEntry> serverAfter = ReadProcess(server);
    const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
    const auto spent = [&](const ProcessEntry &from, const ProcessEntry &to) {
        return Figures{1000 * static_cast<double>(to.Ticks - from.Ticks) / ticksPerSecond / seconds,
                       1000 * (to.OnCore - from.OnCore) / seconds,
                       {}};
    };
    const bool whole = std::any_of(after.begin(), after.end(),
                                   [&](const auto &process) { return process.Pid == *program; });
    for (const ProcessEntry &process : after) {
        const auto earlier = std::find_if(before.begin(), before.end(),
                                          [&](const auto &old) { return old.Pid == process.Pid; });
        if (earlier == before.end())
            continue;
        Figures figures = spent(*earlier, process);
        figures.Used = ReadMemory(process.Pid);
        rows[RowOf(process, after.front(), *program)].push_back(figures);
    }
    if (serverBefore && serverAfter)
        rows[ServerRow].push_back(spent(*serverBefore, *serverAfter));
    runner.Stop();
    if (!whole)
        std::printf("%s: %s did not run through the window\n", runner.Title.c_str(), Program);
    return whole;
}

// The medians of a row's figures.
Figures MedianOf(const std::vector<Figures> &rounds) {
    std::vector<double> cpu, onCore, rss, pss;
    for (const Figures &round : rounds) {
        cpu.push_back(round.CpuMs);
        onCore.push_back(round.OnCoreMs);
        rss.push_back(round.Used.RssMb);
        pss.push_back(round.Used.PssMb);
    }
    return {Median(cpu), Median(onCore), {Median(rss), Median(pss)}};
}

void PrintRow(const std::string &row, const Figures &figures) {
    std::printf("  %-34s %9.2f %11.2f", row.c_str(), figures.CpuMs, figures.OnCoreMs);
    if (row == ServerRow)
        std::printf("\n");
    else
        std::printf(" %9.1f %9.1f\n", figures.Used.RssMb, figures.Used.PssMb);
}

// Prints the rows of one way of running the program; the runner's
// processes together.
Figures PrintRows(const std::string &title, const Rows &rows) {
    std::printf("%s\n", title.c_str());
    Figures runner;
    for (const auto &[row, rounds] : rows) {
        const Figures figures = MedianOf(rounds);
        PrintRow(row, figures);
        if (row != ServerRow && !row.starts_with(ProgramRow)) {
            runner.CpuMs += figures.CpuMs;
            runner.OnCoreMs += figures.OnCoreMs;
            runner.Used.RssMb += figures.Used.RssMb;
            runner.Used.PssMb += figures.Used.PssMb;
        }
    }
    PrintRow("the runner's processes together", runner);
    return runner;
}

} // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!fs::exists(Description)) {
        std::printf("%s is not installed (Debian's xscreensaver-data)\n", Description);
        return 1;
    }
    std::string pattern = (fs::temp_directory_path() / "tumblewick-host-cost-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    const fs::path folder = pattern;
    const fs::path home = folder / "home";
    const fs::path runtime = folder / "runtime";
    fs::create_directories(home);
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    std::ofstream(home / ".xscreensaver") << XScreenSaverOneProgram << ProgramsLine;
    // Where the runs' user reads and writes: the home, the hive.
    if (!HandOverToUser(folder))
        return 1;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    setenv("TUMBLEWICK_REGISTRY", (folder / "registry.sqlite3").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);

    Xvfb server;
    server.Start(Screen);
    if (server.Display().empty())
        return 1;
    std::unique_ptr<RunningProgram> daemon = StartAsUser({"xscreensaver", "-no-splash"});
    std::unique_ptr<RunningProgram> host;
    Runner bare{"XScreenSaver's daemon",
                [&]() -> std::optional<pid_t> {
                    if (!PollUntil(
                            [] {
                                return RunsAsUser({"xscreensaver-command", "-activate"});
                            },
                            StartLimit))
                        return std::nullopt;
                    return daemon->Process();
                },
                [&] {
                    RunsAsUser({"xscreensaver-command", "-deactivate"});
                    PollUntil([&] { return !DescendantNamed(daemon->Process(), Program); },
                              EndLimit);
                }};
    Runner hosted{"tumblewick-host",
                  [&]() -> std::optional<pid_t> {
                      host = StartAsUser({HOST_EXECUTABLE, Description, "/s"});
                      if (!host->Started())
                          return std::nullopt;
                      return host->Process();
                  },
                  [&] {
                      const pid_t started = host->Process();
                      const std::optional<pid_t> program = DescendantNamed(started, Program);
                      host.reset();
                      if (program)
                          PollUntil([&] { return !ProcessAlive(*program); }, EndLimit);
                  }};
    Rows bareRows;
    Rows hostedRows;
    bool measured = true;
    for (int round = 0; round < Rounds && measured; ++round)
        measured = MeasureRound(bare, server.Process(), bareRows) &&
                   MeasureRound(hosted, server.Process(), hostedRows);
    daemon->Terminate();
    daemon->WaitForEnd(EndLimit);
    daemon.reset();
    server.Stop();
    std::error_code error;
    fs::remove_all(folder, error);
    if (!measured)
        return 1;
    std::printf("%s on one %s Xvfb screen, in turns, medians of %d rounds of %lld s (after %lld "
                "s of start); CPU time per second of the window (from utime + stime, and on a "
                "core as the scheduler counts it), memory at its end:\n",
                Program, Screen, Rounds,
                static_cast<long long>(std::chrono::seconds(Window).count()),
                static_cast<long long>(std::chrono::seconds(Settle).count()));
    std::printf("  %-34s %9s %11s %9s %9s\n", "process", "CPU ms/s", "on core ms/s", "RSS MB",
                "PSS MB");
    const Figures daemonSide =
        PrintRows("run by XScreenSaver's daemon (xscreensaver-command -activate)", bareRows);
    const Figures hostSide =
        PrintRows(std::string("run by tumblewick-host ") + Description + " /s", hostedRows);
    std::printf("the host's processes / the daemon's: on core %.2f, RSS %.2f, PSS %.2f\n",
                hostSide.OnCoreMs / daemonSide.OnCoreMs,
                hostSide.Used.RssMb / daemonSide.Used.RssMb,
                hostSide.Used.PssMb / daemonSide.Used.PssMb);
    return 0;
}
