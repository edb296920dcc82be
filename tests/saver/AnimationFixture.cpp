// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/saver/AnimationFixture.h"

#include "data/BitmapWriter.h"
#include "tests/support/GuiApplication.h"

#include <cstdint>
#include <fstream>
#include <vector>

// Prepares a bouncing-picture animation that a test steps by hand, and clears it away afterwards.
// Build writes the picture file and stores the settings before it constructs the saver, which
// reads them as it is built and draws on FSurface. StepTo then advances the saver and counts in
// FSteps.
void WriteSolidBitmap(const std::string &path, std::int32_t width, std::int32_t height,
                      TColor colour) {
    // TColor keeps red in the low byte, so the outer bytes swap to give 0xRRGGBB: PictureColour,
    // 0x0000FF, becomes 0xFF0000.
    const std::uint32_t rgb = (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
    BitmapFileParts parts;
    parts.width = width;
    parts.height = height;
    parts.pixelData =
        PackRows(std::vector<std::vector<std::uint32_t>>(
                     static_cast<std::size_t>(height),
                     std::vector<std::uint32_t>(static_cast<std::size_t>(width), rgb)),
                 24);
    const std::vector<std::uint8_t> file = WriteBitmapFile(parts);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(file.data()),
               static_cast<std::streamsize>(file.size()));
}

void AnimationTest::SetUpTestSuite() {
    EnsureGuiApplication();
}

void AnimationTest::TearDown() {
    FSaver.reset();
    // SaverMode is a global, so the scene's mode would otherwise carry over into the next test.
    SaverMode = smConfigure;
    TempHive::TearDown();
}

SteppedSaver &AnimationTest::Build(const Scene &scene) {
    const std::string picture = (FDirectory / "picture.bmp").string();
    WriteSolidBitmap(picture, scene.pictureWidth, scene.pictureHeight, PictureColour);
    StoreText(ConfigKey, "Distance", std::to_string(scene.distance));
    StoreText(ConfigKey, "Trails", scene.trails ? "1" : "0");
    StoreText(ConfigKey, "EraseBkgd", scene.eraseBkgd ? "1" : "0");
    StoreText(ConfigKey, "FileName", picture);
    SaverMode = scene.mode;
    FSurface.SetWidth(scene.width);
    FSurface.SetHeight(scene.height);
    FSaver =
        std::make_unique<SteppedSaver>(&FSurface.Canvas(), Rect(0, 0, scene.width, scene.height));
    FSteps = 0;
    return *FSaver;
}

// The number is a total since Build: StepTo(3) after StepTo(1) makes two more steps, and a number
// already reached makes none.
void AnimationTest::StepTo(int step) {
    while (FSteps < step) {
        FSaver->AStep();
        ++FSteps;
    }
}
