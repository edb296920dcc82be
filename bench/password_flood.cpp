// SPDX-License-Identifier: GPL-2.0-or-later
// The password prompt of the real saver under a flood of typed keys: 100 000
// key taps through XTest into the open prompt, then Return, against one key
// and Return in the same kind of run. Prints, for each, the median time from
// the first key until the prompt has gone (the check and its pause after a
// wrong entry included, which the one-key run shows alone) and the resident
// memory the saver added from the open prompt to the end of the entry; not a
// test.
#include "tests/support/Poll.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestDesk.h"
#include "tests/support/Xvfb.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int FloodKeys = 100000;
constexpr int Repetitions = 5;
constexpr auto Limit = 120s;
constexpr auto Settle = 1s;
constexpr char SaverCaption[] = "Full Screen - Screen Saver Window ";
constexpr char PromptTitle[] = "Screen Saver";
constexpr std::uint32_t KeyReturn = 0xFF0D;

// Sends keys taps of key through XTest as fast as the connection takes them,
// without waiting for the server to answer each.
void Flood(xcb_keycode_t key, int keys) {
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    for (int i = 0; i < keys; ++i) {
        xcb_test_fake_input(connection, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, root, 0, 0, 0);
        xcb_test_fake_input(connection, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, root, 0, 0, 0);
    }
    // A round trip: the server has taken every key.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
}

// The resident memory of process, in kilobytes.
long ResidentKilobytes(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::atol(line.c_str() + 6);
    return 0;
}

struct Entry {
    // From the first key to the last one sent, and to the prompt's end.
    double sentMilliseconds;
    double milliseconds;
    long addedKilobytes;
};

// One run: the saver, its prompt, keys taps of 'a' and Return.
bool TypeIntoPrompt(TestDesk &desk, int keys, Entry &entry) {
    RunningProgram saver(TUMBLEWICK_EXECUTABLE, {"/s"});
    if (!PollUntil(
            [&] {
                const auto window = desk.FindTopLevel(SaverCaption);
                return window && desk.FocusWindow() == *window;
            },
            Limit))
        return false;
    desk.TapKey('a');
    std::optional<xcb_window_t> prompt;
    if (!PollUntil(
            [&] {
                prompt = desk.FindTopLevel(PromptTitle);
                return prompt && desk.Viewable(*prompt) && desk.FocusWindow() == *prompt;
            },
            Limit))
        return false;
    const long before = ResidentKilobytes(saver.Process());
    const xcb_keycode_t key = desk.KeyCode('a');
    const auto start = Clock::now();
    Flood(key, keys);
    desk.TapKey(KeyReturn);
    entry.sentMilliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!PollUntil([&] { return !desk.Viewable(*prompt); }, Limit))
        return false;
    entry.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // What stays once the saver has settled again.
    std::this_thread::sleep_for(Settle);
    entry.addedKilobytes = ResidentKilobytes(saver.Process()) - before;
    saver.Kill();
    return true;
}

// The median of values, with the least and the most.
template <typename T> std::string Spread(std::vector<T> values, const char *format) {
    std::sort(values.begin(), values.end());
    char text[160];
    const auto as = [](T value) { return static_cast<double>(value); };
    std::snprintf(text, sizeof text, format, as(values[values.size() / 2]), as(values.front()),
                  as(values.back()));
    return text;
}

void Measure(TestDesk &desk, int keys) {
    std::vector<double> sent;
    std::vector<double> gone;
    std::vector<long> kilobytes;
    for (int run = 0; run < Repetitions; ++run) {
        Entry entry{};
        if (!TypeIntoPrompt(desk, keys, entry)) {
            std::printf("%d keys: the saver or its prompt did not answer\n", keys);
            return;
        }
        sent.push_back(entry.sentMilliseconds);
        gone.push_back(entry.milliseconds);
        kilobytes.push_back(entry.addedKilobytes);
    }
    std::printf("%6d keys and Return, medians of %d runs (least, most): sent in %s, "
                "prompt gone after %s, %s added\n",
                keys, Repetitions, Spread(sent, "%.0f ms (%.0f, %.0f)").c_str(),
                Spread(gone, "%.0f ms (%.0f, %.0f)").c_str(),
                Spread(kilobytes, "%.0f kB (%.0f, %.0f)").c_str());
}

} // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The password required, with no separate password: the prompt asks for
    // the login password, through the build tree's PASSWORD.CPL.
    const std::filesystem::path hive =
        std::filesystem::temp_directory_path() / ("tumblewick-flood-" + std::to_string(getpid()));
    setenv("TUMBLEWICK_REGISTRY", hive.c_str(), 1);
    setenv("TUMBLEWICK_DRIVE_C", DRIVE_C_FOLDER, 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    const ProgramResult stored = RunProgram(
        TUMBLEWICK_REG_PATH, {"add", "HKCU\\Control Panel\\desktop", "/v", "ScreenSaveUsePassword",
                              "/t", "REG_DWORD", "/d", "1", "/f"});
    if (stored.status != 0) {
        std::printf("the password could not be required: %s\n", stored.err.c_str());
        return 1;
    }
    Xvfb server;
    server.Start();
    if (server.Display().empty())
        return 1;
    TestDesk desk;
    desk.Connect();
    Measure(desk, 1);
    Measure(desk, FloodKeys);
    server.Stop();
    for (const char *suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(hive.string() + suffix);
    std::fflush(stdout);
    _exit(0);
}
