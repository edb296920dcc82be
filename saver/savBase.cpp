// SPDX-License-Identifier: GPL-2.0-or-later
#include "saver/savBase.h"

#include "platform/kernel/Kernel.h"
#include "saver/SettingsStore.h"
#include "saver/savMode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::int32_t StartPosition = 5;
// The picture turns when it comes nearer than this to the top or left edge…
constexpr std::int32_t NearEdge = 10;
// …or nearer than this to the bottom or right edge.
constexpr std::int32_t FarEdge = 5;
// The strips are this many step distances thick.
constexpr std::int32_t StripDistances = 4;
// The preview repaints its whole background on its first steps, until the
// count of repaints passes this.
constexpr std::int32_t LastRepaintCount = 3;
constexpr std::int32_t NoPauseSpeed = 10;

// Rounds to the nearest integer, halves to the even neighbour (the default
// rounding mode), kept within 32 bits.
std::int32_t Round(double value) {
    if (std::isnan(value))
        return 0;
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::nearbyint(std::clamp(value, lowest, highest)));
}

// Positions move with 32-bit two's-complement arithmetic; only a negative
// distance after hundreds of millions of steps leaves the range.
std::int32_t Moved(std::int32_t position, std::int64_t offset) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(position) + offset);
}

// The screen's size over the area's, at least 1 so that an area wider or
// taller than the screen, or without width or height, still divides.
std::int32_t PreviewDivisor(std::int32_t screen, std::int32_t area) {
    const std::int32_t divisor = area == 0 ? 0 : screen / area;
    return divisor == 0 ? 1 : divisor;
}

bool InPreview() {
    return SaverMode == smPreview;
}

// A canvas on the screen's device context, returned in the right order.
class ScreenCanvas {
public:
    ScreenCanvas() : FDC(GetDC(0)) { FCanvas.SetHandle(FDC); }
    ScreenCanvas(const ScreenCanvas &) = delete;
    ScreenCanvas &operator=(const ScreenCanvas &) = delete;
    ~ScreenCanvas() {
        FCanvas.SetHandle(nullptr);
        ReleaseDC(0, FDC);
    }
    TCanvas &Canvas() { return FCanvas; }

private:
    HDC FDC;
    TCanvas FCanvas;
};

} // namespace

TSaverBasics::TSaverBasics(TCanvas *canvas, const TRect &area)
    : FCanvas(canvas), FWidth(area.Right - area.Left), FHeight(area.Bottom - area.Top),
      FSnapshot(std::make_unique<TBitmap>()), FDelay(1) {
    FSnapshot->SetWidth(FWidth);
    FSnapshot->SetHeight(FHeight);
    ScreenCanvas screen;
    FSnapshot->Canvas().StretchCopy(Rect(0, 0, FWidth, FHeight), screen.Canvas(),
                                    Rect(0, 0, ScreenWidth(), ScreenHeight()));
}

TSaverBasics::~TSaverBasics() = default;

void TSaverBasics::Launch(std::unique_ptr<TSaverBasics> animation) {
    animation->SetFreeOnTerminate(true);
    animation->Start();
    animation.release();
}

void TSaverBasics::Execute() {
    if (FCanvas) {
        while (!StopRequested()) {
            Synchronize([this] { AStep(); });
            if (FDelay > 0)
                Sleep(static_cast<DWORD>(FDelay));
        }
    }
    Finish();
    FSnapshot.reset();
}

TSaverThread *TSaverThread::Create(TCanvas *canvas, const TRect &area) {
    std::unique_ptr<TSaverThread> saver(new TSaverThread(canvas, area));
    TSaverThread *reference = saver.get();
    Launch(std::move(saver));
    return reference;
}

