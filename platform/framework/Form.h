// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The framework's drawing form: a top-level window of ours whose messages
// become the form's events, and which derived forms may handle themselves.
#include "platform/framework/Application.h"
#include "platform/framework/Graphics.h"
#include "platform/windows/Window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

enum class TFormBorderStyle : std::int32_t { bsNone, bsSizeable };
enum class TMouseButton : std::int32_t { mbLeft, mbRight, mbMiddle };

// Keys and buttons held during a mouse event.
using TShiftState = std::uint32_t;
constexpr TShiftState ssShift = 0x01;
constexpr TShiftState ssCtrl = 0x04;
constexpr TShiftState ssLeft = 0x08;
constexpr TShiftState ssRight = 0x10;
constexpr TShiftState ssMiddle = 0x20;

using TMouseEvent =
    std::function<void(TObject *sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject *sender, TShiftState shift, int x, int y)>;

// A window message as a form handles it; Result is what the window
// procedure answers.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

// What the form's window is created with.
struct TCreateParams {
    std::string Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    // No application window owns the forms.
    HWND WndParent = 0;
};

class TForm : public TCustomForm {
public:
    TForm();
    TForm(const TForm &) = delete;
    TForm &operator=(const TForm &) = delete;
    ~TForm() override;

    void AfterConstruction() override;
    // Makes the window when it has none, runs OnShow while the window is
    // still hidden, then shows it. An error that escapes OnShow goes to the
    // error box, and the window shows all the same.
    void Show() override;
    // Runs OnClose with the action caHide. Unless the handler chose caNone,
    // the main form then ends the application's message loop; another form
    // is hidden (caHide) or released (caFree). A form whose window is
    // destroyed, by the program or from outside, is closed too.
    void Close();

    // The form's window, made when it has none. Raises Exception when it
    // cannot be made.
    HWND Handle();
    // Draws on the form's window; once that is destroyed, on nothing.
    TCanvas *Canvas();

    std::string Caption;
    TFormBorderStyle BorderStyle = TFormBorderStyle::bsSizeable;
    TColor Color = clBtnFace;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnPaint;
    TCloseEvent OnClose;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    // The form's handling of a message sent to its window: erasing with the
    // form's colour (answered 1), painting, the mouse events, closing, and
    // the default handling for the rest. Derived forms handle messages of
    // their own first and pass the others on.
    virtual void WndProc(TMessage &message);

protected:
    // The parameters of the form's window: a popup without frame for
    // bsNone, a framed window otherwise, at the form's bounds.
    virtual void CreateParams(TCreateParams &params);
    // The platform's default handling of the message.
    void DefaultHandler(TMessage &message);

private:
    void MakeWindow();
    // The form's window has been destroyed: the form closes and lets go of
    // the window, its canvas kept but drawing nowhere.
    void WindowDestroyed();
    void MouseEvent(const TMouseEvent &event, TMouseButton button, const TMessage &message);

    HWND FHandle = 0;
    std::unique_ptr<TCanvas> FCanvas;
    // The window procedure of every form's window.
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
