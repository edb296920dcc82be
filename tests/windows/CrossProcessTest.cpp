// SPDX-License-Identifier: GPL-2.0-or-later
// Messages sent with an answer between processes: this process's windows
// answer the test's client, and SendMessageTimeoutA waits for the answer of
// a window that the test's client plays the other process for.
#include "tests/windows/WindowFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr UINT AskMessage = 0x0402;
constexpr LRESULT OwnAnswer = -7;
constexpr std::uint32_t Serial = 99;
constexpr UINT ShortWaitMs = 300;
constexpr auto MessageLimit = 10s;

class CrossProcessTest : public WindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowTest::SetUp());
        Answer() = [](HWND, UINT message) -> std::optional<LRESULT> {
            return message == AskMessage ? std::optional<LRESULT>(OwnAnswer) : std::nullopt;
        };
        FWindow = CreateWindowExA(0, RecordingClass, "Test", WS_POPUP, 0, 0, 10, 10, 0, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(FWindow, 0u);
    }
    void TearDown() override { Answer() = nullptr; }

    HWND FWindow = 0;
};

TEST_F(CrossProcessTest, OurWindowAnswersWhenTheSenderAsks) {
    const xcb_window_t replyWindow = FDesk.CreateWindow(FDesk.Root(), 0, 0, 5, 5);
    FDesk.SendMessage(FWindow, AskMessage, 1, 2, replyWindow, Serial);
    // A message without a reply window is handled as before, without an answer.
    FDesk.SendMessage(FWindow, AskMessage, 3, 4);
    ASSERT_TRUE(PumpUntil([] { return Count(AskMessage) == 2; }));
    const auto answer = FDesk.WaitForClientData("_TUMBLEWICK_REPLY", MessageLimit);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Window, replyWindow);
    EXPECT_EQ(answer->Data[0], Serial);
    EXPECT_EQ(static_cast<std::int32_t>(answer->Data[1]), OwnAnswer);
    EXPECT_FALSE(FDesk.WaitForClientData("_TUMBLEWICK_REPLY", 200ms));
}

TEST_F(CrossProcessTest, OwnWindowIsAnsweredAtOnce) {
    std::uintptr_t result = 0;
    EXPECT_EQ(SendMessageTimeoutA(FWindow, AskMessage, 0, 0, SMTO_NORMAL, 0, &result), TRUE);
    EXPECT_EQ(static_cast<LRESULT>(result), OwnAnswer);
}

TEST_F(CrossProcessTest, AnotherProcessesAnswerIsTheResult) {
    const xcb_window_t other = FDesk.CreateWindow(FDesk.Root(), 0, 0, 5, 5);
    std::optional<ClientMessage> received;
    // The other process answers from its own thread while this one waits.
    std::thread answering([&] {
        received = FDesk.WaitForClientData("_TUMBLEWICK_MESSAGE", MessageLimit);
        if (received)
            FDesk.SendAnswer(received->Data[3], received->Data[4], 42);
    });
    std::uintptr_t result = 0;
    const LRESULT answered =
        SendMessageTimeoutA(other, WM_SYSCOMMAND, SC_SCREENSAVE, -1, SMTO_NORMAL, 20'000, &result);
    answering.join();
    ASSERT_TRUE(received);
    EXPECT_EQ(received->Window, other);
    EXPECT_EQ(received->Data[0], WM_SYSCOMMAND);
    EXPECT_EQ(received->Data[1], SC_SCREENSAVE);
    EXPECT_EQ(static_cast<std::int32_t>(received->Data[2]), -1);
    EXPECT_NE(received->Data[3], 0u);
    EXPECT_EQ(answered, TRUE);
    EXPECT_EQ(result, 42u);
}

TEST_F(CrossProcessTest, SilentOrMissingWindowGivesUp) {
    const xcb_window_t silent = FDesk.CreateWindow(FDesk.Root(), 0, 0, 5, 5);
    std::uintptr_t result = 1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SendMessageTimeoutA(silent, AskMessage, 0, 0, SMTO_NORMAL, ShortWaitMs, &result),
              FALSE);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ShortWaitMs));
    EXPECT_EQ(result, 0u);
    // An answer that comes after its sender gave up is no answer to the next send.
    const auto late = FDesk.WaitForClientData("_TUMBLEWICK_MESSAGE", MessageLimit);
    ASSERT_TRUE(late);
    FDesk.SendAnswer(late->Data[3], late->Data[4], 5);
    EXPECT_EQ(SendMessageTimeoutA(silent, AskMessage, 0, 0, SMTO_NORMAL, ShortWaitMs, &result),
              FALSE);
    EXPECT_EQ(result, 0u);
    FDesk.Destroy(silent);
    result = 1;
    EXPECT_EQ(SendMessageTimeoutA(silent, AskMessage, 0, 0, SMTO_NORMAL, ShortWaitMs, &result),
              FALSE);
    EXPECT_EQ(result, 0u);
}

} // namespace