TSaverThread::TSaverThread(TCanvas *canvas, const TRect &area) : TSaverBasics(canvas, area) {
    FRepaintPending = true;
    if (FCanvas)
        FCanvas->Brush.Color = clBlack;
    const SaverSettings settings = ReadSettings();
    FDistance = settings.Distance;
    FTrails = settings.Trails;
    FShowDesktop = !settings.EraseBkgd;
    FFileName = settings.FileName;
    BitMap1 = std::make_unique<TBitmap>();
    try {
        ReadBitmapFile(*BitMap1, FFileName);
    } catch (const std::exception &) {
        // A picture that cannot be read stays empty; the animation runs all the same.
    }
    FX = StartPosition;
    FY = StartPosition;
    // Clamped, so that the most negative Speed gives the longest pause rather
    // than overflowing.
    FDelay = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::int64_t{NoPauseSpeed} - settings.Speed, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
}

TSaverThread::~TSaverThread() = default;

void TSaverThread::AStep() {
    std::int32_t w = BitMap1->Width();
    std::int32_t h = BitMap1->Height();
    if (InPreview()) {
        h = BitMap1->Height() / PreviewDivisor(ScreenHeight(), FHeight);
        w = BitMap1->Width() / PreviewDivisor(ScreenWidth(), FWidth);
    }
    FMargin = FDistance;
    FX = Moved(FX, static_cast<std::int64_t>(FDX) * FDistance);
    FY = Moved(FY, static_cast<std::int64_t>(FDY) * FMargin * 2);
    // On each axis the second test wins when both hold.
    if (FX < NearEdge)
        FDX = +1;
    if (static_cast<std::int64_t>(FX) > static_cast<std::int64_t>(FWidth) - w - FarEdge)
        FDX = -1;
    if (FY < NearEdge)
        FDY = +1;
    if (static_cast<std::int64_t>(FY) > static_cast<std::int64_t>(FHeight) - h - FarEdge)
        FDY = -1;
    DrawImage();
}

TSaverThread::TFrame TSaverThread::FrameRects() const {
    double vW = BitMap1->Width();
    double vH = BitMap1->Height();
    if (InPreview()) {
        // The ratios are single precision, the sizes double.
        const float rW = static_cast<float>(FWidth) / static_cast<float>(ScreenWidth());
        const float rH = static_cast<float>(FHeight) / static_cast<float>(ScreenHeight());
        vW = BitMap1->Width() * static_cast<double>(rW);
        vH = BitMap1->Height() * static_cast<double>(rH);
    }
    // Every sum runs left to right in double precision and is rounded once.
    const double m = static_cast<double>(StripDistances) * FDistance;
    const double x = FX;
    const double y = FY;
    TFrame frame;
    if (FDX == +1) {
        frame.SideStrip = Rect(Round(x - m), Round(y - m), FX, Round(y + vH + m));
    } else {
        const double a = Round(x + vW);
        frame.SideStrip = Rect(Round(a), Round(y - m), Round(a + m), Round(y + vH + m));
    }
    if (FDY == +1)
        frame.EndStrip = Rect(Round(x - m), Round(y - m), Round(x - m + vW + m), FY);
    else
        frame.EndStrip =
            Rect(Round(x - m), Round(y + vH), Round(x - m + vW + m), Round(y + vH + m));
    frame.Picture = Rect(FX, FY, Round(x + vW), Round(y + vH));
    return frame;
}

void TSaverThread::DrawImage() {
    if (InPreview() && FRepaintPending) {
        EraseBackground();
        if (FRepaintCount > LastRepaintCount)
            FRepaintPending = false;
        else
            ++FRepaintCount;
    }
    const TFrame frame = FrameRects();
    FMargin = Moved(0, static_cast<std::int64_t>(StripDistances) * FDistance);
    FCanvas->Brush.Color = clBlack;
    if (!FTrails) {
        for (const TRect &strip : {frame.SideStrip, frame.EndStrip}) {
            if (FShowDesktop)
                FCanvas->StretchCopy(strip, FSnapshot->Canvas(), strip);
            else
                FCanvas->FillRect(strip);
        }
    }
    FCanvas->DrawScaled(frame.Picture, *BitMap1);
}

void TSaverThread::EraseBackground() {
    if (FShowDesktop)
        FCanvas->DrawScaled(Rect(0, 0, FWidth, FHeight), *FSnapshot);
    else
        FCanvas->FillRect(Rect(0, 0, ScreenWidth(), ScreenHeight()));
}
