// SPDX-License-Identifier: GPL-2.0-or-later
// ReadBitmapFile against Qt's own reader (QImage::load with "BMP") on the
// same files on disk, in one run: each reads a whole file into an image.
// The pictures are 1024 x 768 at 1, 4, 8, 24 and 32 bits per pixel, and the
// 8- and 4-bit ones run-length encoded (BI_RLE8, BI_RLE4). Qt keeps a
// palettized file as an indexed image, ReadBitmapFile as 32-bit colours, so
// Qt's time is also given with the conversion to 32 bits. Before timing,
// both readers must agree on every pixel of every file. The ratios are of
// the medians of the repetitions.
#include "bench/MedianReporter.h"
#include "data/BitmapWriter.h"
#include "platform/framework/BitmapSurface.h"
#include "platform/framework/Graphics.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Rows = std::vector<std::vector<std::uint32_t>>;

constexpr int Width = 1024;
constexpr int Height = 768;
constexpr int Repetitions = 9;

// Palette indexes in bands and blocks of flat colour with some detail, so
// that runs have the lengths of a drawn picture: from single pixels to a
// few dozen. colours is the palette's size.
Rows Indexes(std::uint32_t colours) {
    Rows rows(Height, std::vector<std::uint32_t>(Width));
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const std::uint32_t block = (x / 24 + y / 16) % 32 * 7 + (x % 61 == 0);
            rows[y][x] = (x * y) % 97 == 0 ? colours - 1 : block % colours;
        }
    return rows;
}

std::vector<std::uint32_t> Palette(std::uint32_t colours) {
    std::vector<std::uint32_t> palette;
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::uint32_t level = i * 255 / (colours - 1);
        palette.push_back(level << 16 | ((level * 7) & 0xFF) << 8 | (255 - level));
    }
    return palette;
}

Rows Colours() {
    Rows rows(Height, std::vector<std::uint32_t>(Width));
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            rows[y][x] =
                static_cast<std::uint32_t>((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x ^ y) & 0xFF));
    return rows;
}

Bytes Uncompressed(std::uint16_t bitCount, const Rows &rows, std::vector<std::uint32_t> palette) {
    BitmapFileParts parts;
    parts.width = Width;
    parts.height = Height;
    parts.bitCount = bitCount;
    parts.palette = std::move(palette);
    parts.pixelData = PackRows(rows, bitCount);
    return WriteBitmapFile(parts);
}

// Appends the indexes of one absolute run, two to a byte at 4 bits.
void PutIndexes(const std::uint32_t *indexes, int count, int bits, Bytes &out) {
    if (bits == 8) {
        out.insert(out.end(), indexes, indexes + count);
        return;
    }
    for (int i = 0; i < count; i += 2)
        out.push_back(
            static_cast<std::uint8_t>(indexes[i] << 4 | (i + 1 < count ? indexes[i + 1] : 0)));
}

// One row: runs of two or more as encoded runs, stretches of three or more
// other pixels as absolute runs (padded to 16 bits), the rest as runs of one.
void EncodeRow(const std::vector<std::uint32_t> &row, int bits, Bytes &out) {
    const int width = static_cast<int>(row.size());
    const auto runByte = [bits](std::uint32_t index) {
        return static_cast<std::uint8_t>(bits == 8 ? index : index << 4 | index);
    };
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < 255 && row[x + run] == row[x])
            ++run;
        if (run >= 2) {
            out.insert(out.end(), {static_cast<std::uint8_t>(run), runByte(row[x])});
            x += run;
            continue;
        }
        int stretch = 1;
        while (x + stretch < width && stretch < 255 &&
               (x + stretch + 1 >= width || row[x + stretch] != row[x + stretch + 1]))
            ++stretch;
        if (stretch < 3) {
            for (int i = 0; i < stretch; ++i)
                out.insert(out.end(), {1, runByte(row[x + i])});
        } else {
            out.insert(out.end(), {0, static_cast<std::uint8_t>(stretch)});
            const std::size_t before = out.size();
            PutIndexes(row.data() + x, stretch, bits, out);
            if ((out.size() - before) % 2 != 0)
                out.push_back(0);
        }
        x += stretch;
    }
}

