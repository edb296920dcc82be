// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The Qt window behind each HWND of ours, and the table that finds it.
#include "platform/drawing/ServerPixels.h"
#include "platform/windows/ChangedArea.h"
#include "platform/windows/InputHold.h"
#include "platform/windows/Window.h"

#include <QBackingStore>
#include <QElapsedTimer>
#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWindow>
#include <memory>
#include <utility>
#include <vector>

class PlatformWindow final : public QWindow {
public:
    // A child when parent is given (a window of ours or a foreign one).
    PlatformWindow(WNDPROC procedure, DWORD style, DWORD exStyle, QWindow *parent);

    // Places the window at rect in device pixels, the display's own, whatever
    // the toolkit's scaling: the window's surface and the positions it
    // reports are in device pixels too. Call it before Create.
    void SetDeviceGeometry(const QRect &rect);
    // Creates the native window; the handle is its X11 window id from then on.
    void Create();
    HWND Handle() const { return FHandle; }
    WNDPROC Procedure() const { return FProcedure; }
    bool Disabled() const { return (FStyle & WS_DISABLED) != 0; }
    void SetDisabled(bool disabled);
    // A topmost popup stays above every other window and takes all input,
    // unless a modal dialog of ours is in front of it.
    bool TakesAllInput() const;
    // Shows or hides the window. One that takes all input first takes the
    // keyboard and the pointer, and is mapped only once it holds both.
    void Show(bool visible);
    // Raises a window that takes all input and has been covered.
    void KeepOnTop();
    // Maps again a window that takes all input and that another client has
    // unmapped, and takes the grabs again, which may have gone with it.
    void KeepMapped();
    // Takes all input, holds the grabs and is on the screen.
    bool HoldsInput() const { return FInputHold && FInputHold->Held() && isVisible() && !FEnding; }
    // Takes the grabs of a window that takes all input again, when the
    // server reports that a grab ended.
    void KeepInput();
    // Resizes a window that takes all input and covers the screen to the
    // screen's new size, at once: what the screen gained shows the window's
    // background from then on.
    void FollowScreen(const QSize &screen);
    // Takes the input focus back for a window that takes all input, when
    // another client (a window manager falling back, say) has moved it to a
    // window that is not ours.
    void KeepFocus();

    // The backing store's pixels, on which drawing is immediate; null when
    // the backing store keeps no 32-bit image, or the window draws on the
    // server.
    QImage *Surface();
    // On X11, the pixmap of the window's size on the server that drawing
    // goes to and that the window shows; 0 when the window draws on its
    // backing store instead.
    ServerDrawable Canvas() const { return FCanvas.Id(); }
    QSize CanvasSize() const { return FCanvas.Size(); }
    // Shows the pixels of rect on the screen, when the window is exposed:
    // once the event loop runs again, at most a frame later, with the other
    // changes of the same display frame; while a paint is due, once it is
    // done.
    void Flush(const QRect &rect);
    // Sizes the surface to the window, black, and reports a change of size.
    void ResizeSurface();

    // Exposed and not validated since, and not erased since.
    bool NeedsPaint() const { return FNeedsPaint; }
    // The paint is done: the window shows what it drew, with every change
    // held back while it was due.
    void Validate();
    bool TakeErase() { return std::exchange(FNeedsErase, false); }

    // Set once destruction has begun, so that WM_DESTROY comes only once;
    // the window lets go of the input it held.
    bool BeginEnd();

    // The foreign window that this child lies in, or null.
    QWindow *ForeignParent() const;

protected:
    bool event(QEvent *event) override;
    void exposeEvent(QExposeEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // The window's size in device pixels, as the display has it.
    QSize DeviceSize() const;
    // The rectangle in the toolkit's scaled pixels that covers rect, given in
    // device pixels.
    QRect ToScaled(const QRect &rect) const;
    // The client-side pixels of a window the server does not hold, made on
    // first use: a window drawn on the server never needs them.
    QBackingStore &BackingStore();
    // Points FSurface at the backing store's current image.
    void ViewSurface();
    // Whether a frame has passed since the last flush.
    bool FrameOver() const;
    void FlushPending();
    // Sends WM_SIZE when the size differs from the one last reported.
    void ReportSize(const QSize &deviceSize);
    // Input reaches the procedure: the window is enabled, not ending, and
    // shows its first frame when it takes all input.
    bool TakesInputNow() const;
    // Gives the window the input focus, past the window manager.
    void TakeFocus();
    void PostMouse(UINT message, const QMouseEvent &event);

    WNDPROC FProcedure;
    HWND FHandle = 0;
    DWORD FStyle;
    DWORD FExStyle;
    std::unique_ptr<QBackingStore> FBackingStore;
    ServerPixmap FCanvas;
    // Set at creation when the server holds the window's pixels.
    bool FOnServer = false;
    // Format_RGB32 over the backing store's own pixels, without a copy.
    QImage FSurface;
    QRect FDeviceGeometry;
    QSize FReportedSize;
    ChangedArea FPendingFlush;
    QElapsedTimer FSinceFlush;
    QTimer FFlushTimer;
    bool FNeedsPaint = false;
    bool FNeedsErase = false;
    bool FEnding = false;
    // For a window that takes all input: its grabs, and whether it is to be
    // mapped once it holds them.
    std::unique_ptr<InputHold> FInputHold;
    bool FShowWhenHeld = false;
    // Set once the first paint is done and on the screen. Input before it
    // is dropped: it was given to a screen that did not show this window.
    bool FFrameShown = false;
};

// The window of ours with that handle, or null.
PlatformWindow *FindPlatformWindow(HWND handle);
// Any top-level window of this process, a dialog's included, whose native
// window has that id; null when there is none.
QWindow *FindTopLevelWindow(HWND id);
void RegisterPlatformWindow(PlatformWindow *window);
void UnregisterPlatformWindow(HWND handle);
// Every window of ours, for the message loop's search for paints and for
// the destruction of children.
std::vector<PlatformWindow *> PlatformWindows();
