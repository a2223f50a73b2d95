// The message queue and loop: posted messages, host input routed to windows, WM_QUIT,
// synthesized WM_PAINT and WM_TIMER, sending, translating and dispatching.
#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <deque>

#include "ce/errors.h"
#include "core/backend.h"
#include "core/key_hook.h"
#include "core/non_client.h"
#include "core/paint.h"
#include "core/window_tree.h"

namespace ce::core {
namespace {

// A slot is either raw, with only input filled in, or ready, with message holding what a loop
// receives. Take turns the first kind into the second through Route.
struct Entry {
    bool raw = false;  // host input not yet routed to a window
    InputEvent input;
    MSG message{};
    char16_t typed = 0;  // for a routed WM_KEYDOWN: the character TranslateMessage makes
};

// The pair of window and id identifies a timer. The due time is an absolute NowMs value in 64
// bits, so it does not wrap the way message times do.
struct Timer {
    HWND window;
    UINT_PTR id;
    UINT elapse;
    std::uint64_t due;
    TIMERPROC procedure;
};

struct Queue {
    std::deque<Entry> entries;
    bool quit = false;
    int exitCode = 0;
    std::vector<Timer> timers;
    // Numbers for timers without a window, counted up by SetTimer and started over only by
    // ResetQueue.
    UINT_PTR nextThreadTimer = 0x7F00;

    // Key and stylus state as of the messages taken so far, and as the host last reported it.
    std::array<bool, 256> keys{};
    // PushInput sets asyncKeys when the host reports a key, while Route sets keys once that event
    // reaches the front. With a press still queued, GetAsyncKeyState already answers down and
    // GetKeyState still answers up.
    std::array<bool, 256> asyncKeys{};
    bool stylusDown = false;
    POINT stylus{0, 0};
    // Starts as true, so a first HostActivated changes nothing and is not passed on.
    bool hostActive = true;  // the host window has the user

    // The last stylus press, for double taps.
    HWND lastDownWindow = nullptr;
    std::uint64_t lastDownTime = 0;
    POINT lastDownPoint{0, 0};
    // Keeps a third quick tap from pairing with the second: four quick taps on one spot give down,
    // double, down, double.
    bool lastWasDouble = false;

    // The WM_KEYDOWN taken last and the character it types.
    MSG lastKeyDown{};
    // Zero means there is nothing to translate; TranslateMessage clears it, so one key press types
    // at most one character.
    char16_t lastKeyChar = 0;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

// A flag of this type may be set from a signal handler. Only PumpExternal acts on it, in the
// normal flow of the message loop.
volatile std::sig_atomic_t closeRequested = 0;

// Lives outside Queue, so the hook survives ResetQueue.
KeyHook& TheKeyHook() {
    static KeyHook hook;
    return hook;
}

constexpr std::uint64_t kDoubleTapMs = 500;
constexpr int kDoubleTapSlop = 4;

// Message times keep the low 32 bits of the clock and wrap after about 49.7 days; compare them by
// unsigned difference.
DWORD Now() {
    return static_cast<DWORD>(CurrentBackend().NowMs());
}

// Stamps the message with the time it is made, which for host input is when it is routed, and with
// the last routed stylus position.
MSG MakeMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    return MSG{h, message, wParam, lParam, Now(), TheQueue().stylus};
}

// Reads keys and not asyncKeys, so a stylus message carries the modifiers as they stood at its
// place in the input order.
WPARAM ModifierFlags() {
    const Queue& q = TheQueue();
    return (q.keys[VK_CONTROL] ? MK_CONTROL : 0) | (q.keys[VK_SHIFT] ? MK_SHIFT : 0);
}

// Stylus positions reach windows as two 16-bit words of client coordinates, so a point left of
// or above a capturing window arrives as a large unsigned value.
LPARAM ClientPoint(HWND h, POINT screen) {
    ScreenToClient(h, &screen);
    // For example, x = -3 is sent as 65533; the receiver must read the word as signed to get -3
    // back.
    return MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y));
}

// Also false for a handle that no longer exists, so Route may use the Window of a target that
// passed. A disabled top-level window blocks input to its children too.
bool DeliverableTo(HWND h) {
    const Window* w = FindWindow(h);
    const Window* top = FindWindow(TopLevelOf(h));
    return w && top && !(w->style & WS_DISABLED) && !(top->style & WS_DISABLED);
}

