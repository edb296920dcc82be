// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/Panel.h"

#include "platform/dialogs/ControlWidget.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

// Paints up to two one-pixel bevels along the inside of a panel's edge. The setters of TPanel hand
// their value to the widget, which stores it and asks for a repaint. The drawing itself happens
// later in paintEvent, from the two stored values, the outer bevel first.
class PanelWidget final : public QWidget {
public:
    void SetOuter(TPanelBevel bevel) {
        FOuter = bevel;
        update();
    }
    void SetInner(TPanelBevel bevel) {
        FInner = bevel;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        QRect edge = rect();
        for (const TPanelBevel bevel : {FOuter, FInner}) {
            // An absent bevel takes up no pixel, so without an outer one the inner bevel moves out
            // to the edge.
            if (bevel == TPanelBevel::bvNone)
                continue;
            DrawBevel(painter, edge, bevel);
            // In a panel of 100 by 50 the outer bevel runs from (0, 0) to (99, 49) and the inner
            // from (1, 1) to (98, 48).
            edge.adjust(1, 1, -1, -1);
        }
    }

private:
    // A raised bevel is light on its top and left and dark on its bottom
    // and right; a lowered one the other way round.
    void DrawBevel(QPainter &painter, const QRect &edge, TPanelBevel bevel) const {
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        const bool raised = bevel == TPanelBevel::bvRaised;
        painter.setPen(raised ? light : dark);
        painter.drawLine(edge.topLeft(), edge.topRight());
        painter.drawLine(edge.topLeft(), edge.bottomLeft());
        // Drawn second, these lines decide the colour of the shared corner pixels at bottom left
        // and top right.
        painter.setPen(raised ? dark : light);
        painter.drawLine(edge.bottomLeft(), edge.bottomRight());
        painter.drawLine(edge.topRight(), edge.bottomRight());
    }

    TPanelBevel FOuter = TPanelBevel::bvRaised;
    TPanelBevel FInner = TPanelBevel::bvNone;
};

} // namespace

TPanel::TPanel(TControlParent &parent, const std::string &name)
    : TControl(parent, name, std::make_unique<TControlWidget>(new PanelWidget)) {}

void TPanel::SetBevelInner(TPanelBevel bevel) {
    WidgetOf<PanelWidget>(*this)->SetInner(bevel);
}

void TPanel::SetBevelOuter(TPanelBevel bevel) {
    WidgetOf<PanelWidget>(*this)->SetOuter(bevel);
}
