// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Windows, window classes and messages. Every call runs on the UI thread,
// except PostMessageA and PostQuitMessage, which any thread may call. The
// first window created also creates the application object when the process
// has none yet.
#include "platform/WinTypes.h"

#include <cstdint>

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using ATOM = WORD;
using HINSTANCE = void *;
using HMENU = struct MenuHandle *;
using HICON = struct IconHandle *;
using HCURSOR = struct CursorHandle *;
using HBRUSH = struct BrushHandle *;

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
using UINT_PTR = std::uintptr_t;
using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD time);

struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

struct POINT {
    LONG x = 0;
    LONG y = 0;
};

struct WNDCLASSA {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    const char *lpszMenuName = nullptr;
    const char *lpszClassName = nullptr;
};

// What WM_NCCREATE and WM_CREATE carry in lParam: the arguments of CreateWindowExA.
struct CREATESTRUCTA {
    void *lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    HMENU hMenu = nullptr;
    HWND hwndParent = 0;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    LONG style = 0;
    const char *lpszName = nullptr;
    const char *lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

struct MSG {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

// Message numbers.
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;

// System commands of WM_SYSCOMMAND: close the window, start the screen saver.
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_SCREENSAVE = 0xF140;

// Window styles. WS_POPUP is a top-level window without frame or caption; a
// top-level window without it gets the window manager's frame. A disabled
// window takes no input: the pointer's events pass through to what lies below.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
// A window without pixels of ours: what is drawn on it goes nowhere, and
// nothing of ours is ever shown in it, so that another program may draw in
// it. The server shows its background where nothing has been drawn.
constexpr DWORD WS_EX_NOREDIRECTIONBITMAP = 0x00200000;

// Class style: kept, with no effect; every window draws on its own surface.
constexpr UINT CS_PARENTDC = 0x0080;

// Key and button state in wParam of the mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// Virtual-key codes in wParam of the key messages. Letters and digits are
// their ASCII capitals; a key without a code of its own arrives as VK_OTHER.
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
constexpr WPARAM VK_MENU = 0x12;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_F1 = 0x70;
constexpr WPARAM VK_F10 = 0x79;
constexpr WPARAM VK_OTHER = 0xFF;

// PeekMessageA: leave the message in the queue, or take it out.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Registers a window class; names are compared without regard to ASCII
// case. Answers the class's atom, or 0 when the name is taken or the class
// has no name or no window procedure.
ATOM RegisterClassA(const WNDCLASSA *windowClass);

// Creates a window of a registered class. A WS_CHILD window lies inside
// parent, at (x, y) of its client area; parent may be a window of another
// process. WM_NCCREATE and WM_CREATE are sent before the call returns; the
// window is shown when the style has WS_VISIBLE. Answers 0 for an unknown
// class, a parent that does not exist, a child without parent, a
// procedure that answers FALSE to WM_NCCREATE or -1 to WM_CREATE (the
// window then gets WM_DESTROY and is gone), or when no display can be reached.
HWND CreateWindowExA(DWORD exStyle, const char *className, const char *windowName, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void *param);

// Sends WM_DESTROY to the window, then to each of its child windows, and
// destroys them. FALSE for a window that is not ours.
BOOL DestroyWindow(HWND window);

// Commands of ShowWindow.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

// Shows or hides a window of ours; answers whether it was visible before.
BOOL ShowWindow(HWND window, int command);

// The outer rectangle of any window, borders included, in screen
// coordinates. FALSE when the window does not exist.
BOOL GetWindowRect(HWND window, RECT *rect);

// The default answers: WM_NCCREATE TRUE; WM_SYSCOMMAND SC_CLOSE sends
// WM_CLOSE; WM_CLOSE destroys the window;
// WM_PAINT validates the window, so that no further WM_PAINT comes until it
// is exposed again; every other message 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Calls the window's procedure at once and answers its result; 0 for a
// window that is not ours.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Flags of SendMessageTimeoutA: only the normal send is known.
constexpr UINT SMTO_NORMAL = 0x0000;

// Sends a message and waits up to timeoutMs for its answer, which it
// writes to result. A window of ours gets it at once, as by SendMessageA; a
// window of another process gets it as a client message and answers when it
// is one of ours (a foreign window never answers). While the call waits
// the application's events are served, messages sent to our windows by
// other processes included; posted messages stay queued. Answers TRUE when
// the answer came, FALSE when the window does not exist, no display can be
// reached or the time ran out (result is then 0).
LRESULT SendMessageTimeoutA(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                            UINT timeoutMs, std::uintptr_t *result);

// Queues a message for the window, or for the thread when window is 0.
// FALSE for a window that is not ours.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Queues WM_QUIT with the exit code in wParam. It comes after the messages
// already posted.
void PostQuitMessage(int exitCode);

// Waits for the next message of window (0: any window or the thread) whose
// number lies in [first, last] (0 and 0: any number) and takes it out of
// the queue. While it waits the application's events are served, so calls
// handed over by other threads run here. Posted messages and input come
// first, then WM_QUIT, then WM_PAINT for a window exposed and not yet
// validated. Answers 0 for WM_QUIT, -1 when window is not ours or there is
// no application, TRUE otherwise.
BOOL GetMessageA(MSG *msg, HWND window, UINT first, UINT last);

// As GetMessageA without waiting, after serving the events already
// pending: TRUE when a message was found.
BOOL PeekMessageA(MSG *msg, HWND window, UINT first, UINT last, UINT removeFlags);

// Starts a timer, or restarts the one of window with that id: every
// elapse milliseconds one WM_TIMER (wParam id, lParam proc) becomes due. A
// due timer comes after posted messages, WM_QUIT and WM_PAINT, and a timer
// is due at most once however long it waits. A timer of window 0 gets an
// id of its own, which the call answers. DispatchMessageA calls proc when
// there is one, else the window's procedure. 0 for a window that is not
// ours or when there is no application.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);

// Stops the timer; a WM_TIMER already due is dropped. FALSE when there is
// no such timer.
BOOL KillTimer(HWND window, UINT_PTR id);

// Characters are not needed: nothing to translate.
BOOL TranslateMessage(const MSG *msg);

// Calls the procedure of the message's window and answers its result; a
// WM_PAINT is preceded by WM_ERASEBKGND when the window was exposed since
// its last erase. 0 for a thread message or a window that is gone.
LRESULT DispatchMessageA(const MSG *msg);
