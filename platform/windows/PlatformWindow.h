// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The Qt window behind each HWND of ours, and the table that finds it.
#include "platform/windows/InputHold.h"
#include "platform/windows/Window.h"

#include <QWindow>
#include <memory>
#include <utility>
#include <vector>

class WindowSurface;

class PlatformWindow final : public QWindow {
public:
    // A child when parent is given (a window of ours or a foreign one).
    PlatformWindow(WNDPROC procedure, DWORD style, DWORD exStyle, QWindow *parent);
    ~PlatformWindow() override;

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

    // What the window draws on, and shows.
    WindowSurface &Surface() { return *FSurface; }
    // Sizes the surface to the window, black, and reports a change of size.
    void ResizeSurface();

    // Exposed and not validated since, and not erased since.
    bool NeedsPaint() const;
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
    std::unique_ptr<WindowSurface> FSurface;
    QRect FDeviceGeometry;
    QSize FReportedSize;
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
