// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/desk/PageFixture.h"

#include "tests/support/Poll.h"

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Gives a test a private drive C and X display, runs the settings program there, works it with
// faked keys and watches it through the window tree, /proc, the recording saver's log and screen
// pixels. SetUp lays out files and environment before starting the display; StartPage then fills
// FPage and FPageWindow, which the key, window and process helpers rely on, so a test calls it
// first. The waiting helpers poll for up to ten seconds and raise no test failure themselves, so
// the caller has to check what they return.
std::string ReadWhole(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The window's descendants, depth first.
void Descendants(TestDesk &desk, xcb_window_t window, std::vector<xcb_window_t> &found) {
    for (const xcb_window_t child : desk.Children(window)) {
        found.push_back(child);
        Descendants(desk, child, found);
    }
}

} // namespace

void PageTest::SetUp() {
    TempHive::SetUp();
    FDrive = FDirectory / "drive_c";
    const fs::path build = BUILD_DRIVE_C;
    fs::create_directories(FDrive / "WINDOWS" / "SYSTEM");
    fs::create_symlink(build / "WINDOWS" / "TILES.BMP", FDrive / "WINDOWS" / "TILES.BMP");
    for (const char *library : {"PASSWORD.CPL", "MPR.DLL"})
        fs::create_symlink(build / "WINDOWS" / "SYSTEM" / library,
                           FDrive / "WINDOWS" / "SYSTEM" / library);
    fs::create_symlink(TUMBLEWICK_EXECUTABLE, FDrive / "WINDOWS" / "SYSTEM" / "TUMBLEWICK.SCR");
    fs::copy_file(RECORDING_SAVER, FDrive / "WINDOWS" / "RECORDER.SCR");
    FLog = FDirectory / "recorded";
    // A program gets its copy of the environment when it starts, so these have to be set before
    // StartPage.
    setenv("TUMBLEWICK_DRIVE_C", FDrive.c_str(), 1);
    setenv("RECORDING_SAVER_LOG", FLog.c_str(), 1);
    // FDataFolders stays empty when the variable was not set, which lets TearDown tell unset from
    // set to nothing.
    if (const char *previous = std::getenv("XDG_DATA_DIRS"))
        FDataFolders = previous;
    setenv("XDG_DATA_DIRS", (FDirectory / "share").c_str(), 1);
    // A fatal failure inside Start would leave just that function; the macro makes SetUp return
    // too, so no connection is tried without a display.
    ASSERT_NO_FATAL_FAILURE(FXvfb.Start());
    ASSERT_NO_FATAL_FAILURE(FDesk.Connect());
}

void PageTest::TearDown() {
    // The page is a client of the display, so it goes first.
    FPage.reset();
    FXvfb.Stop();
    unsetenv("TUMBLEWICK_DRIVE_C");
    unsetenv("RECORDING_SAVER_LOG");
    if (FDataFolders)
        setenv("XDG_DATA_DIRS", FDataFolders->c_str(), 1);
    else
        unsetenv("XDG_DATA_DIRS");
    TempHive::TearDown();
}

xcb_window_t PageTest::StartPage() {
    // The new program starts before the old FPage is released. A test that starts the page twice
    // must let the first one end, or the search by title could find the old window.
    FPage = std::make_unique<RunningProgram>(SETTINGS_EXECUTABLE, std::vector<std::string>{});
    std::optional<xcb_window_t> page;
    PollUntil(
        [&] {
            page = FDesk.FindTopLevel(PageTitle);
            return page && FDesk.Viewable(*page);
        },
        10s);
    FPageWindow = page.value_or(XCB_WINDOW_NONE);
    return FPageWindow;
}

void PageTest::Accelerator(char letter) {
    FDesk.Focus(FPageWindow);
    const xcb_keycode_t alt = FDesk.KeyCode(KeyAltLeft);
    FDesk.FakeKey(alt, true);
    // For Latin letters and digits the X keysym equals the character code, so 'p' is passed as
    // 0x70. Alt is held around the tap and has to be released, or later keys would arrive as Alt
    // combinations.
    FDesk.TapKey(static_cast<std::uint32_t>(letter));
    FDesk.FakeKey(alt, false);
}

xcb_window_t PageTest::PreviewBox() {
    std::vector<xcb_window_t> windows;
    Descendants(FDesk, FPageWindow, windows);
    // A 152 by 112 window in a wider parent is the box; the saver's window inside it has a parent
    // 152 wide and is passed over.
    for (const xcb_window_t window : windows) {
        const auto geometry = FDesk.Geometry(window);
        // The saver's window inside the box has the box's size too.
        if (geometry && geometry->Width == BoxWidth && geometry->Height == BoxHeight &&
            FDesk.Geometry(geometry->Parent) && FDesk.Geometry(geometry->Parent)->Width != BoxWidth)
            return window;
    }
    return XCB_WINDOW_NONE;
}

