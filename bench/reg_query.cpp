// SPDX-License-Identifier: GPL-2.0-or-later
// tumblewick-reg query on keys of 1 000, 10 000 and 100 000 values: the whole
// run of the real tool (start, listing, printing) per key, and that time per
// value, which stays about the same when listing is linear. Not a test.
#include "platform/registry/Registry.h"
#include "tests/support/RunProgram.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr char KeyPath[] = "Software\\Many";
constexpr char ToolKey[] = "HKCU\\Software\\Many";
// Far beyond any listing here; a listing that is quadratic again ends as a failure.
constexpr auto ToolLimit = std::chrono::minutes(5);

// A hive of its own in a temporary folder, holding count values under KeyPath.
class FilledHive {
public:
    explicit FilledHive(int count) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tumblewick-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        FFolder = pattern;
        setenv("TUMBLEWICK_REGISTRY", (FFolder / "registry.sqlite3").c_str(), 1);
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, KeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        bool stored = true;
        for (int i = 0; i < count && stored; ++i) {
            const std::string name = "Value " + std::to_string(i);
            const std::string data = "data of value " + std::to_string(i);
            stored = RegSetValueExA(key, name.c_str(), 0, REG_SZ,
                                    reinterpret_cast<const BYTE *>(data.c_str()),
                                    static_cast<DWORD>(data.size() + 1)) == ERROR_SUCCESS;
        }
        RegCloseKey(key);
        FReady = stored;
    }
    FilledHive(const FilledHive &) = delete;
    FilledHive &operator=(const FilledHive &) = delete;
    ~FilledHive() {
        // Another hive lets this one's file go before the folder is removed.
        setenv("TUMBLEWICK_REGISTRY", (FFolder / "other.sqlite3").c_str(), 1);
        DWORD none = 0;
        RegQueryInfoKeyA(HKEY_CURRENT_USER, nullptr, nullptr, nullptr, &none, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr);
        unsetenv("TUMBLEWICK_REGISTRY");
        std::error_code ignored;
        std::filesystem::remove_all(FFolder, ignored);
    }
    bool Ready() const { return FReady; }

private:
    std::filesystem::path FFolder;
    bool FReady = false;
};

void QueryOfAKey(benchmark::State &state) {
    const auto count = static_cast<int>(state.range(0));
    const FilledHive hive(count);
    if (!hive.Ready()) {
        state.SkipWithError("cannot fill the hive");
        return;
    }
    for (auto _ : state) {
        const ProgramResult result = RunProgram(TUMBLEWICK_REG_PATH, {"query", ToolKey}, ToolLimit);
        const auto lines = std::count(result.out.begin(), result.out.end(), '\n');
        if (!WIFEXITED(result.status) || WEXITSTATUS(result.status) != 0 || lines != count + 1) {
            state.SkipWithError("the query failed or listed the wrong number of values");
            return;
        }
    }
    state.counters["per_value"] = benchmark::Counter(static_cast<double>(count),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

BENCHMARK(QueryOfAKey)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1);

} // namespace

BENCHMARK_MAIN();