HWND TopLevelAt(POINT p) {
    for (HWND h : TopLevelWindows()) {
        const Window* w = FindWindow(h);
        // Right and bottom edges are exclusive: a window from 0 to 240 contains x = 239 but not
        // 240. The first hit in the order of TopLevelWindows wins.
        if (w && (w->style & WS_VISIBLE) && p.x >= w->rect.left && p.x < w->rect.right &&
            p.y >= w->rect.top && p.y < w->rect.bottom) {
            return h;
        }
    }
    return nullptr;
}

// Routes host input to a window; false when it is dropped. May send activation messages.
bool Route(const InputEvent& in, Entry& out) {
    Queue& q = TheQueue();
    using Kind = InputEvent::Kind;
    switch (in.kind) {
        case Kind::StylusDown:
        case Kind::StylusMove:
        case Kind::StylusUp: {
            const POINT p{in.x, in.y};
            // Recorded even when the event is dropped below, since MakeMessage puts this position
            // into every later message.
            q.stylus = p;
            // A capturing window gets the stylus wherever it is, and a press then skips the
            // activation step.
            HWND target = GetCapture();
            if (!target && in.kind == Kind::StylusDown) {
                const HWND top = TopLevelAt(p);
                if (top && !IsWindowEnabled(top)) {
                    ClickOnDisabled(top);
                    return false;
                }
                ActivateByClick(top);
            }
            // Looked up only after activation, whose messages may have moved, hidden or destroyed
            // windows.
            if (!target) {
                target = InputTarget(p);
            }
            // Updated before the event can be dropped, so a release over a window that takes no
            // input still ends the press.
            if (in.kind == Kind::StylusDown) {
                q.stylusDown = true;
            } else if (in.kind == Kind::StylusUp) {
                q.stylusDown = false;
            }
            if (!target || !DeliverableTo(target)) {
                return false;
            }
            UINT message = WM_MOUSEMOVE;
            if (in.kind == Kind::StylusDown) {
                const Window* w = FindWindow(target);
                const std::uint64_t now = CurrentBackend().NowMs();
                // With a first press at (100, 50) at 1000 ms, a second at (103, 48) at 1400 ms is
                // a double tap: 400 ms, 3 and 2 pixels are within the limits. At 1501 ms it would
                // be a plain press. The class must also ask for double clicks with CS_DBLCLKS.
                const bool twice = (w->windowClass->style & CS_DBLCLKS) && !q.lastWasDouble &&
                                   target == q.lastDownWindow &&
                                   now - q.lastDownTime <= kDoubleTapMs &&
                                   std::abs(p.x - q.lastDownPoint.x) <= kDoubleTapSlop &&
                                   std::abs(p.y - q.lastDownPoint.y) <= kDoubleTapSlop;
                message = twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
                q.lastWasDouble = twice;
                q.lastDownWindow = target;
                q.lastDownTime = now;
                q.lastDownPoint = p;
            } else if (in.kind == Kind::StylusUp) {
                message = WM_LBUTTONUP;
            }
            // The non-client handler gets screen coordinates and goes first; when it answers true,
            // the window receives no client message.
            if (const auto nonClient = CurrentNonClientArea().stylus;
                nonClient && nonClient(target, message, p)) {
                return false;
            }
            // The button flag shows the state after this event: set for a press, clear for a
            // release.
            const WPARAM flags = ModifierFlags() | (q.stylusDown ? MK_LBUTTON : 0);
            out.message = MakeMessage(target, message, flags, ClientPoint(target, p));
            return true;
        }
        case Kind::KeyDown:
        case Kind::KeyUp: {
            const bool down = in.kind == Kind::KeyDown;
            const bool wasDown = q.keys[in.key & 0xFF];
            // Set before the hook and the focus lookup, so GetKeyState stays right for keys that
            // are swallowed or have no target.
            q.keys[in.key & 0xFF] = down;
            MSG instead{};
            // Runs a copy, so a hook that calls SetKeyHook replaces the stored one and not the one
            // being executed.
            if (const KeyHook hook = TheKeyHook();
                hook && hook(in.key, down, down && wasDown, instead)) {
                // A hook that answers true consumes the key. Its substitute message is used only
                // if it names an existing window; left untouched, it names none and the key
                // vanishes.
                if (!FindWindow(instead.hwnd)) {
                    return false;
                }
                out.message =
                    MakeMessage(instead.hwnd, instead.message, instead.wParam, instead.lParam);
                return true;
            }
            HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
            if (!target || !DeliverableTo(target)) {
                return false;
            }
            // The low word is a repeat count of 1, bit 30 tells that the key was already down and
            // bit 31 that it is released. A first press gives 0x00000001, a repeat 0x40000001 and
            // a release 0xC0000001.
            const LPARAM flags =
                1 | (wasDown ? (1 << 30) : 0) | (down ? 0 : static_cast<LPARAM>(0xC0000000u));
            out.message = MakeMessage(target, down ? WM_KEYDOWN : WM_KEYUP, in.key, flags);
            out.typed = down ? in.text : 0;
            return true;
        }
        case Kind::HostDeactivated:
        case Kind::HostActivated: {
            const bool activeNow = in.kind == Kind::HostActivated;
            // Repeated reports of the same state are ignored, and neither kind ever becomes a
            // queued message.
            if (q.hostActive != activeNow) {
                q.hostActive = activeNow;
                TellHostActivation(activeNow);
            }
            return false;
        }
        // Text that comes without a key passes by the hook and TranslateMessage and is delivered
        // directly as WM_CHAR.
        case Kind::Char: {
            HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
            if (!target || !DeliverableTo(target)) {
                return false;
            }
            out.message = MakeMessage(target, WM_CHAR, in.text, 1);
            return true;
        }
    }
    return false;
}

