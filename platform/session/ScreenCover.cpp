// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/session/ScreenCover.h"

#include "platform/windows/InputHold.h"
#include "platform/windows/Properties.h"
#include "platform/x11/Server.h"

#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr char ProcessProperty[] = "_NET_WM_PID";
constexpr std::uint8_t CardinalFormat = 32;
// As often as the program's own window tries again.
constexpr int RetryMs = 20;
// Selected on the cover, so that input given to it stops there and never
// reaches a window below or the root.
constexpr std::uint32_t InputEvents = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                      XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE;
// What the pointer grab reports: buttons, but no motion. The grab request takes a 16-bit mask,
// unlike a window's.
constexpr std::uint16_t PointerEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE;

} // namespace

// Does the work of the cover. Start prepares everything on the caller's thread and then hands the
// connection to Run on a thread of its own; after that other threads only leave a request under
// FRequestLock and wake the loop. Events merely record what has changed, and Evaluate acts on the
// sum of it.
class ScreenCover::Worker {
public:
    Worker(std::atomic<ScreenHold> &hold, std::function<void()> changed)
        : FHold(hold), FChanged(std::move(changed)) {}

    // The server takes the cover away and ends its grabs with the connection.
    ~Worker() {
        // The thread uses both the eventfd and the connection, so it must have ended before either
        // is closed. It is not joinable when Start failed before creating it.
        if (FThread.joinable()) {
            Stop();
            FThread.join();
        }
        if (FWake >= 0)
            close(FWake);
        if (FConnection)
            xcb_disconnect(FConnection);
    }

    bool Start(DWORD process) {
        // No lock is needed yet, as the thread that shares this field does not exist.
        FRequested = process;
        int screenNumber = 0;
        FConnection = xcb_connect(nullptr, &screenNumber);
        // xcb_connect returns an object even when it fails, which the destructor still has to
        // release.
        if (xcb_connection_has_error(FConnection))
            return false;
        const xcb_screen_t *screen = FindScreen(FConnection, screenNumber);
        if (!screen)
            return false;
        // Non-blocking, because Run reads it after every poll, also when the server or the timeout
        // ended the wait.
        FWake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (FWake < 0)
            return false;
        CreateCover(*screen);
        FInputAtom = InternAtom(FConnection, InputPropertyName, false);
        FProcessAtom = InternAtom(FConnection, ProcessProperty, false);
        // Windows coming and going, stacking, and the root's own size.
        const std::uint32_t rootEvents =
            XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        // Selected before TakeRequest first lists the windows, so that one created around that
        // moment is either in the list or reported by an event.
        xcb_change_window_attributes(FConnection, FRoot, XCB_CW_EVENT_MASK, &rootEvents);
        // The size now, in case it changed before the root's changes were followed.
        if (const auto root = WindowGeometry(FConnection, FRoot))
            Resize(root->width, root->height);
        Sync(FConnection);
        FThread = std::thread([this] { Run(); });
        return true;
    }

    // May be called from any thread. Only the number is stored; TakeRequest picks it up on the
    // cover's thread, and of several calls in quick succession the last one counts.
    void Follow(DWORD process) {
        const std::lock_guard<std::mutex> lock(FRequestLock);
        FRequested = process;
        Wake();
    }

private:
    void Stop() {
        const std::lock_guard<std::mutex> lock(FRequestLock);
        FStopping = true;
        Wake();
    }

    void Wake() {
        // The eventfd adds up what is written, so several wakes before the next read end in a
        // single pass of the loop.
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(FWake, &one, sizeof one);
    }

