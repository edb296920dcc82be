// SPDX-License-Identifier: GPL-2.0-or-later
// VerifyScreenSavePwd without a separate password: the login password,
// checked through PAM with a configuration of the test's own, whose module
// (tests/syslib/TestPamModule.cpp) does what its arguments say.
#include "tests/syslib/SystemLibraryTest.h"

#include <QLabel>
#include <QTimer>
#include <fstream>
#include <security/pam_appl.h>

namespace {

using namespace std::chrono_literals;

constexpr char PamFolderVariable[] = "TUMBLEWICK_TEST_PAM_FOLDER";
constexpr int WatchIntervalMs = 5;
constexpr char LoginPassword[] = "Login Grüße 7";

// What the prompt showed for one entry.
struct PromptSeen {
    std::int32_t answer = -1;
    QString request;
    QString status;
    QString messages;
    // The prompt said it was checking, with its box and buttons disabled.
    bool checkingShown = false;
};

QString TextOf(QDialog &dialog, const char *name) {
    const auto *label = dialog.findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

class LoginPasswordTest : public SystemLibraryTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SystemLibraryTest::SetUp());
        FPamFolder = FDirectory / "pam.d";
        std::filesystem::create_directory(FPamFolder);
        FRecord = FDirectory / "pam-record";
        setenv(PamFolderVariable, FPamFolder.c_str(), 1);
    }
    void TearDown() override {
        unsetenv(PamFolderVariable);
        SystemLibraryTest::TearDown();
    }

    // The service's file: auth lines, each the module with arguments, or
    // one given whole (a line that starts with "auth").
    void Configure(const std::vector<std::string> &lines) {
        std::ofstream file(FPamFolder / "tumblewick");
        for (const std::string &line : lines) {
            if (line.starts_with("auth"))
                file << line << '\n';
            else
                file << "auth required " TEST_PAM_MODULE " record=" << FRecord.string() << ' '
                     << line << '\n';
        }
    }
    // The module's record of calls, one line each.
    std::vector<std::string> Record() const {
        std::ifstream file(FRecord);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    PromptSeen Enter(const QString &password) {
        PromptSeen seen;
        WhenDialogShows([&](QDialog &dialog) {
            seen.request = dialog.findChild<QLabel *>()->text();
            auto *watch = new QTimer(&dialog);
            QObject::connect(watch, &QTimer::timeout, &dialog, [&seen, &dialog] {
                const auto *box = dialog.findChild<QWidget *>("ebPassword");
                seen.checkingShown =
                    seen.checkingShown ||
                    (TextOf(dialog, "lblStatus").startsWith("Checking") && box &&
                     !box->isEnabled() && !dialog.findChild<QDialogButtonBox *>()->isEnabled());
            });
            watch->start(WatchIntervalMs);
            Fill(dialog, "ebPassword", password);
            Press(dialog, QDialogButtonBox::Ok);
            seen.status = TextOf(dialog, "lblStatus");
            seen.messages = TextOf(dialog, "lblMessages");
        });
        seen.answer = FVerify(0);
        return seen;
    }

    std::filesystem::path FPamFolder;
    std::filesystem::path FRecord;
};

// An argument with spaces goes in brackets.
const std::string RightPassword = std::string("[password=") + LoginPassword + "]";

TEST_F(LoginPasswordTest, RightLoginPasswordIsAcceptedAndRefreshesTheCredentials) {
    Configure({RightPassword});
    const PromptSeen seen = Enter(QString::fromUtf8(LoginPassword));
    EXPECT_NE(seen.answer, 0);
    EXPECT_TRUE(seen.request.startsWith("Type the login password of "))
        << seen.request.toStdString();
    EXPECT_EQ(Record(), (std::vector<std::string>{"authenticate",
                                                  "setcred " + std::to_string(PAM_REFRESH_CRED)}));
}

// Every entry that must not unlock, and the line the prompt then shows.
struct RefusalCase {
    const char *what;
    std::vector<std::string> configuration;
    const char *entered;
    const char *status;
};

void PrintTo(const RefusalCase &testCase, std::ostream *stream) {
    *stream << testCase.what;
}