// A window filter also admits the window's descendants. A range of 0 to 0 means no limit on the
// message number.
bool Matches(const MSG& m, HWND filter, UINT low, UINT high) {
    if (filter && m.hwnd != filter && !IsChild(filter, m.hwnd)) {
        return false;
    }
    return (low == 0 && high == 0) || (m.message >= low && m.message <= high);
}

// Called only for messages removed from the queue, so peeking at a key does not change what
// TranslateMessage will produce.
void Taken(const Entry& e) {
    Queue& q = TheQueue();
    if (e.message.message == WM_KEYDOWN) {
        q.lastKeyDown = e.message;
        q.lastKeyChar = e.typed;
    }
}

// Answers 0 when there are no timers, which callers must not mistake for a time.
std::uint64_t NextTimerDue() {
    std::uint64_t next = 0;
    for (const Timer& t : TheQueue().timers) {
        next = (next == 0) ? t.due : std::min(next, t.due);
    }
    return next;
}

// The next message by priority: posted and input in order, then WM_QUIT, then WM_PAINT, then
// WM_TIMER.
bool Take(MSG* out, HWND filter, UINT low, UINT high, bool remove) {
    Queue& q = TheQueue();
    for (std::size_t i = 0; i < q.entries.size(); ++i) {
        if (q.entries[i].raw) {
            // The target depends on capture, focus and key state, which handling the earlier
            // messages may change. Ready messages behind unrouted input are still examined, so a
            // filter can reach them.
            if (i != 0) {
                continue;  // input is routed once everything before it was taken
            }
            const InputEvent input = q.entries.front().input;
            // Removed before routing, because Route may send messages whose handlers use this
            // queue again. The routed entry goes back to the front and keeps its place.
            q.entries.pop_front();
            Entry routed;
            if (Route(input, routed)) {
                q.entries.push_front(routed);
            }
            // The unsigned index wraps to 0 on the loop's increment.
            i = static_cast<std::size_t>(-1);  // routing may have changed the queue: rescan
            continue;
        }
        if (Matches(q.entries[i].message, filter, low, high)) {
            const Entry e = q.entries[i];
            *out = e.message;
            if (remove) {
                q.entries.erase(q.entries.begin() + static_cast<std::ptrdiff_t>(i));
                Taken(e);
            }
            return true;
        }
    }
    // WM_QUIT belongs to no window: a loop that filters by window does not see it.
    if (q.quit && !filter && ((low == 0 && high == 0) || (WM_QUIT >= low && WM_QUIT <= high))) {
        *out = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(q.exitCode), 0);
        // Without removal the flag stays set and the next call finds WM_QUIT again; with it, one
        // PostQuitMessage ends one loop.
        if (remove) {
            q.quit = false;
        }
        return true;
    }
    // The message is made up on each call and never stored, so remove has no effect here. It is
    // offered again for as long as NextWindowToPaint names a window.
    if (HWND h = NextWindowToPaint()) {
        const MSG paint = MakeMessage(h, WM_PAINT, 0, 0);
        if (Matches(paint, filter, low, high)) {
            *out = paint;
            return true;
        }
    }
    const std::uint64_t now = CurrentBackend().NowMs();
    Timer* due = nullptr;
    for (Timer& t : q.timers) {
        const MSG tick = MakeMessage(t.window, WM_TIMER, t.id, 0);
        // Picks the timer that has been due longest; on a tie the one earlier in the list wins.
        if (t.due <= now && (!due || t.due < due->due) && Matches(tick, filter, low, high)) {
            due = &t;
        }
    }
    if (due) {
        *out =
            MakeMessage(due->window, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->procedure));
        if (remove) {
            // One message however late the loop is; the next one a period later.
            due->due += due->elapse;
            // With a period of 100 and a due time of 1000, a loop at 1040 moves it to 1100 and
            // keeps the rhythm. A loop at 1350 finds 1100 already past and moves it to 1450, so
            // missed ticks are not made up.
            if (due->due <= now) {
                due->due = now + due->elapse;
            }
        }
        return true;
    }
    return false;
}