std::vector<ChildProcess> PageTest::Children() {
    struct Entry {
        pid_t parent;
        ChildProcess process;
    };
    std::vector<Entry> alive;
    for (const auto &entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process may end during the scan. Its stat then reads as empty text, has no ')' and is
        // skipped.
        const std::string stat = ReadWhole(entry.path() / "stat");
        // The line looks like "12 (name) S 7 ...", and the name may itself hold spaces and
        // brackets, so the fields are counted from the last ')'. Skipping two characters lands on
        // the state, followed by the parent's pid.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        fields >> state >> parent;
        // A zombie has ended and merely waits to be reaped; counting it would keep Children() from
        // becoming empty.
        if (state == 'Z')
            continue;
        ChildProcess child{static_cast<pid_t>(std::stol(name)), {}};
        std::istringstream words(ReadWhole(entry.path() / "cmdline"));
        for (std::string word; std::getline(words, word, '\0');)
            child.Arguments.push_back(word);
        alive.push_back({parent, std::move(child)});
    }
    // The page's runs: its children, and their children, since each run it
    // owns has a guard between the page and the program.
    const auto isChild = [&](pid_t pid) {
        return std::any_of(alive.begin(), alive.end(), [&](const Entry &entry) {
            return entry.process.Pid == pid && entry.parent == FPage->Process();
        });
    };
    std::vector<ChildProcess> children;
    // Moving a process out takes its arguments but leaves the plain number Pid in place, so
    // isChild can still look up entries already moved.
    for (Entry &entry : alive)
        if (entry.parent == FPage->Process() || isChild(entry.parent))
            children.push_back(std::move(entry.process));
    return children;
}

std::optional<ChildProcess> PageTest::WaitForChild(const std::string &first,
                                                   const std::string &second) {
    std::optional<ChildProcess> found;
    PollUntil(
        [&] {
            for (const ChildProcess &child : Children()) {
                // Starts after the program's name and accepts the words at any position: "/p"
                // followed by the box's id matches wherever the pair stands. An empty second
                // accepts whatever follows first.
                for (std::size_t i = 1; i < child.Arguments.size(); ++i) {
                    if (child.Arguments[i] == first &&
                        (second.empty() ||
                         (i + 1 < child.Arguments.size() && child.Arguments[i + 1] == second))) {
                        found = child;
                        return true;
                    }
                }
            }
            return false;
        },
        10s);
    return found;
}

std::vector<std::string> PageTest::Recorded() {
    std::vector<std::string> lines;
    std::istringstream text(ReadWhole(FLog));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

std::optional<pid_t> PageTest::WaitForRecorded(const std::string &arguments) {
    std::optional<pid_t> found;
    PollUntil(
        [&] {
            for (const std::string &line : Recorded()) {
                // "4711 /p 2097" splits at the first space into pid 4711 and arguments "/p 2097",
                // which must match as a whole. The loop runs on after a match, so the latest
                // matching run wins.
                const std::size_t space = line.find(' ');
                if (space != std::string::npos && line.substr(space + 1) == arguments)
                    found = static_cast<pid_t>(std::stol(line.substr(0, space)));
            }
            return found.has_value();
        },
        10s);
    return found;
}

void PageTest::EndRecordedRuns() {
    std::ofstream(FLog.string() + ".end") << "\n";
}

ScreenPixels PageTest::GrabBox(xcb_window_t box) {
    // The box is nested, so its own position is relative to its parent; grabbing needs the
    // position on the screen. A box that is gone gives no pixels.
    const auto place = FDesk.ScreenGeometry(box);
    if (!place)
        return {};
    return FDesk.Grab(static_cast<std::int16_t>(place->X), static_cast<std::int16_t>(place->Y),
                      static_cast<std::uint16_t>(place->Width),
                      static_cast<std::uint16_t>(place->Height));
}

bool PageTest::SaveScreenshot(const std::string &fileName) {
    const auto place = FDesk.Geometry(FPageWindow);
    if (!place)
        return false;
    const ScreenPixels shot = FDesk.Grab(
        static_cast<std::int16_t>(place->X), static_cast<std::int16_t>(place->Y),
        static_cast<std::uint16_t>(place->Width), static_cast<std::uint16_t>(place->Height));
    QImage image(shot.Width, shot.Height, QImage::Format_RGB32);
    for (int y = 0; y < shot.Height; ++y)
        for (int x = 0; x < shot.Width; ++x)
            image.setPixel(x, y, shot.At(x, y));
    // QImage::save does not create missing folders.
    fs::create_directories(SCREENSHOT_FOLDER);
    return image.save(QString::fromStdString((fs::path(SCREENSHOT_FOLDER) / fileName).string()),
                      "PNG");
}
