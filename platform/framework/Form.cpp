// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/framework/Form.h"

#include "platform/framework/SysUtils.h"

#include <unordered_map>

namespace {

// Gives each form a window and turns the messages sent to that window into the form's events. The
// window is made on the first call of Handle: MakeWindow passes the form along as creation data,
// and Procedure records it in the map at WM_NCCREATE, then finds the form there for later
// messages. WndProc raises the events or falls through to DefaultHandler. Teardown may start from
// either end, from the destructor or from WM_DESTROY, and both drop the map entry.
constexpr char FormClassName[] = "TForm";
constexpr int CoordinateBits = 16;

// The form behind each form window; only the UI thread touches it.
std::unordered_map<HWND, TForm *> &Forms() {
    static std::unordered_map<HWND, TForm *> forms;
    return forms;
}

TShiftState ShiftOf(WPARAM keys) {
    // The MK_ and ss bits differ, so each is translated by itself: MK_SHIFT with MK_LBUTTON,
    // 0x0005, becomes ssShift with ssLeft, 0x09.
    TShiftState shift = 0;
    if (keys & MK_SHIFT)
        shift |= ssShift;
    if (keys & MK_CONTROL)
        shift |= ssCtrl;
    if (keys & MK_LBUTTON)
        shift |= ssLeft;
    if (keys & MK_RBUTTON)
        shift |= ssRight;
    if (keys & MK_MBUTTON)
        shift |= ssMiddle;
    return shift;
}

// Client coordinates from lParam, each a signed 16-bit value.
int XOf(LPARAM position) {
    // The narrowing cast restores the sign: a low word of 0xFFFB gives -5, not 65531.
    return static_cast<std::int16_t>(position & 0xFFFF);
}
int YOf(LPARAM position) {
    return static_cast<std::int16_t>((position >> CoordinateBits) & 0xFFFF);
}

} // namespace

TForm::TForm() = default;

TForm::~TForm() {
    // Zero means that no window was made or that WindowDestroyed has already released everything,
    // so nothing is released twice.
    if (FHandle == 0)
        return;
    if (FCanvas)
        ReleaseDC(FHandle, FCanvas->Handle());
    // Must come before DestroyWindow: with the entry gone, Procedure sends the resulting
    // WM_DESTROY to the default handling instead of running Close and OnClose on a form being
    // destroyed.
    Forms().erase(FHandle);
    DestroyWindow(FHandle);
}

void TForm::AfterConstruction() {
    if (OnCreate)
        Guarded([this] { OnCreate(this); });
}

void TForm::CreateParams(TCreateParams &params) {
    params.Caption = Caption;
    params.Style = BorderStyle == TFormBorderStyle::bsNone ? WS_POPUP : 0;
    params.X = Left;
    params.Y = Top;
    params.Width = Width;
    params.Height = Height;
}

LRESULT TForm::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto *creation = reinterpret_cast<const CREATESTRUCTA *>(lParam);
        auto *created = static_cast<TForm *>(creation->lpCreateParams);
        Forms()[window] = created;
        // CreateWindowExA has not returned yet, but WndProc already needs the handle; with FHandle
        // still 0, a call to Handle would make a second window.
        created->FHandle = window;
    }
    const auto found = Forms().find(window);
    if (found == Forms().end())
        return DefWindowProcA(window, message, wParam, lParam);
    TForm *form = found->second;
    TMessage handled{message, wParam, lParam, 0};
    Guarded([&] { form->WndProc(handled); });
    // WndProc sees WM_DESTROY first, while FHandle and the canvas are still bound.
    if (message == WM_DESTROY)
        form->WindowDestroyed();
    return handled.Result;
}

void TForm::WindowDestroyed() {
    // Whoever destroyed the window, the form closes, so that what draws on
    // it stops first.
    Guarded([this] { Close(); });
    Forms().erase(FHandle);
    // The canvas itself stays as long as the form: an animation step already
    // on its way may still draw on it, and draws nothing now.
    if (FCanvas) {
        ReleaseDC(FHandle, FCanvas->Handle());
        FCanvas->SetHandle(nullptr);
    }
    // Cleared last, because the map entry and ReleaseDC above both need it.
    FHandle = 0;
}

