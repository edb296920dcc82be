// SPDX-License-Identifier: GPL-2.0-or-later
// One animation step against memcpy of the same pixels, on an 800 x 600 and
// a 3840 x 2160 surface, in one run. A step draws two strips and the
// picture, so its cost must not grow with the surface. The reference copies
// the very rectangles that the same steps draw, from one surface of that
// size to another, so that it roams the surfaces as the steps do. Prints
// the ratios of the medians of the repetitions.
#include "bench/MedianReporter.h"
#include "saver/savBase.h"

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::int32_t PictureWidth = 100;
constexpr std::int32_t PictureHeight = 80;
constexpr int Repetitions = 9;
// Enough steps to cross the larger surface several times.
constexpr std::size_t RecordedSteps = 16384;
constexpr const char *Sizes[] = {"800x600", "3840x2160"};

class BenchmarkSaver : public TSaverThread {
public:
    BenchmarkSaver(TCanvas *canvas, const TRect &area) : TSaverThread(canvas, area) {
        BitMap1->SetWidth(PictureWidth);
        BitMap1->SetHeight(PictureHeight);
    }
    using TSaverThread::AStep;

    // The rectangles the last step drew: both strips and the picture.
    std::vector<TRect> Drawn() const {
        const TFrame frame = FrameRects();
        return {frame.SideStrip, frame.EndStrip, frame.Picture};
    }
};

// A surface of the size the benchmark's arguments give, with the saver on it.
struct Scene {
    explicit Scene(const benchmark::State &state)
        : Width(static_cast<std::int32_t>(state.range(0))),
          Height(static_cast<std::int32_t>(state.range(1))) {
        Surface.SetWidth(Width);
        Surface.SetHeight(Height);
        Saver = std::make_unique<BenchmarkSaver>(&Surface.Canvas(), Rect(0, 0, Width, Height));
        Saver->EraseBackground();
    }
    std::int32_t Width;
    std::int32_t Height;
    TBitmap Surface;
    std::unique_ptr<BenchmarkSaver> Saver;
};

void AnimationStep(benchmark::State &state) {
    Scene scene(state);
    for (auto _ : state)
        scene.Saver->AStep();
}

// The rectangles of the first steps, clipped to the surface.
std::vector<TRect> RecordSteps(Scene &scene) {
    std::vector<TRect> rects;
    for (std::size_t step = 0; step < RecordedSteps; ++step) {
        scene.Saver->AStep();
        for (TRect r : scene.Saver->Drawn()) {
            r = Rect(std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, scene.Width),
                     std::min(r.Bottom, scene.Height));
            if (r.Left < r.Right && r.Top < r.Bottom)
                rects.push_back(r);
        }
    }
    return rects;
}

void MemcpyOfTheSamePixels(benchmark::State &state) {
    Scene scene(state);
    const std::vector<TRect> rects = RecordSteps(scene);
    const std::size_t perStep = rects.size() / RecordedSteps;
    QImage source(scene.Width, scene.Height, QImage::Format_RGB32);
    QImage target(scene.Width, scene.Height, QImage::Format_RGB32);
    source.fill(0x123456);
    target.fill(0);
    const uchar *from = source.constBits();
    uchar *to = target.bits();
    const qsizetype stride = source.bytesPerLine();
    std::size_t next = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < perStep; ++i, next = (next + 1) % rects.size()) {
            const TRect &r = rects[next];
            const std::size_t bytes = static_cast<std::size_t>(r.Right - r.Left) * sizeof(QRgb);
            for (std::int32_t y = r.Top; y < r.Bottom; ++y) {
                const qsizetype at = y * stride + r.Left * qsizetype{sizeof(QRgb)};
                std::memcpy(to + at, from + at, bytes);
            }
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(to);
}

BENCHMARK(AnimationStep)->Args({800, 600})->Args({3840, 2160})->Repetitions(Repetitions);
BENCHMARK(MemcpyOfTheSamePixels)->Args({800, 600})->Args({3840, 2160})->Repetitions(Repetitions);

std::string Args(std::string size) {
    std::replace(size.begin(), size.end(), 'x', '/');
    return size;
}

void PrintRatios(const MedianReporter &reporter) {
    for (const char *size : Sizes)
        reporter.PrintRatio("step / memcpy of the same pixels at " + std::string(size),
                            "AnimationStep/" + Args(size), "MemcpyOfTheSamePixels/" + Args(size));
    reporter.PrintRatio("step at 3840 x 2160 / step at 800 x 600",
                        "AnimationStep/" + Args(Sizes[1]), "AnimationStep/" + Args(Sizes[0]));
}

} // namespace

int main(int argc, char **argv) {
    // The default settings from an empty hive of its own, on the virtual screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::filesystem::path hive =
        std::filesystem::temp_directory_path() / ("tumblewick-bench-" + std::to_string(getpid()));
    setenv("TUMBLEWICK_REGISTRY", hive.c_str(), 1);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    for (const char *suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(hive.string() + suffix);
}