void PumpExternal() {
    CurrentBackend().Poll();
    ServeInstanceLink();
    if (closeRequested) {
        // Cleared before acting, so a request that arrives during the handling is kept for the
        // next pump.
        closeRequested = 0;
        // The main window gets WM_CLOSE as a posted message, behind what is already queued.
        // Without such a window the loop itself is told to end, with exit code 0.
        if (HWND main = MainTopLevelWindow()) {
            PostMessageW(main, WM_CLOSE, 0, 0);
        } else {
            PostQuitMessage(0);
        }
    }
}

}  // namespace

// Only the asynchronous key state changes here; window lookup and all other state wait until Take
// routes the entry.
void PushInput(const InputEvent& event) {
    Queue& q = TheQueue();
    if (event.kind == InputEvent::Kind::KeyDown || event.kind == InputEvent::Kind::KeyUp) {
        q.asyncKeys[event.key & 0xFF] = event.kind == InputEvent::Kind::KeyDown;
    }
    Entry e;
    e.raw = true;
    e.input = event;
    q.entries.push_back(e);
}

void SetKeyHook(KeyHook hook) {
    TheKeyHook() = std::move(hook);
}

void RequestClose() {
    closeRequested = 1;
}

// Purges what names the window, so nothing stale reaches a later window with the same handle
// value. Raw input stays, as its target is not chosen yet.
void NotifyDestroyed(HWND window) {
    Queue& q = TheQueue();
    q.entries.erase(
        std::remove_if(q.entries.begin(), q.entries.end(),
                       [&](const Entry& e) { return !e.raw && e.message.hwnd == window; }),
        q.entries.end());
    q.timers.erase(std::remove_if(q.timers.begin(), q.timers.end(),
                                  [&](const Timer& t) { return t.window == window; }),
                   q.timers.end());
    if (q.lastDownWindow == window) {
        q.lastDownWindow = nullptr;
    }
    ForgetWindowState(window);
}

std::uint64_t NextTimerDueMs() {
    return NextTimerDue();
}

// Drops messages, timers, key state and a pending quit together; a close request is held elsewhere
// and remains.
void ResetQueue() {
    TheQueue() = Queue{};
}

}  // namespace ce::core

using namespace ce::core;

// Answers 0 for WM_QUIT, -1 for a null message pointer and 1 otherwise, so a loop that only tests
// for nonzero also continues on the error.
BOOL GetMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax) {
    if (!message) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    for (;;) {
        PumpExternal();
        if (Take(message, window, filterMin, filterMax, true)) {
            return message->message != WM_QUIT;
        }
        // Waits until the earliest timer's absolute due time, or with 0 if there is none. Whatever
        // ends the wait, the loop pumps and looks again.
        CurrentBackend().Wait(NextTimerDue());
    }
}

