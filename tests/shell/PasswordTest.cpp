// SPDX-License-Identifier: GPL-2.0-or-later
// The full-screen saver when the desktop settings require the password:
// the system's prompt in front of it, with or without a window manager, the
// picture moving behind, and the entered password deciding whether the run
// ends.
#include "tests/shell/SaverFixture.h"
#include "tests/support/Poll.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace std::chrono_literals;

constexpr char DesktopKey[] = "Control Panel\\desktop";
constexpr char UsePasswordValue[] = "ScreenSaveUsePassword";
constexpr char Password[] = "sesame42";
constexpr std::uint32_t PictureColour = 0x00FF40;

class PasswordTest : public SaverTest, public ::testing::WithParamInterface<Desktop> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SaverTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(SetUpDesktop(GetParam()));
        // Black around a picture of one colour, so that the prompt's own
        // pixels tell from the saver's.
        StoreSetting("EraseBkgd", "1");
        StorePicture(40, 30, PictureColour);
        ASSERT_NO_FATAL_FAILURE(RequirePassword(Password));
    }
};

TEST_P(PasswordTest, WrongPasswordKeepsTheSaverAndTheRightOneEndsIt) {
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    const xcb_window_t prompt = OpenPrompt({PictureColour});
    ASSERT_NE(prompt, XCB_WINDOW_NONE);
    EXPECT_TRUE(PictureMovesBeside(prompt)) << "the picture stands still behind the prompt";

    TypeLine("wrong");
    EXPECT_TRUE(PollUntil([&] { return !FDesk.Viewable(prompt); }, WindowLimit))
        << "the prompt stays after a wrong password";
    ASSERT_NO_FATAL_FAILURE(WaitUntilSaverTakesInput());
    EXPECT_TRUE(FProgram->Running());
    EXPECT_EQ(FDesk.Cardinal(FDesk.Root(), ScreenSaverRunning), std::nullopt);

    ASSERT_NE(OpenPrompt({PictureColour}), XCB_WINDOW_NONE);
    TypeLine(Password);
    ExpectEndedCleanly();
}

INSTANTIATE_TEST_SUITE_P(Saver, PasswordTest, ::testing::Values(Desktop::Bare, Desktop::Managed),
                         DesktopName);

// Without a separate password: the login password, through the tests' own
// PAM configuration (tests/syslib/TestPamModule.cpp) and the tests' build of
// PASSWORD.CPL, which reads where that configuration is from the
// environment it is started with.
class SaverLoginPasswordTest : public SaverTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SaverTest::SetUp());
        StoreSetting("EraseBkgd", "1");
        StorePicture(40, 30, PictureColour);
        // The password required, and no separate password stored.
        StoreDword(DesktopKey, UsePasswordValue, 1);
        const std::filesystem::path system = FDirectory / "drive_c" / "WINDOWS" / "SYSTEM";
        std::filesystem::create_directories(system);
        std::filesystem::create_symlink(TEST_PASSWORD_CPL, system / "PASSWORD.CPL");
        FPamFolder = FDirectory / "pam.d";
        std::filesystem::create_directory(FPamFolder);
        setenv("TUMBLEWICK_DRIVE_C", (FDirectory / "drive_c").c_str(), 1);
        setenv("TUMBLEWICK_TEST_PAM_FOLDER", FPamFolder.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("TUMBLEWICK_DRIVE_C");
        unsetenv("TUMBLEWICK_TEST_PAM_FOLDER");
        SaverTest::TearDown();
    }

    // The service's file with one line for the tests' module.
    void Configure(const std::string &arguments) {
        std::ofstream(FPamFolder / "tumblewick")
            << "auth required " TEST_PAM_MODULE " " << arguments << '\n';
    }

    // Types text at an open prompt: the prompt goes, the saver goes on and
    // takes input again.
    void ExpectRefused(xcb_window_t prompt, const std::string &text) {
        TypeLine(text);
        EXPECT_TRUE(PollUntil([&] { return !FDesk.Viewable(prompt); }, WindowLimit))
            << "the prompt stays after a refused password";
        ASSERT_NO_FATAL_FAILURE(WaitUntilSaverTakesInput());
        EXPECT_TRUE(FProgram->Running());
        EXPECT_EQ(FDesk.Cardinal(FDesk.Root(), ScreenSaverRunning), std::nullopt);
    }

    std::filesystem::path FPamFolder;
};

