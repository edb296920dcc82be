// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The real tumblewick-settings on a display of its own, with a temporary
// hive and a drive C of its own: TUMBLEWICK.SCR linked to the real saver
// (with drive C's picture and password libraries from the build tree), and
// RECORDER.SCR, the tests' recording saver. No display program is installed
// in the data folders it searches (XDG_DATA_DIRS) unless a test says so.
#include "tests/support/RunProgram.h"
#include "tests/support/TempHive.h"
#include "tests/support/TestDesk.h"
#include "tests/support/Xvfb.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

inline constexpr char PageTitle[] = "Display Properties";
inline constexpr char DesktopKey[] = "Control Panel\\desktop";
inline constexpr char OurSaver[] = "C:\\WINDOWS\\SYSTEM\\TUMBLEWICK.SCR";
inline constexpr char RecordingSaver[] = "C:\\WINDOWS\\RECORDER.SCR";
// The preview box's size.
inline constexpr int BoxWidth = 152;
inline constexpr int BoxHeight = 112;

inline constexpr std::uint32_t KeyEscape = 0xFF1B;
inline constexpr std::uint32_t KeyUp = 0xFF52;
inline constexpr std::uint32_t KeyDown = 0xFF54;
inline constexpr std::uint32_t KeyHome = 0xFF50;
inline constexpr std::uint32_t KeyEnd = 0xFF57;

// A process of the page's, as the process table shows it.
struct ChildProcess {
    pid_t Pid;
    std::vector<std::string> Arguments;
};

class PageTest : public TempHive {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the page; its window once it shows.
    xcb_window_t StartPage();
    // Presses Alt and the key of letter in the page.
    void Accelerator(char letter);
    // The preview box: the page's window of the box's size; XCB_WINDOW_NONE
    // when there is none.
    xcb_window_t PreviewBox();
    // The processes of the page's runs that are alive, with their arguments:
    // its children and theirs.
    std::vector<ChildProcess> Children();
    // The child whose arguments begin with first, once there is one.
    std::optional<ChildProcess> WaitForChild(const std::string &first, const std::string &second);
    // The recording saver's lines so far: "PID ARGUMENTS".
    std::vector<std::string> Recorded();
    // The pid of the recording saver's run with arguments, once it is recorded.
    std::optional<pid_t> WaitForRecorded(const std::string &arguments);
    // Lets the recording saver's runs other than previews end.
    void EndRecordedRuns();
    // The preview box's pixels.
    ScreenPixels GrabBox(xcb_window_t box);
    // Saves what the screen shows of the page as a PNG file of that name in
    // the build tree's screenshot folder; false when it cannot.
    bool SaveScreenshot(const std::string &fileName);

    Xvfb FXvfb;
    TestDesk FDesk;
    std::unique_ptr<RunningProgram> FPage;
    xcb_window_t FPageWindow = XCB_WINDOW_NONE;
    std::filesystem::path FDrive;
    std::filesystem::path FLog;
    std::optional<std::string> FDataFolders;
};