void TForm::MakeWindow() {
    // Registration is tried once for all forms; if it fails, the result is kept and every later
    // call raises the exception below.
    static const bool registered = [] {
        WNDCLASSA formClass;
        formClass.lpfnWndProc = &TForm::Procedure;
        formClass.lpszClassName = FormClassName;
        return RegisterClassA(&formClass) != 0;
    }();
    TCreateParams params;
    CreateParams(params);
    // The returned handle is only tested, since Procedure has already stored it in FHandle.
    const HWND window =
        registered ? CreateWindowExA(params.ExStyle, FormClassName, params.Caption.c_str(),
                                     params.Style, params.X, params.Y, params.Width, params.Height,
                                     params.WndParent, nullptr, nullptr, this)
                   : 0;
    if (window == 0)
        throw Exception("Error creating window");
}

HWND TForm::Handle() {
    if (FHandle == 0)
        MakeWindow();
    return FHandle;
}

TCanvas *TForm::Canvas() {
    // A canvas unbound by WindowDestroyed still exists, so a late drawing step gets it back
    // without Handle making a new window.
    if (!FCanvas) {
        FCanvas = std::make_unique<TCanvas>();
        FCanvas->SetHandle(GetDC(Handle()));
    }
    return FCanvas.get();
}

void TForm::Show() {
    const HWND window = Handle();
    if (OnShow)
        Guarded([this] { OnShow(this); });
    ShowWindow(window, SW_SHOW);
}

void TForm::Close() {
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == TCloseAction::caNone)
        return;
    // FHandle is tested directly, since calling Handle would make a window just to hide it.
    if (Application->MainForm() == this)
        Application->Terminate();
    else if (action == TCloseAction::caHide && FHandle != 0)
        ShowWindow(FHandle, SW_HIDE);
    else if (action == TCloseAction::caFree)
        Application->ReleaseForm(this);
}

void TForm::MouseEvent(const TMouseEvent &event, TMouseButton button, const TMessage &message) {
    if (event)
        event(this, button, ShiftOf(message.WParam), XOf(message.LParam), YOf(message.LParam));
}

void TForm::WndProc(TMessage &message) {
    switch (message.Msg) {
    case WM_ERASEBKGND:
        // The brush keeps this colour afterwards, so OnPaint starts with it unless it sets
        // another.
        Canvas()->Brush.Color = Color;
        Canvas()->FillRect(Rect(0, 0, Width, Height));
        message.Result = 1;
        return;
    case WM_PAINT:
        if (OnPaint)
            OnPaint(this);
        // The default handling must still run after OnPaint: it validates the window, and without
        // that WM_PAINT would keep coming.
        break;
    case WM_LBUTTONDOWN:
        MouseEvent(OnMouseDown, TMouseButton::mbLeft, message);
        return;
    case WM_RBUTTONDOWN:
        MouseEvent(OnMouseDown, TMouseButton::mbRight, message);
        return;
    case WM_MBUTTONDOWN:
        MouseEvent(OnMouseDown, TMouseButton::mbMiddle, message);
        return;
    case WM_LBUTTONUP:
        MouseEvent(OnMouseUp, TMouseButton::mbLeft, message);
        return;
    case WM_RBUTTONUP:
        MouseEvent(OnMouseUp, TMouseButton::mbRight, message);
        return;
    case WM_MBUTTONUP:
        MouseEvent(OnMouseUp, TMouseButton::mbMiddle, message);
        return;
    case WM_MOUSEMOVE:
        if (OnMouseMove)
            OnMouseMove(this, ShiftOf(message.WParam), XOf(message.LParam), YOf(message.LParam));
        return;
    case WM_CLOSE:
        // The default handling is skipped because it would destroy the window even when OnClose
        // chose caNone or caHide.
        Close();
        return;
    default:
        break;
    }
    DefaultHandler(message);
}

void TForm::DefaultHandler(TMessage &message) {
    message.Result = DefWindowProcA(FHandle, message.Msg, message.WParam, message.LParam);
}
