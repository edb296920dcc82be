// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The animation: a host that paces steps on the UI thread (TSaverBasics) and
// the bouncing picture drawn by those steps (TSaverThread).
#include "platform/framework/Graphics.h"
#include "platform/framework/Thread.h"

#include <cstdint>
#include <memory>
#include <string>

// Draws on a canvas at a steady pace: its pacing thread has the UI thread run
// one step, waits for it, pauses FDelay milliseconds and repeats until a stop
// is requested; then the object frees itself on that thread. Construction
// also takes a snapshot of the whole screen, scaled to the drawing area.
class TSaverBasics : public TThread {
public:
    ~TSaverBasics() override;

protected:
    // Only the size of area is used; drawing has the area's corner at (0, 0).
    TSaverBasics(TCanvas *canvas, const TRect &area);

    // The pacing loop.
    void Execute() override;
    // One step of the animation, run on the UI thread.
    virtual void AStep() {}
    // Called once on the pacing thread when the loop has ended.
    virtual void Finish() {}

    // Starts the pacing thread of an animation whose construction has ended,
    // so that no step can meet a half-built object; from then on the
    // animation frees itself and the caller keeps only a reference.
    static void Launch(std::unique_ptr<TSaverBasics> animation);

    TCanvas *FCanvas;
    std::int32_t FWidth;
    std::int32_t FHeight;
    std::unique_ptr<TBitmap> FSnapshot;
    std::int32_t FDelay;
};

// One picture moving diagonally across the area and bouncing off its edges,
// over black or over the screen snapshot, with or without trails.
class TSaverThread : public TSaverBasics {
public:
    // Creates the animation on the host's canvas and area and starts it. The
    // host never frees it: after RequestStop it drops the reference. Without
    // a canvas the animation ends at once and the reference is not to be used.
    static TSaverThread *Create(TCanvas *canvas, const TRect &area);

    ~TSaverThread() override;

    // Repaints the whole background without the picture; the next step draws
    // the picture again.
    void EraseBackground();

    std::unique_ptr<TBitmap> BitMap1;

protected:
    // Reads the settings and the picture; raises what reading the settings
    // raises, before any thread exists.
    TSaverThread(TCanvas *canvas, const TRect &area);

    void AStep() override;
    void DrawImage();

    // The rectangles one frame draws at the current position: the strips on
    // the sides the picture moves away from, and the picture itself.
    struct TFrame {
        TRect SideStrip;
        TRect EndStrip;
        TRect Picture;
    };
    TFrame FrameRects() const;

    std::int32_t FRepaintCount = 0;
    bool FRepaintPending = true;
    std::int32_t FDistance = 0;
    bool FTrails = false;
    bool FShowDesktop = false;
    std::string FFileName;
    std::int32_t FX = 0;
    std::int32_t FY = 0;
    std::int32_t FDX = 0;
    std::int32_t FDY = 0;
    std::int32_t FMargin = 0;
};
