// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// What the benchmarks that run the saver on an X server share: the time a
// process has spent on a core, the picture they animate, a window procedure
// that does what the system does, and the median of their repetitions.
#include "data/BitmapWriter.h"
#include "platform/windows/Window.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/types.h>
#include <vector>

// The time on a core of every thread of the process, in seconds, from the
// scheduler's nanosecond counts.
inline double ProcessCpuSeconds(pid_t process) {
    const std::filesystem::path tasks = "/proc/" + std::to_string(process) + "/task";
    std::error_code error;
    double nanoseconds = 0;
    for (const auto &task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream file(task.path() / "schedstat");
        double onCore = 0;
        if (file >> onCore)
            nanoseconds += onCore;
    }
    return nanoseconds / 1e9;
}

// Writes a 24-bit bitmap of side x side pixels, every pixel a different
// colour, to path.
inline void WriteReferencePicture(const std::string &path, std::int32_t side) {
    std::vector<std::vector<std::uint32_t>> rows(side, std::vector<std::uint32_t>(side));
    for (std::int32_t y = 0; y < side; ++y)
        for (std::int32_t x = 0; x < side; ++x)
            rows[y][x] = static_cast<std::uint32_t>(x << 16 | y << 8 | 0x80);
    BitmapFileParts parts;
    parts.width = side;
    parts.height = side;
    parts.pixelData = PackRows(rows, 24);
    const std::vector<std::uint8_t> file = WriteBitmapFile(parts);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(file.data()),
               static_cast<std::streamsize>(file.size()));
}

// A window's procedure that leaves every message to the system.
inline LRESULT PlainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// The middle value of a repetition's figures; values must not be empty.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
