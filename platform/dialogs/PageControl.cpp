// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/PageControl.h"

#include "platform/dialogs/ClassicLook.h"
#include "platform/dialogs/ControlWidget.h"
#include "platform/dialogs/TabOrder.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <vector>

namespace {

// The tabs come before every page in the tab order.
constexpr int TabsTabOrder = -1;
// Between the frame's outer edge and a page.
constexpr int FrameWidth = 2;

// Draws a row of tabs over a frame and shows the page whose position in FPages equals the current
// tab's index. Tabs and FPages grow together in AddPage, one tab per page, and the lookups rely on
// that match. Adding a page, changing a caption or resizing goes through Arrange, which gives all
// pages the same rectangle, while a change of tab only switches their visibility.
class PageControlWidget final : public QWidget {
public:
    PageControlWidget() : FTabs(new QTabBar(this)) {
        FTabs->setObjectName("tabs");
        FTabs->setDrawBase(false);
        FTabs->setFocusPolicy(Qt::TabFocus);
        SetTabOrderOf(*FTabs, TabsTabOrder);
        connect(FTabs, &QTabBar::currentChanged, this, [this](int index) { ShowPage(index); });
    }

    void AddPage(QWidget &page) {
        // Before addTab: the first tab becomes current at once, and the signal calls ShowPage,
        // which must find the page in the list.
        FPages.push_back(&page);
        SetTabOrderOf(page, static_cast<int>(FPages.size()));
        FTabs->addTab(QString());
        ApplyClassicLook(*FTabs);
        Arrange();
        // A later tab does not become current, so no signal comes and the new page has to be
        // hidden here.
        ShowPage(FTabs->currentIndex());
    }

    void SetCaption(const QWidget &page, const QString &caption) {
        for (std::size_t i = 0; i < FPages.size(); ++i) {
            if (FPages[i] == &page)
                FTabs->setTabText(static_cast<int>(i), caption);
        }
        Arrange();
    }

protected:
    void resizeEvent(QResizeEvent *) override { Arrange(); }

    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        QStyleOptionTabWidgetFrame frame;
        frame.initFrom(this);
        frame.rect = FrameRect();
        frame.shape = QTabBar::RoundedNorth;
        frame.tabBarSize = FTabs->size();
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
    }

private:
    QRect FrameRect() const {
        const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
        // With a bar 20 high and an overlap of 2, the frame starts at 18 and the pages, 2 further
        // in, at 20.
        const int top = FTabs->sizeHint().height() - overlap;
        return QRect(0, top, width(), height() - top);
    }

    void Arrange() {
        FTabs->setGeometry(0, 0, std::min(width(), FTabs->sizeHint().width()),
                           FTabs->sizeHint().height());
        const QRect pages = FrameRect().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
        for (QWidget *page : FPages)
            page->setGeometry(pages);
        // Sibling widgets made later stack above earlier ones, so the bar is brought back to the
        // top.
        FTabs->raise();
    }

    void ShowPage(int index) {
        // With no current tab the index is -1, which matches no page and hides them all.
        for (std::size_t i = 0; i < FPages.size(); ++i)
            FPages[i]->setVisible(static_cast<int>(i) == index);
    }

    QTabBar *FTabs;
    std::vector<QWidget *> FPages;
};

} // namespace

TPageControl::TPageControl(TControlParent &parent, const std::string &name)
    : TControl(parent, name, std::make_unique<TControlWidget>(new PageControlWidget)) {}

TTabSheet::TTabSheet(TPageControl &pageControl, const std::string &name)
    : TControl(pageControl, name, std::make_unique<TControlWidget>(new QWidget)),
      FPageControl(pageControl) {
    // The base class has made the page's widget by now; tabs stand in the order in which their
    // sheets are constructed.
    WidgetOf<PageControlWidget>(FPageControl)->AddPage(*Widget().Widget);
}

void TTabSheet::SetCaption(const std::string &caption) {
    WidgetOf<PageControlWidget>(FPageControl)
        ->SetCaption(*Widget().Widget, QString::fromLocal8Bit(caption));
}
