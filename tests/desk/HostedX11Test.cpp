// SPDX-License-Identifier: GPL-2.0-or-later
// XScreenSaver's display programs installed on the system, on the page:
// listed once each by their labels among the savers of drive C, never when
// only described, previewed in the monitor's screen through the host, run
// full screen by "Preview", and stored by the paths of their descriptions.
#include "platform/registry/Registry.h"
#include "tests/desk/PageFixture.h"
#include "tests/support/Poll.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

constexpr char SystemDescriptions[] = "/usr/share/xscreensaver/config";
constexpr char SystemPrograms[] = "/usr/libexec/xscreensaver";
constexpr char PopSquares[] = "/usr/share/xscreensaver/config/popsquares.xml";
constexpr std::uint32_t Black = 0x000000;
// Colours that the squares show in the box once they pulse.
constexpr std::size_t SquaresShades = 8;

// A saver as the page's list should hold it: what is shown, and the word
// that names it in its preview's command line (the saver's own path, or
// the description that the host is given).
struct ListedSaver {
    std::string Label;
    std::string Named;
};

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The name and label of a description, read from its opening tag.
std::optional<std::pair<std::string, std::string>> NameAndLabel(const fs::path &description) {
    std::ifstream file(description);
    std::stringstream text;
    text << file.rdbuf();
    static const std::regex tag("<screensaver\\s[^>]*>");
    static const std::regex name("\\sname=\"([^\"]+)\"");
    static const std::regex label("\\s_label=\"([^\"]+)\"");
    const std::string whole = text.str();
    std::smatch opening;
    if (!std::regex_search(whole, opening, tag))
        return std::nullopt;
    const std::string attributes = opening.str();
    std::smatch foundName;
    std::smatch foundLabel;
    if (!std::regex_search(attributes, foundName, name) ||
        !std::regex_search(attributes, foundLabel, label))
        return std::nullopt;
    return std::pair(foundName[1].str(), foundLabel[1].str());
}

// A prefix of the test's own before the system's data folder: one program
// described and installed (Debian's popsquares under another name and
// label), one only described.
class HostedPageTest : public PageTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PageTest::SetUp());
        const fs::path prefix = FDirectory / "prefix";
        const fs::path descriptions = prefix / "share" / "xscreensaver" / "config";
        fs::create_directories(descriptions);
        fs::create_directories(prefix / "libexec" / "xscreensaver");
        std::ofstream(descriptions / "zigzag.xml")
            << R"(<screensaver name="zigzag" _label="Quiet Rainbow"><command arg="--root"/>)"
            << "</screensaver>\n";
        fs::create_symlink(fs::path(SystemPrograms) / "popsquares",
                           prefix / "libexec" / "xscreensaver" / "zigzag");
        FZigzag = (descriptions / "zigzag.xml").string();
        // Described, but not installed: never listed.
        std::ofstream(descriptions / "ghost.xml")
            << R"(<screensaver name="ghost" _label="Ghost Lights"/>)"
            << "\n";
        // The recording saver leaves no trace of its preview in its command
        // line, which the walk through the list reads.
        fs::remove(FDrive / "WINDOWS" / "RECORDER.SCR");
        setenv("XDG_DATA_DIRS", ((prefix / "share").string() + ":/usr/share").c_str(), 1);
    }

    // What the list should hold after "(None)", in its order.
    std::vector<ListedSaver> ExpectedList() const {
        std::vector<ListedSaver> savers = {
            {"TUMBLEWICK", (FDrive / "WINDOWS" / "SYSTEM" / "TUMBLEWICK.SCR").string()},
            {"Quiet Rainbow", FZigzag},
        };
        for (const auto &entry : fs::directory_iterator(SystemDescriptions)) {
            const auto described = NameAndLabel(entry.path());
            if (described &&
                access((fs::path(SystemPrograms) / described->first).c_str(), X_OK) == 0)
                savers.push_back({described->second, entry.path().string()});
        }
        std::sort(savers.begin(), savers.end(),
                  [](const auto &a, const auto &b) { return Lowered(a.Label) < Lowered(b.Label); });
        return savers;
    }

    // The preview that runs in the box now: its process, and the word that
    // names its saver (the one before "/p").
    std::optional<std::pair<pid_t, std::string>> CurrentPreview() {
        const std::string box = std::to_string(PreviewBox());
        for (const ChildProcess &child : Children()) {
            const auto &words = child.Arguments;
            for (std::size_t i = 1; i + 1 < words.size(); ++i) {
                if (words[i] == "/p" && words[i + 1] == box)
                    return std::pair(child.Pid, words[i - 1]);
            }
        }
        return std::nullopt;
    }
    // The saver of the first preview in the box other than the process
    // previous, which becomes the new one.
    std::optional<std::string> NextPreview(pid_t &previous) {
        std::optional<std::string> named;
        PollUntil(
            [&] {
                const auto preview = CurrentPreview();
                if (!preview || preview->first == previous)
                    return false;
                previous = preview->first;
                named = preview->second;
                return true;
            },
            10s);
        return named;
    }
    // True once the preview in the box is one of the saver that named names,
    // within a few seconds.
    bool PreviewOf(const std::string &named) {
        return PollUntil(
            [&] {
                const auto preview = CurrentPreview();
                return preview && preview->second == named;
            },
            10s);
    }

    // Focuses the list, which follows the tabs in the focus order.
    void FocusList() {
        FDesk.Focus(FPageWindow);
        FDesk.TapKey(KeyTab);
    }

    // Types text into the focused list, which chooses the first entry that
    // begins with it.
    void Type(const std::string &text) {
        for (const char letter : Lowered(text))
            FDesk.TapKey(static_cast<std::uint32_t>(letter));
    }

    std::string FZigzag;
};