Bytes RunLengthEncoded(std::uint16_t bitCount, const Rows &rows,
                       std::vector<std::uint32_t> palette) {
    BitmapFileParts parts;
    parts.width = Width;
    parts.height = Height;
    parts.bitCount = bitCount;
    parts.compression = bitCount == 8 ? BitmapRle8 : BitmapRle4;
    parts.palette = std::move(palette);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        EncodeRow(*row, bitCount, parts.pixelData);
        parts.pixelData.insert(parts.pixelData.end(), {0, 0});
    }
    parts.pixelData.insert(parts.pixelData.end(), {0, 1});
    return WriteBitmapFile(parts);
}

bool ReadersAgree(const std::string &path) {
    TBitmap ours;
    ReadBitmapFile(ours, path);
    const QImage &mine = ours.Pixels().Image;
    const QImage theirs =
        QImage(QString::fromStdString(path), "BMP").convertToFormat(QImage::Format_RGB32);
    if (mine.size() != theirs.size())
        return false;
    for (int y = 0; y < mine.height(); ++y)
        for (int x = 0; x < mine.width(); ++x)
            if (mine.pixel(x, y) != theirs.pixel(x, y))
                return false;
    return true;
}

void Count(benchmark::State &state, const std::string &path) {
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
    state.SetItemsProcessed(state.iterations() * Width * Height);
}

void ReadOurs(benchmark::State &state, const std::string *path) {
    for (auto _ : state) {
        TBitmap bitmap;
        ReadBitmapFile(bitmap, *path);
        benchmark::DoNotOptimize(bitmap.Pixels().Image.constBits());
    }
    Count(state, *path);
}

void ReadQt(benchmark::State &state, const std::string *path) {
    const QString name = QString::fromStdString(*path);
    for (auto _ : state) {
        QImage image(name, "BMP");
        benchmark::DoNotOptimize(image.constBits());
    }
    Count(state, *path);
}

void ReadQtAsRgb32(benchmark::State &state, const std::string *path) {
    const QString name = QString::fromStdString(*path);
    for (auto _ : state) {
        QImage image = QImage(name, "BMP").convertToFormat(QImage::Format_RGB32);
        benchmark::DoNotOptimize(image.constBits());
    }
    Count(state, *path);
}

} // namespace

int main(int argc, char **argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const Rows indexes256 = Indexes(256);
    const Rows indexes16 = Indexes(16);
    const std::map<std::string, Bytes> contents = {
        {"1bit", Uncompressed(1, Indexes(2), Palette(2))},
        {"4bit", Uncompressed(4, indexes16, Palette(16))},
        {"8bit", Uncompressed(8, indexes256, Palette(256))},
        {"24bit", Uncompressed(24, Colours(), {})},
        {"32bit", Uncompressed(32, Colours(), {})},
        {"Rle8", RunLengthEncoded(8, indexes256, Palette(256))},
        {"Rle4", RunLengthEncoded(4, indexes16, Palette(16))},
    };
    const fs::path folder =
        fs::temp_directory_path() / ("tumblewick-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::map<std::string, std::string> paths;
    std::vector<std::string> names;
    int result = 0;
    for (const auto &[name, bytes] : contents) {
        const std::string path = (folder / (name + ".bmp")).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        paths[name] = path;
        if (!ReadersAgree(path)) {
            std::fprintf(stderr, "the readers disagree on %s\n", name.c_str());
            result = 1;
        }
        names.push_back(name);
    }
    if (result == 0) {
        for (const std::string &name : names) {
            const std::string *path = &paths[name];
            benchmark::RegisterBenchmark(("ReadBitmapFile/" + name).c_str(), ReadOurs, path)
                ->Repetitions(Repetitions);
            benchmark::RegisterBenchmark(("Qt/" + name).c_str(), ReadQt, path)
                ->Repetitions(Repetitions);
            benchmark::RegisterBenchmark(("QtAsRgb32/" + name).c_str(), ReadQtAsRgb32, path)
                ->Repetitions(Repetitions);
        }
        MedianReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        for (const std::string &name : names)
            for (const char *reader : {"Qt", "QtAsRgb32"})
                reporter.PrintRatio(name + ": ReadBitmapFile time / " + reader + " time",
                                    "ReadBitmapFile/" + name, std::string(reader) + "/" + name);
    }
    benchmark::Shutdown();
    fs::remove_all(folder);
    return result;
}
