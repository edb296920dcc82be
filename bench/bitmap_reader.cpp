// Our bitmap reader against Qt's own (QImage::loadFromData with "BMP") on
// the same files in memory, in one run: a 24-bit and an 8-bit palettized
// picture of 1024 x 768 as Qt's writer stores them, and the 8-bit one
// run-length encoded (BI_RLE8). Before timing, both readers must agree on
// every pixel of every file.
#include "data/LittleEndian.h"
#include "platform/drawing/BitmapFile.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int Width = 1024;
constexpr int Height = 768;

// Bands and blocks of flat colour with some detail, so that runs have the
// lengths of a drawn picture: from single pixels to a few dozen.
QImage Indexed() {
    QImage image(Width, Height, QImage::Format_Indexed8);
    image.setColorCount(256);
    for (int i = 0; i < 256; ++i)
        image.setColor(i, qRgb(i, (i * 7) & 0xFF, 255 - i));
    for (int y = 0; y < Height; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < Width; ++x) {
            const int block = (x / 24 + y / 16) % 32;
            line[x] = static_cast<uchar>((x * y) % 97 == 0 ? 255 : block * 7 + (x % 61 == 0));
        }
    }
    return image;
}

QImage TrueColour() {
    QImage image(Width, Height, QImage::Format_RGB32);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    return image;
}

Bytes SaveBmp(const QImage &image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return Bytes(bytes.begin(), bytes.end());
}

// One row in RLE8: runs of two or more as encoded runs, stretches of three or
// more other pixels as absolute runs, the rest as runs of one.
void EncodeRow(const uchar *line, int width, Bytes &out) {
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < 255 && line[x + run] == line[x])
            ++run;
        if (run >= 2) {
            out.insert(out.end(), {static_cast<std::uint8_t>(run), line[x]});
            x += run;
            continue;
        }
        int stretch = 1;
        while (x + stretch < width && stretch < 255 &&
               (x + stretch + 1 >= width || line[x + stretch] != line[x + stretch + 1]))
            ++stretch;
        if (stretch < 3) {
            for (int i = 0; i < stretch; ++i)
                out.insert(out.end(), {1, line[x + i]});
        } else {
            out.insert(out.end(), {0, static_cast<std::uint8_t>(stretch)});
            out.insert(out.end(), line + x, line + x + stretch);
            if (stretch % 2 != 0)
                out.push_back(0);
        }
        x += stretch;
    }
}

// Qt's 8-bit file with its pixel data replaced by RLE8 data.
Bytes RunLengthEncoded(const QImage &image) {
    Bytes file = SaveBmp(image);
    const std::uint32_t pixelsAt = file[10] | file[11] << 8 | file[12] << 16;
    file.resize(pixelsAt);
    for (int y = image.height() - 1; y >= 0; --y) {
        EncodeRow(image.constScanLine(y), image.width(), file);
        file.insert(file.end(), {0, 0});
    }
    file.insert(file.end(), {0, 1});
    Set32(file, 2, static_cast<std::uint32_t>(file.size()));
    Set32(file, 30, 1); // BI_RLE8
    Set32(file, 34, static_cast<std::uint32_t>(file.size() - pixelsAt));
    return file;
}

QImage QtRead(const Bytes &file) {
    QImage image;
    image.loadFromData(file.data(), static_cast<int>(file.size()), "BMP");
    return image;
}

bool ReadersAgree(const Bytes &file) {
    const DecodedBitmap ours = DecodeBitmapFile(file);
    const QImage theirs = QtRead(file).convertToFormat(QImage::Format_RGB32);
    if (ours.width != theirs.width() || ours.height != theirs.height())
        return false;
    for (int y = 0; y < ours.height; ++y)
        for (int x = 0; x < ours.width; ++x)
            if (ours.pixels[y * ours.width + x] != (theirs.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}

void Count(benchmark::State &state, const Bytes &file) {
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
    state.SetItemsProcessed(state.iterations() * Width * Height);
    state.counters["file_bytes"] = static_cast<double>(file.size());
}

void ReadOurs(benchmark::State &state, const Bytes *file) {
    for (auto _ : state) {
        DecodedBitmap bitmap = DecodeBitmapFile(*file);
        benchmark::DoNotOptimize(bitmap.pixels.data());
    }
    Count(state, *file);
}

void ReadQt(benchmark::State &state, const Bytes *file) {
    for (auto _ : state) {
        QImage image = QtRead(*file);
        benchmark::DoNotOptimize(image.constBits());
    }
    Count(state, *file);
}

// Qt's reader with its result in our output's form, 32-bit colours.
void ReadQtAsRgb32(benchmark::State &state, const Bytes *file) {
    for (auto _ : state) {
        QImage image = QtRead(*file).convertToFormat(QImage::Format_RGB32);
        benchmark::DoNotOptimize(image.constBits());
    }
    Count(state, *file);
}

// Prints the usual table, then Qt's times as multiples of ours.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                FRealTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    void PrintRatios(const std::vector<std::string> &files) const {
        for (const std::string &name : files)
            for (const char *reader : {"Qt", "QtAsRgb32"}) {
                const auto ours = FRealTimes.find("Ours/" + name);
                const auto theirs = FRealTimes.find(std::string(reader) + "/" + name);
                if (ours != FRealTimes.end() && theirs != FRealTimes.end())
                    std::printf("%s: %s time / our time: %.2f\n", name.c_str(), reader,
                                theirs->second / ours->second);
            }
    }

private:
    std::map<std::string, double> FRealTimes;
};

} // namespace

int main(int argc, char **argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const QImage indexed = Indexed();
    const std::map<std::string, Bytes> files = {
        {"Rgb24_1024x768", SaveBmp(TrueColour())},
        {"Indexed8_1024x768", SaveBmp(indexed)},
        {"Rle8_1024x768", RunLengthEncoded(indexed)},
    };
    std::vector<std::string> names;
    for (const auto &[name, file] : files) {
        if (!ReadersAgree(file)) {
            std::fprintf(stderr, "the readers disagree on %s\n", name.c_str());
            return 1;
        }
        names.push_back(name);
        benchmark::RegisterBenchmark(("Ours/" + name).c_str(), ReadOurs, &file);
        benchmark::RegisterBenchmark(("Qt/" + name).c_str(), ReadQt, &file);
        benchmark::RegisterBenchmark(("QtAsRgb32/" + name).c_str(), ReadQtAsRgb32, &file);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(names);
    benchmark::Shutdown();
    return 0;
}
