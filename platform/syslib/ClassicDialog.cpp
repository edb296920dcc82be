// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/syslib/ClassicDialog.h"

#include "platform/syslib/PasswordField.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPalette>
#include <QStyleFactory>
#include <QVBoxLayout>

namespace {

// Gives dialogs a fixed classic look built on Qt's Windows style. A derived dialog passes its
// title, adds its controls to the shared vertical layout from top to bottom, and then calls
// Finish, which appends the buttons and puts one style object on the dialog and the widgets inside
// it.
constexpr char ClassicStyleName[] = "Windows";
constexpr QRgb ClassicButtonFace = 0xD4D0C8;

} // namespace

TClassicDialogStyle::TClassicDialogStyle() : QProxyStyle(QStyleFactory::create(ClassicStyleName)) {}

int TClassicDialogStyle::styleHint(StyleHint hint, const QStyleOption *option,
                                   const QWidget *widget, QStyleHintReturn *returnData) const {
    // Classic push buttons show their text only, whatever the desktop's theme.
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

TClassicDialog::TClassicDialog(const QString &title) : FLayout(new QVBoxLayout(this)) {
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The dialog follows its layout's size hint: the user cannot resize it, yet it grows when a
    // label receives a longer text.
    FLayout->setSizeConstraint(QLayout::SetFixedSize);
}

TPasswordField *TClassicDialog::AddPasswordField(const QString &label, const QString &name) {
    auto *edit = new TPasswordField(this);
    edit->setObjectName(name);
    auto *caption = new QLabel(label, this);
    caption->setBuddy(edit);
    FLayout->addWidget(caption);
    FLayout->addWidget(edit);
    return edit;
}

void TClassicDialog::Finish() {
    // Held by the dialog because setStyle does not take ownership; the widgets keep using this
    // object.
    FStyle = std::make_unique<TClassicDialogStyle>();
    auto *buttons = new QDialogButtonBox(this);
    // A button takes its icon from the box's style when it is made.
    buttons->setStyle(FStyle.get());
    buttons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // accept is virtual, so OK runs a derived dialog's override, which may keep the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    FLayout->addWidget(buttons);
    QPalette palette = FStyle->standardPalette();
    palette.setColor(QPalette::Window, QColor(ClassicButtonFace));
    palette.setColor(QPalette::Button, QColor(ClassicButtonFace));
    // A style set on a widget does not reach the widgets inside it.
    setStyle(FStyle.get());
    // The search goes through all levels, so it also reaches the push buttons inside the button
    // box, but not widgets created later.
    for (QWidget *inner : findChildren<QWidget *>())
        inner->setStyle(FStyle.get());
    setPalette(palette);
}
