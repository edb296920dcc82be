// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/PrivateBus.h"

#include "tests/support/Poll.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts a dbus-daemon on a configuration written to a new folder and learns its address through a
// pipe. Start fills FFolder, FProcess and FAddress in that order, and Stop undoes whichever of
// them are set. Stop can therefore follow a Start that failed halfway, or run a second time from
// the destructor.
extern char **environ;

namespace {

constexpr auto StartTimeout = std::chrono::seconds(20);

// Anyone on the bus may own any name and call anyone, as on a session bus.
constexpr char Configuration[] = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=FOLDER</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

void PrivateBus::Start() {
    char folder[] = "/tmp/tumblewick-bus-XXXXXX";
    // mkdtemp writes the final name over the X's, so the array must be writable.
    ASSERT_NE(mkdtemp(folder), nullptr);
    FFolder = folder;
    std::string configuration = Configuration;
    configuration.replace(configuration.find("FOLDER"), 6, FFolder);
    const std::string configFile = FFolder + "/bus.conf";
    std::ofstream(configFile) << configuration;

    int addressPipe[2];
    ASSERT_EQ(pipe(addressPipe), 0);
    const std::string configArgument = "--config-file=" + configFile;
    // The pipe has no close-on-exec flag, so the daemon inherits the write end under this same
    // number.
    const std::string printArgument = "--print-address=" + std::to_string(addressPipe[1]);
    char *argv[] = {const_cast<char *>("dbus-daemon"), const_cast<char *>(configArgument.c_str()),
                    const_cast<char *>("--nofork"), const_cast<char *>(printArgument.c_str()),
                    nullptr};
    const int spawned = posix_spawnp(&FProcess, "dbus-daemon", nullptr, nullptr, argv, environ);
    // While this process held the write end too, a daemon that died early would never show as end
    // of file, and the read would last the whole timeout.
    close(addressPipe[1]);
    if (spawned != 0) {
        close(addressPipe[0]);
        // A failed spawn leaves the process id unspecified; -1 keeps Stop from signalling it.
        FProcess = -1;
        FAIL() << "cannot start dbus-daemon";
    }
    // The daemon prints its address once it listens.
    FAddress = ReadLineBefore(addressPipe[0], std::chrono::steady_clock::now() + StartTimeout);
    close(addressPipe[0]);
    ASSERT_FALSE(FAddress.empty()) << "dbus-daemon printed no address";
}

void PrivateBus::Stop() {
    if (FProcess > 0) {
        kill(FProcess, SIGTERM);
        // Collecting the daemon leaves no zombie and makes sure it has ended before its folder is
        // removed.
        waitpid(FProcess, nullptr, 0);
        FProcess = -1;
    }
    if (!FFolder.empty()) {
        // The overload with an error code reports a failed removal without throwing, which matters
        // because the destructor calls Stop.
        std::error_code ignored;
        std::filesystem::remove_all(FFolder, ignored);
        FFolder.clear();
    }
    FAddress.clear();
}
