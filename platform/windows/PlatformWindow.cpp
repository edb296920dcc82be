// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/windows/PlatformWindow.h"

#include "platform/drawing/ServerPixels.h"
#include "platform/windows/Input.h"
#include "platform/windows/WindowSurface.h"
#include "platform/x11/Server.h"
#include "platform/x11/XcbReply.h"

#include <QExposeEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>

namespace {

constexpr int SizeHeightShift = 16;
constexpr WPARAM SIZE_RESTORED = 0;

Qt::WindowFlags FlagsFor(DWORD style, DWORD exStyle, bool child) {
    Qt::WindowFlags flags = child ? Qt::Widget : Qt::Window;
    if (!child && (style & WS_POPUP))
        flags |= Qt::FramelessWindowHint;
    if (exStyle & WS_EX_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    // X gives input only to the windows that the window manager activates;
    // a topmost popup takes it itself, past the window manager.
    if (!child && (style & WS_POPUP) && (exStyle & WS_EX_TOPMOST))
        flags |= Qt::X11BypassWindowManagerHint;
    // Pointer events then reach the window below, as a disabled child's
    // input goes to its parent.
    if (style & WS_DISABLED)
        flags |= Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus;
    return flags;
}

} // namespace

PlatformWindow::PlatformWindow(WNDPROC procedure, DWORD style, DWORD exStyle, QWindow *parent)
    : QWindow(parent), FProcedure(procedure), FStyle(style), FExStyle(exStyle),
      FSurface(std::make_unique<WindowSurface>(*this, (exStyle & WS_EX_NOREDIRECTIONBITMAP) == 0)) {
    setSurfaceType(QSurface::RasterSurface);
    setFlags(FlagsFor(style, exStyle, parent != nullptr));
}

PlatformWindow::~PlatformWindow() = default;

void PlatformWindow::SetDisabled(bool disabled) {
    FStyle = disabled ? FStyle | WS_DISABLED : FStyle & ~WS_DISABLED;
    setFlags(FlagsFor(FStyle, FExStyle, parent() != nullptr));
}

bool PlatformWindow::TakesAllInput() const {
    return !parent() && (FStyle & WS_POPUP) && (FExStyle & WS_EX_TOPMOST);
}

void PlatformWindow::KeepOnTop() {
    if (TakesAllInput() && isVisible() && !FEnding && !QGuiApplication::modalWindow())
        raise();
}

void PlatformWindow::Show(bool visible) {
    if (!FInputHold) {
        setVisible(visible);
        return;
    }
    FShowWhenHeld = visible;
    // Once both grabs are held, the hold maps the window; no key typed after
    // the map can reach a window below.
    if (visible) {
        FInputHold->Take();
        return;
    }
    FInputHold->Release();
    setVisible(false);
}

void PlatformWindow::KeepMapped() {
    // Hidden by the program, it stays hidden.
    if (!FInputHold || !isVisible() || FEnding)
        return;
    xcb_connection_t *connection = ApplicationConnection();
    if (!connection)
        return;
    // The grab that kept the pointer inside the window ended when it was
    // unmapped.
    FInputHold->SetShown(false);
    xcb_map_window(connection, FHandle);
    xcb_flush(connection);
    // Mapped, it lies on top; a modal dialog of ours belongs in front of it.
    if (QWindow *modal = QGuiApplication::modalWindow())
        modal->raise();
}

void PlatformWindow::KeepInput() {
    if (FInputHold && !FEnding)
        FInputHold->Check();
}

void PlatformWindow::FollowScreen(const QSize &screen) {
    if (!FInputHold || FEnding || FDeviceGeometry == QRect(QPoint(0, 0), screen))
        return;
    xcb_connection_t *connection = ApplicationConnection();
    if (!connection)
        return;
    FDeviceGeometry = QRect(QPoint(0, 0), screen);
    const std::uint32_t place[] = {0, 0, static_cast<std::uint32_t>(screen.width()),
                                   static_cast<std::uint32_t>(screen.height())};
    xcb_configure_window(connection, FHandle,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         place);
    xcb_flush(connection);
}

void PlatformWindow::KeepFocus() {
    if (!TakesAllInput() || !isExposed() || FEnding || QGuiApplication::modalWindow())
        return;
    xcb_connection_t *connection = ApplicationConnection();
    if (!connection)
        return;
    const Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    if (focus && !FindTopLevelWindow(focus->focus))
        TakeFocus();
}

void PlatformWindow::TakeFocus() {
    xcb_connection_t *connection = ApplicationConnection();
    if (!connection)
        return;
    // The current time, not the last one this client saw: a window manager
    // that moved the focus since, at a later time, would otherwise keep it.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, FHandle, XCB_CURRENT_TIME);
    xcb_flush(connection);
}

void PlatformWindow::SetDeviceGeometry(const QRect &rect) {
    FDeviceGeometry = rect;
    setGeometry(ScaledRect(rect, devicePixelRatio()));
}

QSize PlatformWindow::DeviceSize() const {
    xcb_connection_t *connection = ApplicationConnection();
    if (const auto geometry = connection && FHandle ? WindowGeometry(connection, FHandle) : nullptr)
        return QSize(geometry->width, geometry->height);
    return size() * devicePixelRatio();
}

void PlatformWindow::Create() {
    create();
    FHandle = static_cast<HWND>(winId());
    FSurface->Create(FHandle);
    // A scaled geometry may miss the device pixels by one when the scale is
    // fractional; the native window gets them exactly.
    if (xcb_connection_t *connection = ApplicationConnection()) {
        const std::uint32_t place[] = {
            static_cast<std::uint32_t>(FDeviceGeometry.x()),
            static_cast<std::uint32_t>(FDeviceGeometry.y()),
            static_cast<std::uint32_t>(std::max(FDeviceGeometry.width(), 1)),
            static_cast<std::uint32_t>(std::max(FDeviceGeometry.height(), 1))};
        xcb_configure_window(connection, FHandle,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             place);
    }
    if (TakesAllInput()) {
        if (xcb_connection_t *connection = ApplicationConnection()) {
            // Without a window manager a window mapped later covers this
            // one; the notice of being covered lets it rise again.
            SelectEvents(connection, FHandle, XCB_EVENT_MASK_VISIBILITY_CHANGE);
            // The server paints a window that covers the screen black the
            // moment it maps or grows, before the first paint of its own:
            // what was on the screen before never shows through it.
            if (const xcb_screen_t *screen = DisplayScreen(connection))
                xcb_change_window_attributes(connection, FHandle, XCB_CW_BACK_PIXEL,
                                             &screen->black_pixel);
            FInputHold = std::make_unique<InputHold>(FHandle, [this] {
                if (FShowWhenHeld && !isVisible() && !FEnding)
                    setVisible(true);
            });
        }
    }
    ResizeSurface();
}

bool PlatformWindow::BeginEnd() {
    if (std::exchange(FEnding, true))
        return false;
    FSurface->Stop();
    if (FInputHold)
        FInputHold->Release();
    return true;
}

QWindow *PlatformWindow::ForeignParent() const {
    QWindow *window = parent();
    return window && !dynamic_cast<PlatformWindow *>(window) ? window : nullptr;
}

bool PlatformWindow::NeedsPaint() const {
    return FSurface->PaintDue();
}

void PlatformWindow::Validate() {
    FSurface->Painted();
    if (!FInputHold || !isExposed() || FEnding)
        return;
    // What the paint drew (or the server's background, for a window without
    // pixels of ours) is on the screen before anyone is told it shows.
    if ((FSurface->OnServer() || !FSurface->WithPixels()) && !FInputHold->Shown())
        ServerSync();
    FFrameShown = true;
    FInputHold->SetShown(true);
}

void PlatformWindow::ResizeSurface() {
    const QSize deviceSize = DeviceSize();
    FSurface->Resize(deviceSize);
    ReportSize(deviceSize);
}

void PlatformWindow::ReportSize(const QSize &deviceSize) {
    const QSize previous = std::exchange(FReportedSize, deviceSize);
    if (previous.isValid() && previous != deviceSize && !FEnding) {
        const LPARAM extent = static_cast<LPARAM>(deviceSize.height()) << SizeHeightShift |
                              static_cast<LPARAM>(deviceSize.width());
        SendMessageA(Handle(), WM_SIZE, SIZE_RESTORED, extent);
    }
}

bool PlatformWindow::event(QEvent *event) {
    // The grabs stay while a modal dialog of ours is in front, which gets
    // its input as usual; once it has gone, they may have gone with it.
    if (event->type() == QEvent::WindowUnblocked && FInputHold && !FEnding) {
        if (isExposed())
            TakeFocus();
        FInputHold->Check();
    }
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)
        KeepOnTop();
    if (event->type() != QEvent::Close)
        return QWindow::event(event);
    // The window manager's close request. Qt may go on to close the window
    // only when the procedure has destroyed it.
    const HWND handle = Handle();
    if (!FEnding)
        SendMessageA(handle, WM_CLOSE, 0, 0);
    event->setAccepted(FindPlatformWindow(handle) == nullptr);
    return true;
}

