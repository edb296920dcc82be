// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/dialogs/Image.h"

#include "platform/dialogs/ControlWidget.h"
#include "platform/pictures/Graphic.h"

#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace {

// Where the program's executable carries its icon and its bitmaps.
constexpr char ProgramIconResource[] = ":/tumblewick/MAINICON.ico";
// The resource name is appended as it stands, with no extension added.
constexpr char ResourceFolder[] = ":/tumblewick/";

// Draws from one of two sources: its own FIcon, or the picture that belongs to the TImage. A
// non-null FIcon wins, whatever the picture holds.
class ImageWidget final : public QWidget {
public:
    explicit ImageWidget(const TPicture &picture) : FPicture(picture) {}

    void SetStretch(bool stretch) {
        FStretch = stretch;
        update();
    }
    void SetIcon(QImage icon) {
        FIcon = std::move(icon);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        if (!FIcon.isNull())
            painter.drawImage(QPoint(0, 0), FIcon);
        else
            DrawPicture(FPicture, painter, rect(), FStretch);
    }

private:
    // A reference, so the widget draws the current state of the picture without being told of each
    // change.
    const TPicture &FPicture;
    bool FStretch = false;
    QImage FIcon;
};

} // namespace

// The base is built before the FPicture member, so ImageWidget's constructor may store the
// reference but must not read the picture.
TImage::TImage(TControlParent &parent, const std::string &name)
    : TControl(parent, name, std::make_unique<TControlWidget>(new ImageWidget(FPicture))) {}

TPicture &TImage::Picture() {
    // Repainting is queued, so it sees whatever the caller loads now.
    WidgetOf<ImageWidget>(*this)->update();
    return FPicture;
}

void TImage::SetStretch(bool stretch) {
    WidgetOf<ImageWidget>(*this)->SetStretch(stretch);
}

// A failed read yields a null image, and the widget then goes back to drawing the picture.
void TImage::LoadProgramIcon() {
    QImageReader reader(ProgramIconResource, "ico");
    WidgetOf<ImageWidget>(*this)->SetIcon(reader.read());
}

// Shares FIcon with LoadProgramIcon, so the later of the two calls decides what is shown. The
// stretch flag does not affect it.
void TImage::LoadResourceBitmap(const std::string &name) {
    QImageReader reader(ResourceFolder + QString::fromStdString(name), "bmp");
    WidgetOf<ImageWidget>(*this)->SetIcon(reader.read());
}