    void CreateCover(const xcb_screen_t &screen) {
        FRoot = screen.root;
        const xcb_pixmap_t empty = xcb_generate_id(FConnection);
        xcb_create_pixmap(FConnection, 1, empty, FRoot, 1, 1);
        FBlank = xcb_generate_id(FConnection);
        xcb_create_cursor(FConnection, FBlank, empty, empty, 0, 0, 0, 0, 0, 0, 0, 0);
        // The server lets a pixmap be freed as soon as the cursor has been made from it.
        xcb_free_pixmap(FConnection, empty);
        // The server paints the background the moment the cover maps, and
        // whenever a window above it goes; the cover is never drawn.
        const std::uint32_t values[] = {screen.black_pixel, 1, InputEvents, FBlank};
        FCover = xcb_generate_id(FConnection);
        // The values stand in the order of their mask bits, as the protocol demands: black
        // background, override-redirect, events, cursor. Override-redirect keeps a window manager
        // from placing or stacking the cover. It is created unmapped and appears only in Show.
        xcb_create_window(
            FConnection, XCB_COPY_FROM_PARENT, FCover, FRoot, 0, 0, screen.width_in_pixels,
            screen.height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
            XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK | XCB_CW_CURSOR,
            values);
        // Named as our process's, so that others can tell it from a lock's own window.
        const auto process = static_cast<std::uint32_t>(getpid());
        xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, FCover,
                            InternAtom(FConnection, ProcessProperty, false), XCB_ATOM_CARDINAL,
                            CardinalFormat, 1, &process);
    }

    void Resize(std::uint16_t width, std::uint16_t height) {
        const std::uint32_t size[] = {width, height};
        xcb_configure_window(FConnection, FCover,
                             XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    }

    // One pass handles the waiting events, takes over a request, evaluates once and sleeps until
    // the server, a wake or the retry time calls.
    void Run() {
        const int server = xcb_get_file_descriptor(FConnection);
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(FConnection)) {
                Handle(*event);
                std::free(event);
            }
            // A lost connection ends the thread as a stop does.
            if (xcb_connection_has_error(FConnection) || !TakeRequest())
                break;
            Evaluate();
            // The requests made so far may still sit in xcb's buffer and must go out before the
            // thread sleeps.
            xcb_flush(FConnection);
            // Replies read while evaluating may have brought events along.
            if (xcb_generic_event_t *event = xcb_poll_for_queued_event(FConnection)) {
                Handle(*event);
                std::free(event);
                // This event has already left the socket, so poll would not wake for it; another
                // pass evaluates it first.
                continue;
            }
            pollfd sources[] = {{server, POLLIN, 0}, {FWake, POLLIN, 0}};
            // While a grab is still missing the wait ends after RetryMs, otherwise it has no
            // limit.
            poll(sources, 2, FRetrying ? RetryMs : -1);
            std::uint64_t count = 0;
            // Reading sets the counter back to zero; left as it was, it would make every later
            // poll return at once.
            [[maybe_unused]] const auto read = ::read(FWake, &count, sizeof count);
        }
    }

    // False once the cover is to end.
    bool TakeRequest() {
        // Copied under the lock and used outside it, so that Follow never waits for the round
        // trips to the server below.
        DWORD requested = 0;
        {
            const std::lock_guard<std::mutex> lock(FRequestLock);
            if (FStopping)
                return false;
            requested = FRequested;
        }
        if (requested == FProcess)
            return true;
        FProcess = requested;
        // The old program's window no longer counts, even if it still exists. FShown and the grabs
        // are left alone, so a cover already up stays up.
        FSaver = XCB_WINDOW_NONE;
        // Its window may be up already.
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(FConnection, xcb_query_tree(FConnection, FRoot), nullptr));
        const xcb_window_t *children = tree ? xcb_query_tree_children(tree.get()) : nullptr;
        for (int i = 0; tree && i < xcb_query_tree_children_length(tree.get()); ++i)
            Discover(children[i]);
        return true;
    }

    void Handle(const xcb_generic_event_t &event) {
        xcb_window_t window = XCB_WINDOW_NONE;
        switch (EventType(event)) {
        case XCB_CREATE_NOTIFY:
            Discover(reinterpret_cast<const xcb_create_notify_event_t &>(event).window);
            return;
        case XCB_PROPERTY_NOTIFY: {
            const auto &changed = reinterpret_cast<const xcb_property_notify_event_t &>(event);
            // Windows change many other properties; those are passed over without asking the
            // server anything.
            if (changed.atom == FInputAtom || changed.atom == FProcessAtom)
                Look(changed.window);
            return;
        }
        case XCB_MAP_NOTIFY:
            window = reinterpret_cast<const xcb_map_notify_event_t &>(event).window;
            FSaverMapped = FSaverMapped || window == FSaver;
            break;
        case XCB_UNMAP_NOTIFY:
            window = reinterpret_cast<const xcb_unmap_notify_event_t &>(event).window;
            FSaverMapped = FSaverMapped && window != FSaver;
            break;
        case XCB_DESTROY_NOTIFY:
            window = reinterpret_cast<const xcb_destroy_notify_event_t &>(event).window;
            // With its window gone the program no longer holds the input, and the next Evaluate
            // takes it for a cover that is shown.
            if (window == FSaver)
                FSaver = XCB_WINDOW_NONE;
            break;
        case XCB_CONFIGURE_NOTIFY: {
            const auto &configured = reinterpret_cast<const xcb_configure_notify_event_t &>(event);
            window = configured.window;
            // The root's configure event tells of a new screen size.
            if (window == FRoot)
                Resize(configured.width, configured.height);
            break;
        }
        default:
            // Input given to the cover, and errors about windows gone meanwhile.
            return;
        }
        // A window mapped or moved above the cover puts it back in place;
        // its own moves do not, so that it does not chase itself.
        FRestack = FRestack || window != FCover;
    }

    // A new top-level window: its properties are followed from now on,
    // and read once for what was set before.
    void Discover(xcb_window_t window) {
        // The cover carries our own process number and has its event mask already; selecting
        // property changes on it would replace InputEvents and let input through to the windows
        // below.
        if (window == FCover)
            return;
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // Selected before the properties are read, so a change after the reading still arrives as
        // an event.
        xcb_change_window_attributes(FConnection, window, XCB_CW_EVENT_MASK, &events);
        Look(window);
    }

    // Whether window is the followed program's window that takes the input,
    // and what it says.
    void Look(xcb_window_t window) {
        const auto input = ReadCardinal(FConnection, window, InputPropertyName);
        // For the window already followed only its word on the input is read again. A removed
        // property counts as 0, neither wanted nor held.
        if (window == FSaver) {
            FSaverInput = input.value_or(0);
            FRestack = true;
            return;
        }
        const auto owner = ReadCardinal(FConnection, window, ProcessProperty);
        // Both properties are needed, but they may be set in either order: each one causes an
        // event that leads here again. A later window of the same process that qualifies takes the
        // place of the one before.
        if (!input || !owner || *owner != FProcess)
            return;
        const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            FConnection, xcb_get_window_attributes(FConnection, window), nullptr));
        FSaver = window;
        FSaverInput = *input;
        // Asked of the server, since the window may have been mapped before it was recognised and
        // its map event passed over.
        FSaverMapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        FRestack = true;
    }

    // The property alone is not enough: a window that says 2 but is unmapped leaves the screen to
    // the cover.
    bool SaverHolds() const {
        return FSaver != XCB_WINDOW_NONE && FSaverInput == InputHeld && FSaverMapped;
    }

    // Decides who should have the input. Until the program's window has held it once, FShown is
    // false and the cover takes nothing. Afterwards the cover takes the input whenever that window
    // is missing, unmapped, or says neither 1 nor 2.
    void Evaluate() {
        FRetrying = false;
        if (SaverHolds()) {
            if (!FShown)
                Show();
            LetGo();
        } else if (FSaver != XCB_WINDOW_NONE && FSaverInput == InputWanted) {
            // Its next try gets the grabs; keys typed meanwhile reach the
            // cover, which keeps the focus.
            LetGo();
        } else if (FShown) {
            TakeInput();
            // With the keyboard granted but the pointer held by another client, for example, the
            // loop tries again after 20 ms.
            FRetrying = !(FKeyboard && FPointer);
        }
        if (FShown && FRestack)
            Restack();
        FRestack = false;
        Publish();
    }

    void Show() {
        FShown = true;
        // Stacked before it is mapped, so that it never appears above the program's window.
        Restack();
        xcb_map_window(FConnection, FCover);
    }

    // Directly beneath the program's window, or above every other window
    // while it has none.
    void Restack() {
        if (FSaver != XCB_WINDOW_NONE && FSaverMapped) {
            const std::uint32_t below[] = {FSaver, XCB_STACK_MODE_BELOW};
            xcb_configure_window(FConnection, FCover,
                                 XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, below);
        } else {
            const std::uint32_t above = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(FConnection, FCover, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        }
    }

    // Tries for whatever is missing. Asking again for a grab this connection already has succeeds,
    // so both are requested even when only one is lacking.
    void TakeInput() {
        if (FKeyboard && FPointer)
            return;
        xcb_set_input_focus(FConnection, XCB_INPUT_FOCUS_POINTER_ROOT, FCover, XCB_CURRENT_TIME);
        // Both requests go out before either reply is awaited, which costs one round trip. The 0
        // for owner events has everything reported to the cover, and the asynchronous modes keep
        // events flowing.
        const auto keyboard = xcb_grab_keyboard(FConnection, 0, FCover, XCB_CURRENT_TIME,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        const auto pointer =
            xcb_grab_pointer(FConnection, 0, FCover, PointerEvents, XCB_GRAB_MODE_ASYNC,
                             XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE, FBlank, XCB_CURRENT_TIME);
        const Reply<xcb_grab_keyboard_reply_t> keyboardReply(
            xcb_grab_keyboard_reply(FConnection, keyboard, nullptr));
        const Reply<xcb_grab_pointer_reply_t> pointerReply(
            xcb_grab_pointer_reply(FConnection, pointer, nullptr));
        // No reply counts as a refusal.
        FKeyboard = keyboardReply && keyboardReply->status == XCB_GRAB_STATUS_SUCCESS;
        FPointer = pointerReply && pointerReply->status == XCB_GRAB_STATUS_SUCCESS;
    }

    // Gives up only the grabs; the focus stays where it is. Harmless to repeat, as the flags tell
    // what there is to release.
    void LetGo() {
        if (FKeyboard)
            xcb_ungrab_keyboard(FConnection, XCB_CURRENT_TIME);
        if (FPointer)
            xcb_ungrab_pointer(FConnection, XCB_CURRENT_TIME);
        FKeyboard = FPointer = false;
    }

    // Held needs one side to have everything: a cover with the keyboard but not the pointer is
    // still Waiting, and so is a program's window that has yet to get its grabs before the first
    // cover.
    void Publish() {
        ScreenHold hold = ScreenHold::Open;
        if (SaverHolds() || (FShown && FKeyboard && FPointer))
            hold = ScreenHold::Held;
        else if (FShown || FSaver != XCB_WINDOW_NONE)
            hold = ScreenHold::Waiting;
        // The new value is stored before the callback runs, so Hold() called from it gives the new
        // answer; an unchanged value calls nothing.
        if (FHold.exchange(hold) != hold && FChanged)
            FChanged();
    }

    // Belongs to the ScreenCover, which declares it before FWorker; it is therefore destroyed
    // after the worker, whose thread writes to it.
    std::atomic<ScreenHold> &FHold;
    const std::function<void()> FChanged;
    xcb_connection_t *FConnection = nullptr;
    xcb_window_t FRoot = XCB_WINDOW_NONE;
    xcb_window_t FCover = XCB_WINDOW_NONE;
    xcb_cursor_t FBlank = XCB_NONE;
    xcb_atom_t FInputAtom = XCB_ATOM_NONE;
    xcb_atom_t FProcessAtom = XCB_ATOM_NONE;
    int FWake = -1;
    std::thread FThread;

    // Guards FRequested and FStopping, the fields other threads write while the loop runs.
    std::mutex FRequestLock;
    DWORD FRequested = 0;
    bool FStopping = false;

    // The cover's thread alone uses these.
    DWORD FProcess = 0;
    // The followed program's window, or none. FSaverInput and FSaverMapped mean something only
    // while it is set, so each use checks it first.
    xcb_window_t FSaver = XCB_WINDOW_NONE;
    std::uint32_t FSaverInput = 0;
    bool FSaverMapped = false;
    bool FShown = false;
    bool FKeyboard = false;
    bool FPointer = false;
    // Set by events that may have changed the stacking and cleared by each Evaluate, so a burst of
    // them costs one restack.
    bool FRestack = false;
    bool FRetrying = false;
};

ScreenCover::ScreenCover(DWORD process, std::function<void()> changed)
    : FWorker(std::make_unique<Worker>(FHold, std::move(changed))) {
    // Once started, the thread may run changed even before this constructor has returned.
    if (!FWorker->Start(process))
        FWorker.reset();
}

// Defined here because the unique_ptr needs the complete Worker to destroy it.
ScreenCover::~ScreenCover() = default;

// Tells whether the start succeeded; a connection lost later does not change the answer. Without a
// worker Hold() stays Open.
bool ScreenCover::Connected() const {
    return FWorker != nullptr;
}

void ScreenCover::Follow(DWORD process) {
    if (FWorker)
        FWorker->Follow(process);
}
