// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// What the picture fuzz targets share: Qt's application object on the
// offscreen platform (fonts and image readers need one), and the checks and
// drawing of a picture that a reader accepted.
#include "platform/drawing/BitmapFile.h"
#include "platform/pictures/Graphic.h"

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <memory>

inline void StartOffscreenApplication() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt's warnings about the inputs would drown libFuzzer's own output.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}

// Fontconfig, under Qt's font database, keeps each pattern's element array
// as an offset from the pattern rather than as a pointer, which the leak
// checker cannot follow: every pattern Qt holds would be reported as leaked
// after each input that looks up a font. They are freed with the application.
// Defined once in each picture fuzz target, which includes this header once.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

inline void Check(bool holds) {
    if (!holds)
        __builtin_trap();
}

// Reads data with read, which either raises EInvalidGraphic with a message
// or gives a picture of a size within the readers' limits that draws into
// a small image, stretched and at its natural size.
template <typename Reader>
int ReadAndDraw(Reader read, const std::uint8_t *data, std::size_t size) {
    std::unique_ptr<TGraphic> graphic;
    try {
        graphic = read(std::span<const std::uint8_t>(data, size));
    } catch (const EInvalidGraphic &error) {
        Check(!error.Message().empty());
        return 0;
    }
    Check(graphic != nullptr);
    const QSize natural = graphic->NaturalSize();
    Check(natural.width() >= 1 && natural.width() <= 16384);
    Check(natural.height() >= 1 && natural.height() <= 16384);
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    graphic->Draw(painter, QRectF(image.rect()));
    painter.setClipRect(image.rect());
    graphic->Draw(painter, QRectF(QPointF(0, 0), QSizeF(natural)));
    return 0;
}
