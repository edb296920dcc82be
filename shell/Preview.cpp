// SPDX-License-Identifier: GPL-2.0-or-later
#include "shell/Preview.h"

#include "platform/framework/Graphics.h"
#include "platform/windows/User.h"
#include "saver/savBase.h"
#include "saver/savMode.h"

#include <memory>

namespace {

constexpr char PreviewClassName[] = "Quaver2ScreenSaverPreview";
constexpr char PreviewTitle[] = "Gleeframe";

// Set once the animation exists, read by the window procedure.
TSaverThread *PreviewSaver = nullptr;
TRect PreviewRect;

void RegisterPreviewClass() {
    WNDCLASSA previewClass;
    previewClass.style = CS_PARENTDC;
    previewClass.lpfnWndProc = PreviewWndProc;
    previewClass.lpszClassName = PreviewClassName;
    RegisterClassA(&previewClass);
}

} // namespace

LRESULT PreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY || message == WM_CLOSE)
        PostQuitMessage(0);
    else if (message == WM_PAINT && PreviewSaver)
        PreviewSaver->EraseBackground();
    return DefWindowProcA(window, message, wParam, lParam);
}

void RunPreview() {
    RegisterPreviewClass();
    RECT box;
    // Without the box there is nothing to draw in and nothing would ever end
    // the loop. The desktop is no box: nobody would end a preview over it.
    if (ParamWindow == GetDesktopWindow() || !GetWindowRect(ParamWindow, &box))
        return;
    PreviewRect = Rect(0, 0, box.right - box.left, box.bottom - box.top);
    const HWND child = CreateWindowExA(0, PreviewClassName, PreviewTitle,
                                       WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0, PreviewRect.Right,
                                       PreviewRect.Bottom, ParamWindow, nullptr, nullptr, nullptr);
    if (child == 0)
        return;
    auto canvas = std::make_unique<TCanvas>();
    canvas->SetHandle(GetDC(child));
    PreviewSaver = TSaverThread::Create(canvas.get(), PreviewRect);
    MSG msg;
    // -1 (no message can come) ends the loop as WM_QUIT does, instead of
    // spinning.
    while (GetMessageA(&msg, 0, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // No step runs after the loop: steps run only while messages are fetched.
    PreviewSaver->RequestStop();
}
