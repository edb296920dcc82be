// SPDX-License-Identifier: GPL-2.0-or-later
#include "tests/support/DialogScreenshot.h"

#include "tests/support/Poll.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>

namespace {

// Room a group box's etched frame keeps on each side of its caption.
constexpr int GroupCaptionMargin = 8;
constexpr auto PaintLimit = std::chrono::seconds(10);

} // namespace

// Measures each caption in its control's own font against the room the control has now, so the
// window must already have its final layout. The search for children is recursive and includes
// nested controls. An empty result means that no measured caption was too large.
std::vector<std::string> ClippedCaptions(const QWidget &window) {
    std::vector<std::string> clipped;
    const auto note = [&clipped](const QWidget &widget, const QString &text) {
        clipped.push_back(widget.objectName().toStdString() + ": " + text.toStdString());
    };
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        const QFontMetrics metrics(label->font());
        // A wrapping label has no single line to measure, so it is asked how tall its text becomes
        // at the present width; other labels must fit in both directions.
        const bool fits = label->wordWrap()
                              ? label->heightForWidth(label->width()) <= label->height()
                              : metrics.horizontalAdvance(label->text()) <= label->width() &&
                                    metrics.height() <= label->height();
        if (!fits)
            note(*label, label->text());
    }
    // A button's caption goes where its style puts the contents.
    const auto checkButton = [&note](const QAbstractButton &button, QStyle::SubElement contents) {
        // initFrom takes over the widget's general state, such as its rectangle and font metrics,
        // but not its caption, which is set separately.
        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = button.text();
        const QRect area = button.style()->subElementRect(contents, &option, &button);
        const QFontMetrics metrics(button.font());
        // The ampersand marks the shortcut letter and is not drawn, so "&Apply" is measured as
        // "Apply".
        const QString shown = QString(button.text()).remove(u'&');
        if (metrics.horizontalAdvance(shown) > area.width() || metrics.height() > area.height())
            note(button, button.text());
    };
    for (const QCheckBox *box : window.findChildren<QCheckBox *>())
        checkButton(*box, QStyle::SE_CheckBoxContents);
    for (const QPushButton *button : window.findChildren<QPushButton *>())
        checkButton(*button, QStyle::SE_PushButtonContents);
    for (const QGroupBox *group : window.findChildren<QGroupBox *>()) {
        // A title 100 pixels wide needs 116, so a box 115 wide is noted.
        const int needed =
            QFontMetrics(group->font()).horizontalAdvance(group->title()) + 2 * GroupCaptionMargin;
        if (needed > group->width())
            note(*group, group->title());
    }
    return clipped;
}

QImage Shoot(QWidget &window, const char *name) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The server shows the window as the window draws itself once its
    // first paint has reached it.
    const QImage drawn = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage shot;
    // Painting needs the event loop, so this wait serves events between grabs. Both pictures are
    // in the same format, which lets the comparison turn on pixels alone. When time runs out, shot
    // still holds the last grab and is saved despite the failure.
    EXPECT_TRUE(ServeUntil(
        [&] {
            shot = window.screen()
                       ->grabWindow(window.winId())
                       .toImage()
                       .convertToFormat(QImage::Format_RGB32);
            return shot == drawn;
        },
        PaintLimit));
    const std::filesystem::path path = std::filesystem::path(SCREENSHOT_FOLDER) / name;
    // The name may carry a subfolder, which has to exist before the picture is saved.
    std::filesystem::create_directories(path.parent_path());
    EXPECT_TRUE(shot.save(QString::fromStdString(path.string()), "PNG")) << path;
    std::cout << "screenshot: " << path.string() << std::endl;
    return shot;
}