constexpr char LoginPassword[] = "login42";

// Regions larger than this are no heap or stack of the saver but a
// sanitizer's shadow memory, reserved and never written.
constexpr std::uint64_t LargestRegion = std::uint64_t(1) << 32;

// Every readable part of process's memory, as a core dump of it would hold.
std::string MemoryOf(pid_t process) {
    std::ifstream maps("/proc/" + std::to_string(process) + "/maps");
    std::ifstream memory("/proc/" + std::to_string(process) + "/mem", std::ios::binary);
    std::string contents;
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, permissions;
        fields >> range >> permissions;
        if (permissions.empty() || permissions[0] != 'r')
            continue;
        const std::size_t dash = range.find('-');
        const std::uint64_t start = std::stoull(range.substr(0, dash), nullptr, 16);
        const std::uint64_t end = std::stoull(range.substr(dash + 1), nullptr, 16);
        if (end - start > LargestRegion)
            continue;
        std::string part(end - start, '\0');
        memory.clear();
        memory.seekg(static_cast<std::streamoff>(start));
        memory.read(part.data(), static_cast<std::streamsize>(part.size()));
        part.resize(static_cast<std::size_t>(std::max<std::streamsize>(memory.gcount(), 0)));
        contents += part;
    }
    return contents;
}

std::string Utf16Of(const std::string &ascii) {
    std::string wide;
    for (const char c : ascii) {
        wide += c;
        wide += '\0';
    }
    return wide;
}

TEST_F(SaverLoginPasswordTest, LoginPasswordEndsTheSaverAndAnotherOneKeepsIt) {
    Configure(std::string("password=") + LoginPassword);
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    const xcb_window_t prompt = OpenPrompt({PictureColour});
    ASSERT_NE(prompt, XCB_WINDOW_NONE);
    ASSERT_NO_FATAL_FAILURE(ExpectRefused(prompt, "login43"));
    ASSERT_NE(OpenPrompt({PictureColour}), XCB_WINDOW_NONE);
    TypeLine(LoginPassword);
    ExpectEndedCleanly();
}

TEST_F(SaverLoginPasswordTest, PamThatFailsKeepsTheSaver) {
    std::ofstream(FPamFolder / "tumblewick") << "auth required pam_no_such_module.so\n";
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    const xcb_window_t prompt = OpenPrompt({PictureColour});
    ASSERT_NE(prompt, XCB_WINDOW_NONE);
    ASSERT_NO_FATAL_FAILURE(ExpectRefused(prompt, LoginPassword));
}

TEST_F(SaverLoginPasswordTest, PictureMovesBehindTheCheckingPrompt) {
    Configure(std::string("pause=3000 password=") + LoginPassword);
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    const xcb_window_t prompt = OpenPrompt({PictureColour});
    ASSERT_NE(prompt, XCB_WINDOW_NONE);
    TypeLine(LoginPassword);
    // The check takes three seconds; the picture moves meanwhile, with the
    // prompt still up.
    const ScreenPixels first = ScreenBeside(prompt);
    EXPECT_TRUE(PollUntil([&] { return ScreenBeside(prompt) != first; }, 2000ms))
        << "the picture stands still while the password is checked";
    EXPECT_TRUE(FDesk.Viewable(prompt));
    ExpectEndedCleanly();
}

TEST_F(SaverLoginPasswordTest, NoTypedPasswordStaysInTheSaversMemory) {
    Configure(std::string("password=") + LoginPassword);
    ASSERT_NO_FATAL_FAILURE(StartSaverForInput());
    // Keys without Shift, which the tests type as they are.
    const std::string typed = "wr0ngentry7qz";
    const xcb_window_t prompt = OpenPrompt({PictureColour});
    ASSERT_NE(prompt, XCB_WINDOW_NONE);
    ASSERT_NO_FATAL_FAILURE(ExpectRefused(prompt, typed));
    // The prompt open again, as a user finds it after a wrong entry.
    ASSERT_NE(OpenPrompt({PictureColour}), XCB_WINDOW_NONE);
    const std::string memory = MemoryOf(FProgram->Process());
    ASSERT_GT(memory.size(), 1000000u) << "the saver's memory cannot be read";
    EXPECT_EQ(memory.find(typed), std::string::npos) << "the typed text, in UTF-8";
    EXPECT_EQ(memory.find(Utf16Of(typed)), std::string::npos) << "the typed text, in UTF-16";
}

} // namespace
