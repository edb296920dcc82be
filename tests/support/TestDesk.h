// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The tests' own client of the X server named by DISPLAY, another process's
// view of it: makes foreign windows, destroys them, moves the input focus,
// sets and reads root properties, sends messages, fakes a user's keys and
// mouse through XTest, finds windows and reads the screen. Each request is
// finished by the server before the call returns, so that another client
// asking right after sees the result.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <xcb/xcb.h>

struct ForeignGeometry {
    xcb_window_t Parent = XCB_WINDOW_NONE;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t Border = 0;
};

// A rectangle of the screen, row by row, each pixel 0x00RRGGBB.
struct ScreenPixels {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<std::uint32_t> Pixels;

    std::uint32_t At(std::int32_t x, std::int32_t y) const {
        return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                      static_cast<std::size_t>(x)];
    }
    bool operator==(const ScreenPixels &) const = default;
};

// A client message received: its window and its 32-bit data words.
struct ClientMessage {
    xcb_window_t Window = XCB_WINDOW_NONE;
    std::array<std::uint32_t, 5> Data{};
};

// Key symbols of the keys the tests press (X11's keysym values); a letter's
// or a digit's symbol is its ASCII code.
inline constexpr std::uint32_t KeyReturn = 0xFF0D;
inline constexpr std::uint32_t KeyF10 = 0xFFC7;
inline constexpr std::uint32_t KeyAltLeft = 0xFFE9;
inline constexpr std::uint32_t KeyTab = 0xFF09;

// Connects to the display that DISPLAY names and finds the root of its
// screen; fails the test (fatally) when the display cannot be reached.
void ConnectToDisplay(xcb_connection_t *&connection, xcb_window_t &root);

class TestDesk {
public:
    TestDesk() = default;
    TestDesk(const TestDesk &) = delete;
    TestDesk &operator=(const TestDesk &) = delete;
    ~TestDesk();

    // Fails the test (fatally) when the display cannot be reached.
    void Connect();
    xcb_window_t Root() const { return FRoot; }

    // A mapped window inside parent; a top-level window when parent is the root.
    xcb_window_t CreateWindow(xcb_window_t parent, std::int16_t x = 0, std::int16_t y = 0,
                              std::uint16_t width = 100, std::uint16_t height = 100,
                              std::uint16_t border = 0);
    void Destroy(xcb_window_t window);
    void Unmap(xcb_window_t window);
    // Fills window (the root too) with colour, 0x00RRGGBB, now and whenever
    // it is exposed.
    void Paint(xcb_window_t window, std::uint32_t colour);
    // Draws a rectangle of colour into window once, as another program
    // drawing in it does; the window's background stays as it is.
    void Fill(xcb_window_t window, std::int16_t x, std::int16_t y, std::uint16_t width,
              std::uint16_t height, std::uint32_t colour);
    // Gives the input focus to window, which may also be XCB_NONE or
    // XCB_INPUT_FOCUS_POINTER_ROOT.
    void Focus(xcb_window_t window);
    // The window that holds the input focus.
    xcb_window_t FocusWindow();
    // Sets the root's _NET_ACTIVE_WINDOW, as a window manager does, with
    // the given property type.
    void PublishActiveWindow(xcb_window_t window, xcb_atom_t type = XCB_ATOM_WINDOW);
    // Sets the window's STRING property name to text.
    void SetText(xcb_window_t window, const char *name, const std::string &text);
    // The X server's saver timeout in seconds, as `xset q` shows it.
    std::int32_t SaverTimeout();
    // The window's CARDINAL property name; nothing when it is not set.
    std::optional<std::uint32_t> Cardinal(xcb_window_t window, const char *name);
    // The window that the window's WINDOW property name names; nothing when
    // it is not set.
    std::optional<xcb_window_t> Window(xcb_window_t window, const char *name);
    // Replaces the root's resources (RESOURCE_MANAGER), as xrdb does; text
    // in the resource file format, such as "Xft.dpi:\t192\n".
    void SetResources(const std::string &text);
    // Adds a monitor that shows the given part of the screen, as a second
    // head or `xrandr --setmonitor` does (RandR 1.5).
    void AddMonitor(const std::string &name, std::int32_t x, std::int32_t y, std::int32_t width,
                    std::int32_t height);
    // The window the window manager is told owns window (WM_TRANSIENT_FOR);
    // XCB_WINDOW_NONE when it has no owner.
    xcb_window_t TransientFor(xcb_window_t window);

