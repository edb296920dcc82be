// One animation step against a memcpy of as many pixels as the step draws,
// on an 800 x 600 and a 3840 x 2160 surface: a step draws two strips and the
// picture, so its cost must not grow with the surface.
#include "saver/savBase.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::int32_t PictureWidth = 100;
constexpr std::int32_t PictureHeight = 80;

class BenchmarkSaver : public TSaverThread {
public:
    BenchmarkSaver(TCanvas *canvas, const TRect &area) : TSaverThread(canvas, area) {
        BitMap1->SetWidth(PictureWidth);
        BitMap1->SetHeight(PictureHeight);
    }
    using TSaverThread::AStep;

    // The pixels one step draws: both strips and the picture.
    std::int64_t PixelsPerStep() const {
        std::int64_t pixels = 0;
        const TFrame frame = FrameRects();
        for (const TRect &r : {frame.SideStrip, frame.EndStrip, frame.Picture})
            pixels += static_cast<std::int64_t>(r.Right - r.Left) * (r.Bottom - r.Top);
        return pixels;
    }
};

std::int64_t PixelsPerStep(std::int32_t width, std::int32_t height) {
    TBitmap surface;
    surface.SetWidth(width);
    surface.SetHeight(height);
    BenchmarkSaver saver(&surface.Canvas(), Rect(0, 0, width, height));
    for (int step = 0; step < 20; ++step)
        saver.AStep();
    return saver.PixelsPerStep();
}

void AnimationStep(benchmark::State &state) {
    const auto width = static_cast<std::int32_t>(state.range(0));
    const auto height = static_cast<std::int32_t>(state.range(1));
    TBitmap surface;
    surface.SetWidth(width);
    surface.SetHeight(height);
    BenchmarkSaver saver(&surface.Canvas(), Rect(0, 0, width, height));
    saver.EraseBackground();
    for (auto _ : state)
        saver.AStep();
    state.counters["pixels/step"] = static_cast<double>(saver.PixelsPerStep());
}

void MemcpyOfAStepsPixels(benchmark::State &state) {
    const auto pixels = static_cast<std::size_t>(PixelsPerStep(
        static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1))));
    std::vector<std::uint32_t> source(pixels, 0x123456), target(pixels);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), pixels * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.counters["pixels/step"] = static_cast<double>(pixels);
}

BENCHMARK(AnimationStep)->Args({800, 600})->Args({3840, 2160});
BENCHMARK(MemcpyOfAStepsPixels)->Args({800, 600})->Args({3840, 2160});

} // namespace

int main(int argc, char **argv) {
    // The default settings from an empty hive of its own, on the virtual screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::filesystem::path hive =
        std::filesystem::temp_directory_path() / ("tumblewick-bench-" + std::to_string(getpid()));
    setenv("TUMBLEWICK_REGISTRY", hive.c_str(), 1);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char *suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(hive.string() + suffix);
}