class LoginRefusalTest : public LoginPasswordTest,
                         public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(LoginRefusalTest, EntryFailsAndThePromptSaysWhy) {
    const RefusalCase &testCase = GetParam();
    if (!testCase.configuration.empty())
        Configure(testCase.configuration);
    const PromptSeen seen = Enter(QString::fromUtf8(testCase.entered));
    EXPECT_EQ(seen.answer, 0);
    EXPECT_TRUE(seen.status.startsWith(testCase.status)) << seen.status.toStdString();
    // Refreshing the credentials follows only a right password.
    for (const std::string &line : Record())
        EXPECT_FALSE(line.starts_with("setcred")) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Pam, LoginRefusalTest,
    ::testing::Values(
        RefusalCase{
            "WrongPassword", {RightPassword}, "login grüße 7", "The password is not correct."},
        RefusalCase{
            "Denied", {"auth required pam_deny.so"}, LoginPassword, "The password is not correct."},
        RefusalCase{"MissingService",
                    {},
                    LoginPassword,
                    "The login password cannot be checked: the PAM service \"tumblewick\" is "
                    "not installed."},
        RefusalCase{"MissingModule",
                    {"auth required pam_no_such_module.so"},
                    LoginPassword,
                    "The login password could not be checked: "},
        RefusalCase{"EchoedQuestion",
                    {"echo " + RightPassword},
                    LoginPassword,
                    "The system asked for more than the password"},
        RefusalCase{"EchoedQuestionIgnoredByTheModule",
                    {"echo lenient " + RightPassword},
                    LoginPassword,
                    "The system asked for more than the password"},
        RefusalCase{"SecondPassword",
                    {"twice lenient " + RightPassword},
                    LoginPassword,
                    "The system asked for more than the password"}),
    [](const auto &testCase) { return std::string(testCase.param.what); });

TEST_F(LoginPasswordTest, PamMessagesAreShownInThePrompt) {
    Configure({"[info=Your password expires in 3 days] [error=Caps Lock is on] " + RightPassword});
    const PromptSeen seen = Enter("wrong");
    EXPECT_EQ(seen.answer, 0);
    EXPECT_EQ(seen.messages, "Your password expires in 3 days\nCaps Lock is on");
}

TEST_F(LoginPasswordTest, SeparatePasswordIsAskedInsteadAndPamIsNotConsulted) {
    Configure({RightPassword});
    StorePasswordOf("separate");
    EXPECT_EQ(Enter(QString::fromUtf8(LoginPassword)).answer, 0);
    const PromptSeen seen = Enter("separate");
    EXPECT_NE(seen.answer, 0);
    EXPECT_EQ(seen.request, "Type the screen-saver password:");
    EXPECT_TRUE(Record().empty());
}

TEST_F(LoginPasswordTest, RemovingTheSeparatePasswordBringsTheLoginPasswordBack) {
    Configure({RightPassword});
    StorePasswordOf("separate");
    EXPECT_EQ(ChangeEntering("separate", "", ""), 0u);
    EXPECT_EQ(Enter("separate").answer, 0);
    EXPECT_NE(Enter(QString::fromUtf8(LoginPassword)).answer, 0);
    EXPECT_EQ(Record().front(), "authenticate");
}

TEST_F(LoginPasswordTest, SlowCheckSaysSoAndKeepsTheCallersLoopServed) {
    Configure({"pause=2000 " + RightPassword});
    CountingThread thread;
    thread.Start();
    const auto start = std::chrono::steady_clock::now();
    const PromptSeen seen = Enter(QString::fromUtf8(LoginPassword));
    const auto took = std::chrono::steady_clock::now() - start;
    const int count = thread.Count();
    thread.RequestStop();
    while (!thread.Finished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, WatchIntervalMs);
    thread.WaitFor();
    EXPECT_NE(seen.answer, 0);
    EXPECT_TRUE(seen.checkingShown);
    EXPECT_GE(took, 2s);
    // At a step each millisecond or so, two seconds of checking serve many.
    EXPECT_GT(count, 100);
}

} // namespace