TEST_F(HostedPageTest, EachInstalledProgramIsListedOnceByItsLabelAndNoneOnlyDescribed) {
    const std::vector<ListedSaver> expected = ExpectedList();
    ASSERT_GT(expected.size(), 3u) << "no display program of Debian's is installed";
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    FocusList();
    // From "(None)" down the list, each entry's preview names its saver.
    pid_t preview = 0;
    for (const ListedSaver &saver : expected) {
        FDesk.TapKey(KeyDown);
        ASSERT_EQ(NextPreview(preview), saver.Named) << "at " << saver.Label;
    }
    // Nothing follows the last.
    FDesk.TapKey(KeyHome);
    EXPECT_TRUE(PollUntil([&] { return Children().empty(); }, 10s));
    FDesk.TapKey(KeyEnd);
    EXPECT_EQ(NextPreview(preview), expected.back().Named);

    // The list shows the label: typing it chooses the program.
    Type("Quiet");
    EXPECT_TRUE(PreviewOf(FZigzag));
}

// The preview's pixels change inside the box and nowhere else on the page.
TEST_F(HostedPageTest, AChosenProgramPreviewsInTheMonitorsScreenOnly) {
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    FocusList();
    Type("Pop");
    ASSERT_TRUE(PreviewOf(PopSquares));
    const xcb_window_t box = PreviewBox();
    const auto page = FDesk.ScreenGeometry(FPageWindow);
    const auto inside = FDesk.ScreenGeometry(box);
    ASSERT_TRUE(page && inside);
    ASSERT_TRUE(PollUntil(
        [&] {
            const ScreenPixels pixels = GrabBox(box);
            return std::any_of(pixels.Pixels.begin(), pixels.Pixels.end(),
                               [](std::uint32_t pixel) { return pixel != Black; });
        },
        10s))
        << "the box stays black";

    const auto grabPage = [&] {
        return FDesk.Grab(static_cast<std::int16_t>(page->X), static_cast<std::int16_t>(page->Y),
                          static_cast<std::uint16_t>(page->Width),
                          static_cast<std::uint16_t>(page->Height));
    };
    const std::int32_t left = inside->X - page->X;
    const std::int32_t top = inside->Y - page->Y;
    const auto inBox = [&](std::int32_t x, std::int32_t y) {
        return x >= left && x < left + inside->Width && y >= top && y < top + inside->Height;
    };
    ScreenPixels previous = grabPage();
    int boxChanges = 0;
    std::int64_t outsideChanged = 0;
    // A few changes of the picture, each against the page as it was before.
    EXPECT_TRUE(PollUntil(
        [&] {
            const ScreenPixels now = grabPage();
            bool changed = false;
            for (std::int32_t y = 0; y < now.Height; ++y) {
                for (std::int32_t x = 0; x < now.Width; ++x) {
                    if (now.At(x, y) == previous.At(x, y))
                        continue;
                    if (inBox(x, y))
                        changed = true;
                    else
                        ++outsideChanged;
                }
            }
            previous = now;
            return changed && ++boxChanges == 5;
        },
        10s))
        << "the picture in the box changed " << boxChanges << " times";
    EXPECT_EQ(outsideChanged, 0) << "pixels changed outside the box";
}

