// SPDX-License-Identifier: GPL-2.0-or-later
// VerifyScreenSavePwd of PASSWORD.CPL.
#include "platform/framework/Thread.h"
#include "tests/support/Poll.h"
#include "tests/syslib/SystemLibraryTest.h"

#include <QLabel>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The least time a refused entry must take, used as a lower bound only; a slower answer still
// passes.
constexpr auto WrongPasswordDelay = 1000ms;
// How long the UI thread goes on serving calls before the counting thread is held not to have
// ended.
constexpr auto ServeLimit = 10s;
// Long against the thread's pause of 1 ms between steps, so that even a slow machine gets some
// steps done while the prompt is open.
constexpr auto PromptOpenFor = 300ms;

// What the hive may hold when no separate password counts as set.
struct NoPasswordCase {
    // Also becomes the last part of the test's name, so it must be unique in the suite and hold
    // only letters, digits and underscores.
    const char *what;
    // When false, nothing is written, and type and data are ignored.
    bool stored;
    DWORD type;
    std::string data;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const NoPasswordCase &testCase, std::ostream *stream) {
    *stream << testCase.what;
}

class NoPasswordTest : public SystemLibraryTest,
                       public ::testing::WithParamInterface<NoPasswordCase> {};

TEST_P(NoPasswordTest, PromptAsksForTheLoginPassword) {
    if (GetParam().stored)
        Store(DesktopKey, HashValue, GetParam().type, GetParam().data);
    const TDialogCounter dialogs;
    QString request;
    WhenDialogShows([&request](QDialog &dialog) {
        // Looks without an object name and takes the first label found, so the request must come
        // before any other label in the prompt.
        if (const auto *label = dialog.findChild<QLabel *>())
            request = label->text();
        Press(dialog, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(FVerify(0), 0);
    EXPECT_EQ(dialogs.Count(), 1);
    EXPECT_TRUE(request.startsWith("Type the login password of ")) << request.toStdString();
}

// Absent leaves the value out, Empty stores a lone terminating NUL, and NoData stores the value
// with zero bytes. All three must lead to the same prompt.
INSTANTIATE_TEST_SUITE_P(Hive, NoPasswordTest,
                         ::testing::Values(NoPasswordCase{"Absent", false, REG_NONE, {}},
                                           NoPasswordCase{"Empty", true, REG_SZ,
                                                          std::string(1, '\0')},
                                           NoPasswordCase{"NoData", true, REG_SZ, std::string()}),
                         [](const auto &testCase) { return std::string(testCase.param.what); });

// A stored password that cannot be read: every entry is refused, and the
// prompt says why in a line of its own.
struct UnreadableCase {
    const char *what;
    // How the stored password is made unreadable. Only Stored uses type and data; the other two
    // act on the hive as a whole.
    enum { Stored, NoDatabase, Locked } hive;
    DWORD type;
    std::string data;
};

void PrintTo(const UnreadableCase &testCase, std::ostream *stream) {
    *stream << testCase.what;
}

class UnreadablePasswordTest : public SystemLibraryTest,
                               public ::testing::WithParamInterface<UnreadableCase> {
protected:
    // The answer to entering the password whose hash is stored in the
    // prompt, and the prompt's line about the stored password.
    std::int32_t VerifyReadingTheLine(QString &line) {
        WhenDialogShows([&line](QDialog &dialog) {
            // A label that exists but is hidden counts as no line, so the text has to be on show
            // to the user.
            if (const auto *label = dialog.findChild<QLabel *>("lblUnreadable"))
                line = label->isVisible() ? label->text() : QString();
            Fill(dialog, "ebPassword", QStringLiteral("pass"));
            Press(dialog, QDialogButtonBox::Ok);
        });
        return FVerify(0);
    }
};

TEST_P(UnreadablePasswordTest, RefusesEveryEntryAndSaysSo) {
    const UnreadableCase &testCase = GetParam();
    // Declared outside the branches so that a lock taken below is held until the test ends, and
    // thus while the prompt reads the hive.
    std::unique_ptr<THiveLock> lock;
    if (testCase.hive == UnreadableCase::Stored)
        Store(DesktopKey, HashValue, testCase.type, testCase.data);
    if (testCase.hive == UnreadableCase::NoDatabase)
        Spoil();
    if (testCase.hive == UnreadableCase::Locked) {
        // Stored before the lock is taken. It is the very password that gets entered, so the
        // refusal comes from the lock and not from a wrong entry.
        StorePasswordOf("pass");
        lock = Lock();
    }

    const TDialogCounter dialogs;
    QString line;
    EXPECT_EQ(VerifyReadingTheLine(line), 0);
    EXPECT_EQ(dialogs.Count(), 1);
    EXPECT_TRUE(line.contains(QStringLiteral("cannot be read"))) << line.toStdString();
}

// Only the head of an Argon2id hash, its parameters without salt or digest. The cases below append
// what makes it invalid.
const std::string HashOfPass = "$argon2id$v=19$m=65536,t=2,p=1$";

// The explicit lengths keep the NUL bytes: "\1\0\0\0" without its 4 would shrink to a single byte.
// The overlong case has 31 + 200 = 231 characters, more than the 128 bytes libsodium allows for a
// hash string with its NUL.
INSTANTIATE_TEST_SUITE_P(
    Hive, UnreadablePasswordTest,
    ::testing::Values(
        UnreadableCase{"NotAHash", UnreadableCase::Stored, REG_SZ, std::string("pass\0", 5)},
        UnreadableCase{"NotText", UnreadableCase::Stored, REG_DWORD, std::string("\1\0\0\0", 4)},
        UnreadableCase{"MalformedHash", UnreadableCase::Stored, REG_SZ, HashOfPass + "!!"},
        UnreadableCase{"TooLongForAHash", UnreadableCase::Stored, REG_SZ,
                       HashOfPass + std::string(200, 'A')},
        UnreadableCase{"HiveNoDatabase", UnreadableCase::NoDatabase, REG_NONE, {}},
        UnreadableCase{"HiveLockedBeyondTheWait", UnreadableCase::Locked, REG_NONE, {}}),
    [](const auto &testCase) { return std::string(testCase.param.what); });

TEST_F(SystemLibraryTest, ReadablePasswordPromptHasNoLineAboutIt) {
    StorePasswordOf("pass");
    bool line = true;
    WhenDialogShows([&line](QDialog &dialog) {
        // Here the label must not exist at all, which is stricter than being hidden.
        line = dialog.findChild<QLabel *>("lblUnreadable") != nullptr;
        Fill(dialog, "ebPassword", QStringLiteral("pass"));
        Press(dialog, QDialogButtonBox::Ok);
    });
    EXPECT_NE(FVerify(0), 0);
    EXPECT_FALSE(line);
}

TEST_F(SystemLibraryTest, PromptAnswersByTheEnteredPassword) {
    StorePasswordOf("Grüße 42");
    struct Entry {
        const char *what;
        QString entered;
        QDialogButtonBox::StandardButton button;
        bool answer;
    };
    // The wrong entry differs only in the case of its first letter. The cancelled one is the right
    // password, so there the button alone decides.
    const Entry entries[] = {
        {"right", QStringLiteral("Grüße 42"), QDialogButtonBox::Ok, true},
        {"wrong", QStringLiteral("grüße 42"), QDialogButtonBox::Ok, false},
        {"empty", QString(), QDialogButtonBox::Ok, false},
        {"cancelled", QStringLiteral("Grüße 42"), QDialogButtonBox::Cancel, false},
    };
    for (const Entry &entry : entries) {
        SCOPED_TRACE(entry.what);
        const TDialogCounter dialogs;
        const auto start = Clock::now();
        EXPECT_EQ(VerifyEntering(entry.entered, entry.button) != 0, entry.answer);
        EXPECT_EQ(dialogs.Count(), 1);
        // The delay is required for a refused OK, the empty entry included. A cancelled prompt has
        // no lower bound.
        if (entry.button == QDialogButtonBox::Ok && !entry.answer) {
            EXPECT_GE(Clock::now() - start, WrongPasswordDelay);
        }
    }
}

TEST_F(SystemLibraryTest, SynchronizedCallsKeepRunningWhileThePromptIsOpen) {
    StorePasswordOf("pass");
    CountingThread thread;
    // Runs before the prompt opens. Its Synchronize calls need the UI thread, which is inside
    // FVerify from then on, so the count grows only if the prompt's event loop serves them.
    thread.Start();
    // Both start at -1, which no real count can be, so a callback that never ran is noticed below.
    int countWhenShown = -1;
    int countLater = -1;
    WhenDialogShows([&](QDialog &dialog) {
        countWhenShown = thread.Count();
        // The prompt must stay open between the two counts, so OK is pressed from a timer and not
        // at once. With the dialog as its context, the timer does not fire once the dialog is
        // gone.
        QTimer::singleShot(PromptOpenFor, &dialog, [&] {
            countLater = thread.Count();
            Fill(dialog, "ebPassword", QStringLiteral("pass"));
            Press(dialog, QDialogButtonBox::Ok);
        });
    });
    EXPECT_NE(FVerify(0), 0);
    // The thread may be waiting for a call to be served; serve until it ends.
    thread.RequestStop();
    EXPECT_TRUE(ServeUntil([&] { return thread.Finished(); }, ServeLimit));
    // Reached once Execute is past its last Synchronize, so blocking here no longer holds up a
    // call the thread waits for.
    thread.WaitFor();
    EXPECT_GE(countWhenShown, 0);
    EXPECT_GT(countLater, countWhenShown);
}

} // namespace
