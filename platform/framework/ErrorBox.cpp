#include "platform/framework/ErrorBox.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

void ShowErrorBox(const std::string &caption, const std::string &text) {
    QMessageBox box(QMessageBox::Critical, QString::fromLocal8Bit(caption),
                    QString::fromLocal8Bit(text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    // In front of a topmost window too; without a window manager nothing
    // else would place it.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        box.adjustSize();
        box.move(screen->geometry().center() - box.rect().center());
    }
    box.exec();
}
