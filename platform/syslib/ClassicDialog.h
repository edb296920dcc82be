// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The base of the system libraries' dialogs: the classic plain look (the
// Windows style, plain push buttons and the grey button face), a fixed size,
// OK and Cancel.
#include <QDialog>
#include <QProxyStyle>
#include <QStyle>
#include <memory>

class QDialogButtonBox;
class QLabel;
class QVBoxLayout;
class TPasswordField;

// The Windows style, with plain push buttons.
class TClassicDialogStyle final : public QProxyStyle {
public:
    TClassicDialogStyle();
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;
};

// Holds the dialog's style; as a base before QDialog it outlives the widgets
// that use it.
struct TStyleHolder {
    std::unique_ptr<QStyle> FStyle;
};

class TClassicDialog : private TStyleHolder, public QDialog {
protected:
    explicit TClassicDialog(const QString &title);

    // A label above a password box named name, added to the form.
    TPasswordField *AddPasswordField(const QString &label, const QString &name);
    // Adds the OK and Cancel buttons and applies the look; call it last, once
    // every control exists, so that the style reaches them all.
    void Finish();

    QVBoxLayout *FLayout;
};