// Does not wait. Even without PM_REMOVE, input at the front is routed, so key state and activation
// can change during a peek.
BOOL PeekMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
    if (!message) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    PumpExternal();
    return Take(message, window, filterMin, filterMax, remove & PM_REMOVE) ? TRUE : FALSE;
}

// Works only for the WM_KEYDOWN taken last, compared by window and key, because the character is
// kept beside the queue and not in the MSG.
BOOL TranslateMessage(const MSG* message) {
    Queue& q = TheQueue();
    if (!message || message->message != WM_KEYDOWN || !q.lastKeyChar ||
        message->hwnd != q.lastKeyDown.hwnd || message->wParam != q.lastKeyDown.wParam) {
        return FALSE;
    }
    Entry e;
    e.message = MakeMessage(message->hwnd, WM_CHAR, q.lastKeyChar, message->lParam);
    q.lastKeyChar = 0;
    q.entries.push_front(e);  // the character comes right after its key
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* message) {
    if (!message) {
        return 0;
    }
    if (message->message == WM_TIMER && message->lParam) {
        // Only a timer procedure this queue knows of is called.
        for (const Timer& t : TheQueue().timers) {
            if (t.window == message->hwnd && t.id == message->wParam &&
                reinterpret_cast<LPARAM>(t.procedure) == message->lParam) {
                // The procedure may set or kill timers and thereby move or erase the entry, so the
                // loop must not continue after the call.
                t.procedure(message->hwnd, WM_TIMER, message->wParam, Now());
                return 0;
            }
        }
        return 0;
    }
    // The window may have been destroyed since the message was taken.
    if (!FindWindow(message->hwnd)) {
        return 0;
    }
    return Deliver(message->hwnd, message->message, message->wParam, message->lParam);
}

// A null window is accepted and queues a message that belongs to no window; a loop must handle it
// itself, as dispatching needs a window.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window && !FindWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Entry e;
    e.message = MakeMessage(window, message, wParam, lParam);
    TheQueue().entries.push_back(e);
    return TRUE;
}

// Delivers at once, ahead of everything queued, and answers the window's result.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!FindWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return Deliver(window, message, wParam, lParam);
}

// Sets only a flag, so messages already posted are still taken first. A second call before WM_QUIT
// is taken replaces the exit code.
void PostQuitMessage(int exitCode) {
    Queue& q = TheQueue();
    q.quit = true;
    q.exitCode = exitCode;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
    if (window && !FindWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    Queue& q = TheQueue();
    // A period of 0 would leave the timer due on every look at the queue.
    elapse = std::max(elapse, 1u);
    const std::uint64_t due = CurrentBackend().NowMs() + elapse;
    for (Timer& t : q.timers) {
        // Setting an existing timer again replaces its period and procedure and restarts it.
        // Without a window, id 0 always asks for a new timer.
        if (t.window == window && t.id == id && (window || id != 0)) {
            t = Timer{window, id, elapse, due, procedure};
            return window ? (id ? id : 1) : id;
        }
    }
    if (!window) {
        id = q.nextThreadTimer++;
    }
    q.timers.push_back(Timer{window, id, elapse, due, procedure});
    // Zero reports failure, so a window timer with id 0 is answered as 1 although it is stored
    // under 0.
    return window ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    Queue& q = TheQueue();
    const auto it = std::find_if(q.timers.begin(), q.timers.end(),
                                 [&](const Timer& t) { return t.window == window && t.id == id; });
    if (it == q.timers.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    q.timers.erase(it);
    // A WM_TIMER already taken from the queue cannot come again.
    return TRUE;
}

SHORT GetKeyState(int virtualKey) {
    // The value has only the top bit set, so a key that is down reads as negative.
    return TheQueue().keys[virtualKey & 0xFF] ? static_cast<SHORT>(-0x8000) : 0;
}

SHORT GetAsyncKeyState(int virtualKey) {
    return TheQueue().asyncKeys[virtualKey & 0xFF] ? static_cast<SHORT>(-0x8000) : 0;
}
