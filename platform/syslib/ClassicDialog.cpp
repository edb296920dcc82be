#include "platform/syslib/ClassicDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStyleFactory>
#include <QVBoxLayout>

namespace {

constexpr char ClassicStyleName[] = "Windows";
constexpr QRgb ClassicButtonFace = 0xD4D0C8;

} // namespace

TClassicDialog::TClassicDialog(const QString &title) : FLayout(new QVBoxLayout(this)) {
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    FLayout->setSizeConstraint(QLayout::SetFixedSize);
}

QLineEdit *TClassicDialog::AddPasswordField(const QString &label, const QString &name) {
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    auto *caption = new QLabel(label, this);
    caption->setBuddy(edit);
    FLayout->addWidget(caption);
    FLayout->addWidget(edit);
    return edit;
}

void TClassicDialog::Finish() {
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    FLayout->addWidget(buttons);
    FStyle.reset(QStyleFactory::create(ClassicStyleName));
    if (FStyle) {
        QPalette palette = FStyle->standardPalette();
        palette.setColor(QPalette::Window, QColor(ClassicButtonFace));
        palette.setColor(QPalette::Button, QColor(ClassicButtonFace));
        setStyle(FStyle.get());
        setPalette(palette);
    }
}
