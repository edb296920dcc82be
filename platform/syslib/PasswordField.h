// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The password box of the system libraries' dialogs. It takes typed keys
// only: printable text, and Backspace to take the last character back.
// Nothing reaches it from the clipboard, the primary selection, a drop or
// an input method, and it has no context menu and no undo history. The text
// lives in one locked secret only, up to that secret's bound; keys beyond
// it are dropped. It shows one star per character.
#include "platform/syslib/Secret.h"

#include <QWidget>

class TPasswordField final : public QWidget {
public:
    explicit TPasswordField(QWidget *parent);

    // The typed password; the box is left empty.
    TSecret Take();

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // True when event is text to take: printable characters typed without
    // Control or Meta (which make shortcuts, the paste keys among them).
    static bool IsTypedText(const QKeyEvent &event);

    TSecret FSecret;
};
