// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A private X server for one test. Start launches Xvfb on a display it picks
// itself, with one screen of the given size and depth, waits until the
// server accepts connections and points DISPLAY at it; Stop (or the
// destructor) ends the server, waits for it and puts DISPLAY back as it was.
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/types.h>

// The tests' screen: width x height x depth.
inline constexpr char TestScreen[] = "1024x768x24";

class Xvfb {
public:
    Xvfb() = default;
    Xvfb(const Xvfb &) = delete;
    Xvfb &operator=(const Xvfb &) = delete;
    ~Xvfb() { Stop(); }

    // Fails the test (fatally) when the server does not come up.
    void Start(const std::string &screen = TestScreen);
    void Stop();
    // The display name, for instance ":1"; empty while no server runs.
    const std::string &Display() const { return FDisplay; }
    // The server's process; -1 while none runs.
    pid_t Process() const { return FProcess; }

private:
    pid_t FProcess = -1;
    std::string FDisplay;
    std::string FLogFile;
    std::optional<std::string> FPreviousDisplay;
};

// A test with its own X server running for its whole length.
class XvfbTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(FXvfb.Start()); }
    void TearDown() override { FXvfb.Stop(); }

    Xvfb FXvfb;
};