    // The window's parent and place in it; nothing when it does not exist.
    std::optional<ForeignGeometry> Geometry(xcb_window_t window);
    // The window's place on the screen: X and Y are screen coordinates of its
    // outer top-left corner; nothing when it does not exist.
    std::optional<ForeignGeometry> ScreenGeometry(xcb_window_t window);
    // The window's title: _NET_WM_NAME, else WM_NAME; empty when it has none.
    std::string Title(xcb_window_t window);
    // Mapped, and so are all the windows it lies in.
    bool Viewable(xcb_window_t window);
    // The windows directly inside window, in stacking order: the topmost last.
    std::vector<xcb_window_t> Children(xcb_window_t window);
    // The topmost viewable top-level window on the screen; XCB_WINDOW_NONE
    // when there is none.
    xcb_window_t TopmostTopLevel();
    // The top-level window with that title, also when a window manager has
    // put it in a frame of its own; nothing when there is none.
    std::optional<xcb_window_t> FindTopLevel(const std::string &title);
    // The window directly inside the root that holds window: the window
    // manager's frame around it, or window itself.
    xcb_window_t FrameOf(xcb_window_t window);

    // A _TUMBLEWICK_MESSAGE client message to window; a send that waits
    // for an answer adds the window the answer goes to and a serial.
    void SendMessage(xcb_window_t window, std::uint32_t message, std::uint32_t wParam,
                     std::int32_t lParam, xcb_window_t replyWindow = XCB_WINDOW_NONE,
                     std::uint32_t serial = 0);
    // A _TUMBLEWICK_REPLY client message, as a window of ours answers.
    void SendAnswer(xcb_window_t replyWindow, std::uint32_t serial, std::int32_t result);
    // The window manager's close request (WM_DELETE_WINDOW) to window.
    void RequestClose(xcb_window_t window);

    // A user's input through XTest: a key by its code or its symbol, a
    // button (1 left, 2 middle, 3 right), the pointer to (x, y) of the screen.
    void FakeKey(xcb_keycode_t keycode, bool press);
    // The code of the first key that carries keysym; 0 when none does.
    xcb_keycode_t KeyCode(std::uint32_t keysym);
    // Presses and releases the key of keysym.
    void TapKey(std::uint32_t keysym);
    // Presses and releases button.
    void TapButton(std::uint8_t button);
    void MovePointer(std::int16_t x, std::int16_t y);

    // Adds mask to the events this client selects on window.
    void Watch(xcb_window_t window, std::uint32_t mask);
    // Waits up to limit for an event that matches; events that do not are
    // dropped. Each is matched with its sent-event bit cleared, so that an
    // event another client sent has the type of its kind. False when none
    // came in time.
    bool WaitForEvent(const std::function<bool(const xcb_generic_event_t &)> &matches,
                      std::chrono::milliseconds limit);
    // Counts the key presses reported at window (watched for them) during
    // period; other events are dropped.
    int CountKeyPresses(xcb_window_t window, std::chrono::milliseconds period);
    // Waits up to limit for a client message of that type sent to window
    // (the root included, as a window manager receives requests); the
    // message's window, or nothing.
    std::optional<xcb_window_t> WaitForClientMessage(const char *type,
                                                     std::chrono::milliseconds limit);
    // As WaitForClientMessage, with the message's five data words.
    std::optional<ClientMessage> WaitForClientData(const char *type,
                                                   std::chrono::milliseconds limit);

    // What the screen shows in the rectangle.
    ScreenPixels Grab(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height);
    // The root window's pixel at (x, y), 0x00RRGGBB.
    std::uint32_t RootPixel(std::int16_t x, std::int16_t y);

private:
    xcb_atom_t Atom(const char *name);
    // The property's first 32-bit value, when it has that type.
    std::optional<std::uint32_t> Word(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
    std::string TextProperty(xcb_window_t window, xcb_atom_t property);
    // data: up to the five words of a client message.
    void SendClientMessage(xcb_window_t window, xcb_atom_t type,
                           const std::vector<std::uint32_t> &data);
    void FakeInput(std::uint8_t type, std::uint8_t detail, std::int16_t x = 0, std::int16_t y = 0);
    void Check(xcb_void_cookie_t cookie, const std::string &what);

    xcb_connection_t *FConnection = nullptr;
    xcb_window_t FRoot = XCB_WINDOW_NONE;
};
