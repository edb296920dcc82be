#include "tests/support/GuiApplication.h"

#include <QGuiApplication>

void EnsureGuiApplication() {
    static int argc = 1;
    static char name[] = "tumblewick-tests";
    static char *argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}
