// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/framework/ErrorBox.h"

#include "platform/windows/DialogPlacement.h"

#include <QMessageBox>

// Decodes both strings from the local 8-bit encoding, places the box before showing it, then
// blocks in its own event loop.
void ShowErrorBox(const std::string &caption, const std::string &text) {
    QMessageBox box(QMessageBox::Critical, QString::fromLocal8Bit(caption),
                    QString::fromLocal8Bit(text), QMessageBox::Ok);
    PlaceInFront(box);
    box.exec();
}
