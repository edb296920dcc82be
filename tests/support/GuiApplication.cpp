// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/GuiApplication.h"

#include <QGuiApplication>

void EnsureGuiApplication() {
    static int argc = 1;
    static char name[] = "tumblewick-tests";
    static char *argv[] = {name, nullptr};
    // Never destroyed: Qt's own tables of input devices and screens are gone
    // by the time static objects are, and destroying the application after
    // them crashes.
    static const QGuiApplication *application = new QGuiApplication(argc, argv);
    (void)application;
}
