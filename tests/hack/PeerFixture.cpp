// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/hack/PeerFixture.h"

#include "tests/support/Poll.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The unprivileged user (nobody) and its group.
constexpr char UserId[] = "65534";

bool Root() {
    return geteuid() == 0;
}

std::vector<std::string> AsUser(const std::vector<std::string> &words) {
    if (!Root())
        return words;
    std::vector<std::string> wrapped{"--reuid=" + std::string(UserId),
                                     "--regid=" + std::string(UserId), "--clear-groups"};
    wrapped.insert(wrapped.end(), words.begin(), words.end());
    return wrapped;
}

std::string ProgramOf(const std::vector<std::string> &words) {
    return Root() ? "setpriv" : words.front();
}

std::vector<std::string> ArgumentsOf(const std::vector<std::string> &words) {
    std::vector<std::string> wrapped = AsUser(words);
    if (!Root())
        wrapped.erase(wrapped.begin());
    return wrapped;
}

// The parent's id and the state letter from /proc/PID/stat, whose second
// field (the name, in parentheses) may itself hold spaces and parentheses.
bool ReadStat(pid_t process, pid_t &parent, char &state, std::string &name) {
    std::ifstream file("/proc/" + std::to_string(process) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t open = text.find('(');
    const std::size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos)
        return false;
    name = text.substr(open + 1, close - open - 1);
    std::istringstream rest(text.substr(close + 1));
    rest >> state >> parent;
    return static_cast<bool>(rest);
}

} // namespace

void PeerTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(ShellTest::SetUp());
    StoreSetting("EraseBkgd", "1");
    StorePicture(PeerPictureWidth, PeerPictureHeight, PeerPictureColour);
    FHome = FDirectory / "home";
    const std::filesystem::path runtime = FDirectory / "runtime";
    std::filesystem::create_directories(FHome);
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    SetEnvironment("HOME", FHome.string());
    SetEnvironment("XDG_RUNTIME_DIR", runtime.string());
    // A copy among the test's files, which the saver's user may run
    // wherever the build tree lies.
    FPrograms = FDirectory / "bin";
    std::filesystem::create_directories(FPrograms);
    std::filesystem::copy_file(TUMBLEWICK_EXECUTABLE, FPrograms / "tumblewick-hack");
    const char *path = std::getenv("PATH");
    SetEnvironment("PATH", FPrograms.string() + ":" + (path ? path : "/usr/bin:/bin"));
}

void PeerTest::TearDown() {
    ShellTest::TearDown();
    for (const auto &[name, value] : FSavedEnvironment) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}

void PeerTest::SetEnvironment(const char *name, const std::string &value) {
    const char *previous = std::getenv(name);
    FSavedEnvironment.emplace_back(name,
                                   previous ? std::optional<std::string>(previous) : std::nullopt);
    setenv(name, value.c_str(), 1);
}

void PeerTest::HandOverFiles() {
    if (!Root())
        return;
    const ProgramResult result =
        RunProgram("chown", {"-R", std::string(UserId) + ":" + UserId, FDirectory.string()});
    ASSERT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0) << result.err;
}

std::unique_ptr<RunningProgram> PeerTest::StartAsUser(const std::vector<std::string> &words) {
    auto program = std::make_unique<RunningProgram>(ProgramOf(words), ArgumentsOf(words));
    EXPECT_TRUE(program->Started()) << words.front();
    return program;
}

ProgramResult PeerTest::RunAsUser(const std::vector<std::string> &words) {
    return RunProgram(ProgramOf(words), ArgumentsOf(words));
}

std::optional<pid_t> PeerTest::DescendantNamed(pid_t process, const std::string &name) {
    std::vector<pid_t> family{process};
    std::vector<std::pair<pid_t, pid_t>> parents;
    std::vector<std::pair<pid_t, std::string>> living;
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        const std::string id = entry.path().filename().string();
        if (id.find_first_not_of("0123456789") != std::string::npos)
            continue;
        pid_t parent = 0;
        char state = 0;
        std::string processName;
        if (!ReadStat(static_cast<pid_t>(std::stol(id)), parent, state, processName))
            continue;
        parents.emplace_back(static_cast<pid_t>(std::stol(id)), parent);
        if (state != 'Z')
            living.emplace_back(static_cast<pid_t>(std::stol(id)), processName);
    }
    // Grows the family a generation at a time until it grows no more.
    for (std::size_t known = 0; known != family.size();) {
        known = family.size();
        for (const auto &[child, parent] : parents) {
            if (std::find(family.begin(), family.end(), parent) != family.end() &&
                std::find(family.begin(), family.end(), child) == family.end())
                family.push_back(child);
        }
    }
    for (const auto &[id, processName] : living) {
        if (id != process && processName == name &&
            std::find(family.begin(), family.end(), id) != family.end())
            return id;
    }
    return std::nullopt;
}

std::vector<std::string> PeerTest::CommandLineOf(pid_t process) {
    std::ifstream file("/proc/" + std::to_string(process) + "/cmdline");
    std::vector<std::string> words;
    std::string word;
    while (std::getline(file, word, '\0'))
        words.push_back(word);
    return words;
}

void PeerTest::ExpectPictureMoving(std::int16_t x, std::int16_t y, std::uint16_t width,
                                   std::uint16_t height, std::int32_t pictureWidth,
                                   std::int32_t pictureHeight) {
    ColourSpread first;
    EXPECT_TRUE(PollUntil(
        [&] {
            first = SpreadOf(FDesk.Grab(x, y, width, height), PeerPictureColour);
            if (pictureWidth == AnySize)
                return first.Count > 0;
            return first.Width() == pictureWidth && first.Height() == pictureHeight &&
                   first.Count == static_cast<std::int64_t>(pictureWidth) * pictureHeight;
        },
        WindowLimit))
        << "no whole picture of " << pictureWidth << " x " << pictureHeight << "; seen "
        << first.Width() << " x " << first.Height();
    EXPECT_TRUE(PollUntil(
        [&] {
            const ColourSpread now = SpreadOf(FDesk.Grab(x, y, width, height), PeerPictureColour);
            return now.Count > 0 && (now.Left != first.Left || now.Top != first.Top);
        },
        WindowLimit))
        << "the picture does not move";
}
