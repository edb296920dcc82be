// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/Label.h"

#include "platform/dialogs/ControlWidget.h"

#include <QLabel>
#include <algorithm>

namespace {

// taLeftJustify leaves the switch and shares the final return, which also gives a value outside
// the three a defined result.
Qt::Alignment HorizontalOf(TAlignment alignment) {
    switch (alignment) {
    case TAlignment::taRightJustify:
        return Qt::AlignRight;
    case TAlignment::taCenter:
        return Qt::AlignHCenter;
    case TAlignment::taLeftJustify:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

TLabel::TLabel(TControlParent &parent, const std::string &name)
    : TControl(parent, name, std::make_unique<TControlWidget>(new QLabel)) {
    QLabel *label = WidgetOf<QLabel>(*this);
    // Otherwise QLabel would guess the format, and a caption that looks like HTML would be drawn
    // as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::SetCaption(const std::string &caption) {
    WidgetOf<QLabel>(*this)->setText(QString::fromLocal8Bit(caption));
    AdjustBounds();
}

void TLabel::SetAlignment(TAlignment alignment) {
    FAlignment = alignment;
    WidgetOf<QLabel>(*this)->setAlignment(HorizontalOf(alignment) | Qt::AlignTop);
    AdjustBounds();
}

void TLabel::SetFocusControl(TControl &control) {
    // An "&" accelerator in the caption moves the focus to this control, as a label takes none
    // itself.
    WidgetOf<QLabel>(*this)->setBuddy(control.Widget().Widget);
}

void TLabel::SetAutoSize(bool autoSize) {
    FAutoSize = autoSize;
    AdjustBounds();
}

void TLabel::SetWordWrap(bool wordWrap) {
    WidgetOf<QLabel>(*this)->setWordWrap(wordWrap);
    AdjustBounds();
}

// Keeps the designed box apart from the widget's real geometry. AdjustBounds starts from these
// values each time, so repeated caption changes do not add up to a drift.
void TLabel::SetBounds(int left, int top, int width, int height) {
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    AdjustBounds();
}

// The setters for caption, alignment, wrapping, auto-size and bounds end here, since each can
// change the area needed. It reads the text and wrap flag from the label, so they must be set
// before the call.
void TLabel::AdjustBounds() {
    QLabel *label = WidgetOf<QLabel>(*this);
    if (!FAutoSize) {
        label->setGeometry(FLeft, FTop, FWidth, FHeight);
        return;
    }
    const QFontMetrics metrics(label->font());
    const int flags = label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
    // When wrapping, FWidth limits the line length; the height of 0 is no limit, as the result
    // grows with the lines.
    const QRect text =
        metrics.boundingRect(QRect(0, 0, label->wordWrap() ? FWidth : 0, 0), flags, label->text());
    // The designed height stays when the text needs less: the classic fonts
    // stand in for slightly taller ones.
    const int width = text.width();
    // With FHeight 13, a text 39 pixels high gets 39, and one 11 pixels high keeps 13.
    const int height = std::max(text.height(), FHeight);
    // Right-justified text keeps its designed right edge: with FLeft 10, FWidth 100 and a text 60
    // wide, left becomes 50 and the edge stays at 110.
    const int left = FAlignment == TAlignment::taRightJustify ? FLeft + FWidth - width : FLeft;
    label->setGeometry(left, FTop, width, height);
}
