// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/syslib/PasswordField.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// Printable keys become code points in one locked secret, and painting asks that secret only for
// its number of characters, so the text itself never goes to the painter. Keys that are not taken
// are ignored and travel on to the parent. Take moves the secret out and puts an empty one in its
// place. There is no text model behind the box, so each change to the secret has to ask for a
// repaint itself.
constexpr QChar Star = u'*';
// The width the box asks for, in stars.
constexpr int ShownStars = 24;

} // namespace

TPasswordField::TPasswordField(QWidget *parent) : QWidget(parent) {
    // A plain QWidget accepts no focus by default; without this policy neither Tab nor a click
    // would bring keys here.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setCursor(Qt::IBeamCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

TSecret TPasswordField::Take() {
    TSecret taken = std::move(FSecret);
    // A moved-from secret has no buffer and refuses every Append, so the box would stay dead
    // without a new one.
    FSecret = TSecret();
    update();
    return taken;
}

QSize TPasswordField::sizeHint() const {
    QStyleOptionFrame option;
    option.initFrom(this);
    const QFontMetrics metrics = fontMetrics();
    const QSize text(metrics.horizontalAdvance(Star) * ShownStars, metrics.height());
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, text + QSize(frame, frame),
                                     this);
}

bool TPasswordField::IsTypedText(const QKeyEvent &event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    // Goes by code point, since half of a surrogate pair is not printable by itself. One
    // unprintable character refuses the whole text: Return carries a carriage return and so is
    // left to the dialog.
    for (const char32_t character : text.toUcs4())
        if (!QChar::isPrint(character))
            return false;
    return true;
}

void TPasswordField::keyPressEvent(QKeyEvent *event) {
    // The keypad flag alone does not matter. With Shift or Control held, Backspace is no edit: it
    // falls through to IsTypedText, is refused there and goes on to the dialog.
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::KeypadModifier)) {
        FSecret.RemoveLast();
        update();
        return;
    }
    if (!IsTypedText(*event)) {
        // Return, Escape and shortcuts go on to the dialog.
        event->ignore();
        return;
    }
    // A character that does not fit is dropped, and so is the rest of the text.
    for (const char32_t character : event->text().toUcs4())
        if (!FSecret.Append(character))
            break;
    update();
}

void TPasswordField::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    QStyleOptionFrame option;
    option.initFrom(this);
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    option.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QRect inside = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    // Only the stars that fit are drawn; the count stays bounded by the secret.
    const int fitting =
        std::max(1, inside.width() / std::max(1, fontMetrics().horizontalAdvance(Star)));
    // With room for 24 stars, 10 characters show as 10 stars and 200 characters as 24.
    const int stars = static_cast<int>(
        std::min<std::size_t>(FSecret.Characters(), static_cast<std::size_t>(fitting)));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(inside.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     QString(stars, Star));
}
