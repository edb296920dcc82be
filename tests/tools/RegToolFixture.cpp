// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/tools/RegToolFixture.h"

#include "platform/registry/Registry.h"
#include "tests/support/RunProgram.h"

#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace {

void ReadKey(HKEY key, const std::string &path, KeyTree &tree) {
    auto &values = tree[path];
    for (DWORD index = 0;; ++index) {
        char name[1024];
        DWORD nameSize = sizeof name;
        StoredValue value{REG_NONE, std::string(1 << 16, '\0')};
        DWORD dataSize = static_cast<DWORD>(value.data.size());
        const LONG result = RegEnumValueA(key, index, name, &nameSize, nullptr, &value.type,
                                          reinterpret_cast<BYTE *>(value.data.data()), &dataSize);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(result, ERROR_SUCCESS) << path;
        value.data.resize(dataSize);
        values.emplace_back(std::string(name, nameSize), value);
    }
    for (DWORD index = 0;; ++index) {
        char name[1024];
        DWORD nameSize = sizeof name;
        const LONG result =
            RegEnumKeyExA(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(result, ERROR_SUCCESS) << path;
        HKEY subKey = nullptr;
        ASSERT_EQ(RegOpenKeyExA(key, name, 0, KEY_ALL_ACCESS, &subKey), ERROR_SUCCESS);
        const std::string subPath =
            path.empty() ? std::string(name, nameSize) : path + '\\' + std::string(name, nameSize);
        ReadKey(subKey, subPath, tree);
        RegCloseKey(subKey);
    }
}

} // namespace

ToolRun RegToolTest::Run(const std::vector<std::string> &arguments,
                         std::chrono::milliseconds limit) {
    const ProgramResult result = RunProgram(TUMBLEWICK_REG_PATH, arguments, limit);
    ToolRun run;
    if (WIFEXITED(result.status))
        run.exitCode = WEXITSTATUS(result.status);
    run.out = result.out;
    run.err = result.err;
    return run;
}

void RegToolTest::ExpectOneLineFailure(const ToolRun &run, const std::string &mentions) {
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(run.err.ends_with('\n')) << run.err;
    EXPECT_NE(run.err.find(mentions), std::string::npos) << run.err;
}

KeyTree RegToolTest::Tree(const std::string &path) {
    KeyTree tree;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return tree;
    ReadKey(key, path, tree);
    RegCloseKey(key);
    return tree;
}

std::string RegToolTest::ReadFile(const std::filesystem::path &file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void RegToolTest::WriteFile(const std::filesystem::path &file, const std::string &text) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << text;
    ASSERT_TRUE(stream.good()) << file;
}
