// SPDX-License-Identifier: GPL-2.0-or-later
// The running program's own file: the test executable, whose path the
// build knows, in buffers of every size around it.
#include "platform/kernel/Library.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// Asks GetModuleFileNameA for the path of the running executable and compares it with the
// canonical path from the build. Buffers start out filled with this character, so a missing
// terminator or a write beyond the given size becomes visible.
constexpr char Untouched = '#';

// Resolves symbolic links, so that a build folder reached through a link still compares equal.
std::string OwnPath() {
    return std::filesystem::canonical(KERNEL_TESTS_EXECUTABLE).string();
}

TEST(ModuleFileNameTest, AnswersTheRunningProgramsPath) {
    std::string buffer(OwnPath().size() + 10, Untouched);
    const DWORD length =
        GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    EXPECT_EQ(length, OwnPath().size());
    EXPECT_STREQ(buffer.c_str(), OwnPath().c_str());
}

TEST(ModuleFileNameTest, ABufferTooSmallGetsThePathCutAndEndedBySize) {
    const DWORD needed = static_cast<DWORD>(OwnPath().size()) + 1;
    // For a path of 20 characters needed is 21 and the sizes are 20, 19 and 1; the last has room
    // for the terminator alone.
    for (const DWORD size : {needed - 1, needed - 2, DWORD{1}}) {
        // One character more than needed keeps buffer[size] inside the string.
        std::string buffer(needed + 1, Untouched);
        EXPECT_EQ(GetModuleFileNameA(nullptr, buffer.data(), size), size) << size;
        EXPECT_EQ(buffer.substr(0, size), OwnPath().substr(0, size - 1) + '\0') << size;
        EXPECT_EQ(buffer[size], Untouched) << size;
    }
    std::string exact(needed, Untouched);
    EXPECT_EQ(GetModuleFileNameA(nullptr, exact.data(), needed), needed - 1);
    EXPECT_EQ(exact, OwnPath() + '\0');
}

TEST(ModuleFileNameTest, NoBufferOrAnotherModuleAnswersNothing) {
    std::string buffer(8, Untouched);
    EXPECT_EQ(GetModuleFileNameA(nullptr, buffer.data(), 0), 0u);
    EXPECT_EQ(buffer, std::string(8, Untouched));
    const HMODULE library = LoadLibraryA("libc.so.6");
    ASSERT_NE(library, nullptr);
    // Ample room, so that the 0 must come from the module and not from the size.
    buffer.assign(4096, Untouched);
    EXPECT_EQ(GetModuleFileNameA(library, buffer.data(), 4096), 0u);
    FreeLibrary(library);
}

} // namespace
