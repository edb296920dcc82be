// SPDX-License-Identifier: GPL-2.0-or-later
// Saves what the X display shows as a PNG file: tumblewick-screenshot FILE.
// A developer's tool for runs on a virtual display; it is not installed.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tumblewick-screenshot FILE\n");
        return 1;
    }
    QGuiApplication application(argc, argv);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || !screen->grabWindow(0).toImage().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "tumblewick-screenshot: cannot save %s\n", argv[1]);
        return 1;
    }
    return 0;
}
