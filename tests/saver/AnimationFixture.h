// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A bouncing-picture animation built on a bitmap's canvas, stepped by the
// test itself on the UI thread without its pacing thread, with settings and
// a picture of one colour prepared in a temporary hive.
#include "platform/framework/Graphics.h"
#include "saver/savBase.h"
#include "saver/savMode.h"
#include "tests/support/TempHive.h"

#include <memory>

constexpr TColor PictureColour = 0x0000FF; // red

// Exposes what a test observes of the animation.
class SteppedSaver : public TSaverThread {
public:
    SteppedSaver(TCanvas *canvas, const TRect &area) : TSaverThread(canvas, area) {}
    using TSaverThread::AStep;
    using TSaverThread::FrameRects;
    using TSaverThread::TFrame;
    std::int32_t X() const { return FX; }
    std::int32_t Y() const { return FY; }
    std::int32_t DX() const { return FDX; }
    std::int32_t DY() const { return FDY; }
    std::int32_t Delay() const { return FDelay; }
    TBitmap &Snapshot() { return *FSnapshot; }
};

struct Scene {
    TSaverMode mode = smRun;
    std::int32_t width = 800;
    std::int32_t height = 600;
    std::int32_t pictureWidth = 100;
    std::int32_t pictureHeight = 80;
    std::int32_t distance = 3;
    bool trails = false;
    bool eraseBkgd = true;
};

class AnimationTest : public TempHive {
protected:
    static void SetUpTestSuite();
    void TearDown() override;

    // Stores the scene's settings and picture, then builds the animation on
    // a canvas of the scene's size that starts out white.
    SteppedSaver &Build(const Scene &scene);
    // Runs steps until the animation has made step number `step`.
    void StepTo(int step);

    TBitmap FSurface;
    std::unique_ptr<SteppedSaver> FSaver;
    int FSteps = 0;
};

// Writes a 24-bit Windows bitmap file of one colour.
void WriteSolidBitmap(const std::string &path, std::int32_t width, std::int32_t height,
                      TColor colour);
