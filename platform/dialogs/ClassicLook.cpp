// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/ClassicLook.h"

#include <QApplication>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <string_view>

namespace {

constexpr char ClassicStyleName[] = "Windows";
constexpr char ClassicFace[] = "Liberation Sans";

// Holding a spin button steps once, then again after this pause, then at
// the repeat period.
constexpr int SpinRepeatDelayMs = 400;
// With both values, a button held for 650 ms steps at 0, 400, 500 and 600 ms.
constexpr int SpinRepeatPeriodMs = 100;
// Between a check box and its caption.
constexpr int CheckBoxCaptionGap = 4;

// The classic colour scheme.
constexpr QRgb ButtonFace = 0xD4D0C8;
// The colours are written as 0xRRGGBB without an alpha byte. QColor's constructor from QRgb
// ignores alpha and makes them opaque.
constexpr QRgb ButtonHighlight = 0xFFFFFF;
constexpr QRgb ButtonShadow = 0x808080;
constexpr QRgb DarkShadow = 0x404040;
constexpr QRgb WindowBackground = 0xFFFFFF;
constexpr QRgb WindowText = 0x000000;
constexpr QRgb GrayText = 0x808080;
constexpr QRgb Selection = 0x0A246A;
constexpr QRgb SelectionText = 0xFFFFFF;

// Answers one metric and two hints itself; other requests for either go on to the base style.
class ClassicStyle final : public QProxyStyle {
public:
    // The proxy takes ownership of the base style made here, so nothing else may delete it.
    ClassicStyle() : QProxyStyle(QStyleFactory::create(ClassicStyleName)) {}

    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override {
        if (metric == PM_CheckBoxLabelSpacing)
            return CheckBoxCaptionGap;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override {
        switch (hint) {
        case SH_SpinBox_ClickAutoRepeatThreshold:
            return SpinRepeatDelayMs;
        case SH_SpinBox_ClickAutoRepeatRate:
            return SpinRepeatPeriodMs;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }
};

// One style for every dialog, gone with the application object.
QStyle *TheClassicStyle() {
    // Made on the first call and shared from then on. The application object must exist by that
    // time, or the style would get no parent to delete it. QWidget::setStyle takes no ownership,
    // so the parent is what ends its life.
    static QStyle *const style = [] {
        auto *made = new ClassicStyle;
        made->setParent(QCoreApplication::instance());
        return made;
    }();
    return style;
}

// The calls without a colour group set the role for the active, inactive and disabled groups
// alike. The disabled colours must therefore come last, or the general calls would overwrite them.
QPalette ClassicPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(ButtonFace));
    palette.setColor(QPalette::Button, QColor(ButtonFace));
    palette.setColor(QPalette::Midlight, QColor(ButtonFace));
    palette.setColor(QPalette::Light, QColor(ButtonHighlight));
    palette.setColor(QPalette::Mid, QColor(ButtonShadow));
    palette.setColor(QPalette::Dark, QColor(ButtonShadow));
    palette.setColor(QPalette::Shadow, QColor(DarkShadow));
    palette.setColor(QPalette::Base, QColor(WindowBackground));
    palette.setColor(QPalette::AlternateBase, QColor(ButtonFace));
    palette.setColor(QPalette::WindowText, QColor(WindowText));
    palette.setColor(QPalette::Text, QColor(WindowText));
    palette.setColor(QPalette::ButtonText, QColor(WindowText));
    palette.setColor(QPalette::Highlight, QColor(Selection));
    palette.setColor(QPalette::HighlightedText, QColor(SelectionText));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(GrayText));
    // A disabled field gets the grey of the dialog face instead of white.
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(ButtonFace));
    return palette;
}

} // namespace

QFont ClassicFont(const TFont &font) {
    // Only a view of font.Name, valid while the caller's font lives, which covers this call.
    const std::string_view name = font.Name;
    // Any other face name is passed to Qt unchanged; the comparison is case-sensitive.
    QFont made(name == "MS Sans Serif" || name == "Arial" ? QString(ClassicFace)
                                                          : QString::fromStdString(font.Name));
    // Pixels, not points, keep the text in proportion to control bounds that are also given in
    // pixels. The height must be above zero, as Qt rejects other pixel sizes.
    made.setPixelSize(font.Height);
    return made;
}

void ApplyClassicLook(QWidget &widget) {
    // A style set on a widget does not reach the widgets inside it.
    QStyle *style = TheClassicStyle();
    widget.setStyle(style);
    // The search is recursive but finds only the widgets that exist now. One added later needs a
    // call of its own, which TControl's constructor makes for each control.
    for (QWidget *inner : widget.findChildren<QWidget *>())
        inner->setStyle(style);
    // Unlike the style, a palette passes down to child widgets, so setting it once here is enough.
    widget.setPalette(ClassicPalette());
}