void PlatformWindow::exposeEvent(QExposeEvent *) {
    if (!isExposed())
        return;
    if (FInputHold && !FEnding && !QGuiApplication::modalWindow())
        TakeFocus();
    FSurface->HoldUntilPainted();
    FNeedsErase = true;
}

void PlatformWindow::resizeEvent(QResizeEvent *) {
    ResizeSurface();
}

bool PlatformWindow::TakesInputNow() const {
    return !Disabled() && !FEnding && (!FInputHold || FFrameShown);
}

void PlatformWindow::keyPressEvent(QKeyEvent *event) {
    if (!TakesInputNow())
        return;
    PostMessageA(Handle(), KeyMessage(*event), VirtualKey(*event), KeyData(*event));
}

void PlatformWindow::PostMouse(UINT message, const QMouseEvent &event) {
    if (!TakesInputNow())
        return;
    PostMessageA(Handle(), message, MouseKeys(event), MousePosition(event, devicePixelRatio()));
}

void PlatformWindow::mousePressEvent(QMouseEvent *event) {
    if (const UINT message = ButtonMessage(event->button(), true))
        PostMouse(message, *event);
}

void PlatformWindow::mouseReleaseEvent(QMouseEvent *event) {
    if (const UINT message = ButtonMessage(event->button(), false))
        PostMouse(message, *event);
}

void PlatformWindow::mouseMoveEvent(QMouseEvent *event) {
    PostMouse(WM_MOUSEMOVE, *event);
}