TEST_F(HostedPageTest, PreviewRunsTheProgramFullScreenThroughTheHost) {
    StoreText(DesktopKey, "SCRNSAVE.EXE", PopSquares);
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    ASSERT_TRUE(PreviewOf(PopSquares));
    const auto before = CurrentPreview();
    ASSERT_TRUE(before);

    Accelerator('v');
    const std::optional<ChildProcess> run = WaitForChild("/s", "");
    ASSERT_TRUE(run);
    const auto words = run->Arguments;
    const auto runSwitch = std::find(words.begin(), words.end(), "/s");
    ASSERT_GE(runSwitch - words.begin(), 2);
    EXPECT_EQ(*(runSwitch - 1), PopSquares);
    EXPECT_EQ(fs::path(*(runSwitch - 2)).filename(), "tumblewick-host");

    // Its window covers the whole screen, and the program draws in it.
    ASSERT_TRUE(PollUntil(
        [&] {
            const auto topmost = FDesk.Geometry(FDesk.TopmostTopLevel());
            return topmost && topmost->Width == 1024 && topmost->Height == 768;
        },
        10s));
    ScreenPixels first;
    ASSERT_TRUE(PollUntil(
        [&] {
            first = FDesk.Grab(0, 0, 1024, 768);
            return std::any_of(first.Pixels.begin(), first.Pixels.end(),
                               [](std::uint32_t pixel) { return pixel != Black; });
        },
        10s))
        << "the screen stays black";
    EXPECT_TRUE(PollUntil([&] { return FDesk.Grab(0, 0, 1024, 768) != first; }, 10s));

    // A key ends it once it has the keyboard, and the preview comes back.
    EXPECT_TRUE(PollUntil(
        [&] {
            FDesk.TapKey('x');
            return !ProcessAlive(run->Pid);
        },
        10s));
    pid_t preview = before->first;
    EXPECT_EQ(NextPreview(preview), PopSquares);
}

// Words of a run's command line: the host, the description, then the
// saver's switches and nothing after them.
void ExpectHosted(const ChildProcess &run, const std::vector<std::string> &switches) {
    const auto &words = run.Arguments;
    const auto first = std::find(words.begin(), words.end(), switches.front());
    ASSERT_GE(first - words.begin(), 2);
    EXPECT_EQ(fs::path(*(first - 2)).filename(), "tumblewick-host");
    EXPECT_EQ(*(first - 1), PopSquares);
    EXPECT_EQ(std::vector<std::string>(first, words.end()), switches);
}

// Settings... and Change... start the host with the description and their
// switches; a settings run that is killed gives the page back.
TEST_F(HostedPageTest, SettingsAndChangeStartTheHostWithTheirSwitches) {
    constexpr char Disabled[] = "_TUMBLEWICK_DISABLED";
    StoreText(DesktopKey, "SCRNSAVE.EXE", PopSquares);
    StoreDword(DesktopKey, "ScreenSaveUsePassword", 1);
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    ASSERT_TRUE(PreviewOf(PopSquares));

    Accelerator('t');
    const std::optional<ChildProcess> settings = WaitForChild("/c", "");
    ASSERT_TRUE(settings);
    ExpectHosted(*settings, {"/c"});
    // Its dialog disables the page; killed, it leaves the page to enable itself.
    ASSERT_TRUE(PollUntil([&] { return FDesk.Cardinal(FPageWindow, Disabled) == 1u; }, 10s));
    ASSERT_EQ(kill(settings->Pid, SIGKILL), 0);
    ASSERT_TRUE(
        PollUntil([&] { return FDesk.Cardinal(FPageWindow, Disabled) == std::nullopt; }, 10s));

    const std::string page = std::to_string(FPageWindow);
    std::optional<ChildProcess> change;
    // Change... may still be disabled for a moment, until the page has
    // taken the settings run's end.
    ASSERT_TRUE(PollUntil(
        [&] {
            Accelerator('c');
            for (const ChildProcess &child : Children()) {
                const auto &words = child.Arguments;
                const auto found = std::find(words.begin(), words.end(), "/a");
                if (found != words.end() && found + 1 != words.end() && *(found + 1) == page)
                    change = child;
            }
            return change.has_value();
        },
        10s));
    ExpectHosted(*change, {"/a", page});
}

TEST_F(HostedPageTest, OkStoresTheChosenProgramByItsDescriptionsPath) {
    StoreText(DesktopKey, "SCRNSAVE.EXE", OurSaver);
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    FocusList();
    Type("Pop");
    ASSERT_TRUE(PreviewOf(PopSquares));
    FDesk.TapKey(KeyReturn);
    ASSERT_TRUE(FPage->WaitForEnd(10s));
    EXPECT_EQ(Fetch(DesktopKey, "SCRNSAVE.EXE"), (StoredValue{REG_SZ, PopSquares + "\0"s}));
}

TEST_F(HostedPageTest, ScreenshotOfThePageWithAProgramInItsMonitor) {
    StoreText(DesktopKey, "SCRNSAVE.EXE", PopSquares);
    ASSERT_NE(StartPage(), static_cast<xcb_window_t>(XCB_WINDOW_NONE));
    ASSERT_TRUE(PreviewOf(PopSquares));
    const xcb_window_t box = PreviewBox();
    // Once the squares show in their shades, not only the first fill.
    ASSERT_TRUE(PollUntil(
        [&] {
            const ScreenPixels pixels = GrabBox(box);
            return std::set<std::uint32_t>(pixels.Pixels.begin(), pixels.Pixels.end()).size() >=
                   SquaresShades;
        },
        10s));
    EXPECT_TRUE(SaveScreenshot("settings-page-display-program.png"));
}

} // namespace
