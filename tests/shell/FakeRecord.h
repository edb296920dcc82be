// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// What the fake system libraries do, written as lines to the file named by
// TUMBLEWICK_FAKE_RECORD, so that a test (or the program it started) can show
// which library was loaded, called and released, in that order.
#include <cstdio>
#include <cstdlib>

namespace {

constexpr char FakeRecordVariable[] = "TUMBLEWICK_FAKE_RECORD";

void RecordLine(const char *format, auto... arguments) {
    const char *fileName = std::getenv(FakeRecordVariable);
    if (fileName == nullptr)
        return;
    if (std::FILE *file = std::fopen(fileName, "a")) {
        std::fprintf(file, format, arguments...);
        std::fputc('\n', file);
        std::fclose(file);
    }
}

// Records "<name> load" when the library is loaded and "<name> unload" when
// it is released for the last time.
struct LoadRecorder {
    explicit LoadRecorder(const char *name) : FName(name) { RecordLine("%s load", FName); }
    ~LoadRecorder() { RecordLine("%s unload", FName); }
    const char *FName;
};

} // namespace
