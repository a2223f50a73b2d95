// Keyboard focus, activation of top-level windows, enabling and the stylus capture.
#include "ce/errors.h"
#include "core/backend.h"
#include "core/instance_link.h"
#include "core/window_events.h"
#include "core/window_tree.h"

namespace ce::core {
namespace {

// These are handles, not pointers, because Deliver runs window procedures that may destroy
// windows; they are looked up again before a window is touched. Null means that no window has the
// role.
HWND focus = nullptr;
HWND active = nullptr;
HWND capture = nullptr;

bool Usable(const Window* w) {
    return w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) && !w->destroying;
}

// A pop-up that may stand in for its owner: the shell's bars, menus and tips never do.
bool CanStandIn(const Window* w) {
    return Usable(w) && !(w->exStyle & WS_EX_NOACTIVATE);
}

// The window of `top`'s family that should take activation: itself, or, when it is disabled
// (a modal dialog runs) or asked for, the pop-up it owns that was active last.
HWND ActivationTarget(HWND top, bool preferPopup) {
    const Window* t = FindWindow(top);
    if (!t) {
        return nullptr;
    }
    if (preferPopup || (t->style & WS_DISABLED)) {
        // lastActivePopup is what Activate recorded and may be out of date, so it is tested before
        // use. Failing that, the first match in the list is the topmost owned pop-up.
        if (CanStandIn(FindWindow(t->lastActivePopup))) {
            return t->lastActivePopup;
        }
        for (HWND h : TopLevelWindows()) {
            const Window* w = FindWindow(h);
            if (w && w->owner == top && CanStandIn(w)) {
                return h;
            }
        }
    }
    // With no pop-up to stand in, the window itself is the answer unless it is disabled.
    return (t->style & WS_DISABLED) ? nullptr : top;
}

}  // namespace

// Answers the window that was active before, or nullptr when the target is gone, disabled or being
// destroyed. Nullptr also comes back when nothing was active, so a caller that needs to know the
// outcome compares `active` itself.
HWND Activate(HWND window, WORD state) {
    const HWND top = TopLevelOf(window);
    Window* w = FindWindow(top);
    if (!w || (w->style & WS_DISABLED) || w->destroying) {
        return nullptr;
    }
    const HWND old = active;
    if (old == top) {
        return old;
    }
    // Set before any message goes out, so handlers already see the new window, and a nested
    // activation from one of them can be noticed below.
    active = top;
    if (FindWindow(old)) {
        Deliver(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(top));
    }
    // Focus inside the newly active window is left alone. Otherwise it is cleared before the
    // message, so that a focus set by the handler is not overwritten afterwards.
    if (focus && TopLevelOf(focus) != top) {
        const HWND lost = focus;
        focus = nullptr;
        Deliver(lost, WM_KILLFOCUS, 0, 0);
    }
    if (active != top || !FindWindow(top)) {
        return old;  // a handler activated something else meanwhile
    }
    // Raising the window also raises the pop-ups it owns. Its owner then remembers it as the
    // pop-up ActivationTarget tries first.
    if (SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE)) {
        w = FindWindow(top);
        if (Window* owner = FindWindow(w ? w->owner : nullptr)) {
            owner->lastActivePopup = top;
        }
    }
    Deliver(top, WM_ACTIVATE, MAKEWPARAM(state, 0), reinterpret_cast<LPARAM>(old));
    // If the WM_ACTIVATE handler switched to another window, that nested call has announced its
    // own result, and announcing this one would come too late.
    if (active == top) {
        NotifyWindowEvent(top, WindowEvent::Activated);
    }
    return old;
}

void ActivateByClick(HWND top) {
    const Window* w = FindWindow(top);
    // Activate does not test WS_EX_NOACTIVATE, so the test has to be made here for clicks.
    if (!w || (w->exStyle & WS_EX_NOACTIVATE) || top == active) {
        return;
    }
    Activate(top, WA_CLICKACTIVE);
}

void TellHostActivation(bool hostActive) {
    // Focus and activation stay as they are, so a dialog or menu open meanwhile goes on where
    // it was when the user comes back.
    if (FindWindow(active)) {
        Deliver(active, WM_ACTIVATE, MAKEWPARAM(hostActive ? WA_ACTIVE : WA_INACTIVE, 0), 0);
    }
}

void ClickOnDisabled(HWND top) {
    // A tap on a window that a modal dialog disabled brings the dialog forward instead.
    if (HWND target = ActivationTarget(top, true); target && target != top) {
        Activate(target, WA_CLICKACTIVE);
    }
}

void WindowHidden(HWND window) {
    if (focus && ContainsFocusOrSelf(window, focus)) {
        const HWND top = TopLevelOf(window);
        // When a child is hidden, focus goes to its active top-level window. When the top-level
        // window itself is hidden there is nowhere to put it, so it is cleared.
        SetFocus(top != window && top == active ? top : nullptr);
    }
    if (capture && ContainsFocusOrSelf(window, capture)) {
        ReleaseCapture();
    }
    if (window == active) {
        ActivateAfterLoss(window);
    }
}

// Looks for a successor in order: the lost window's owner, then the topmost usable window that the
// lost one does not own. If none takes over, the lost window is deactivated here.
void ActivateAfterLoss(HWND lost) {
    const Window* l = FindWindow(lost);
    HWND next = nullptr;
    if (l && Usable(FindWindow(l->owner))) {
        next = l->owner;
    }
    for (HWND h : TopLevelWindows()) {
        if (next) {
            break;
        }
        const Window* w = FindWindow(h);
        if (h != lost && Usable(w) && w->owner != lost && !(w->exStyle & WS_EX_NOACTIVATE)) {
            next = h;
        }
    }
    // Activate answers the previously active window, so getting `lost` back means it has already
    // been told of its deactivation.
    if (next && Activate(next, WA_ACTIVE) == lost) {
        return;
    }
    // No other window took over, so the messages Activate would have sent to the lost window are
    // sent here. Each handle is cleared before its message.
    if (active == lost) {
        active = nullptr;
        Deliver(lost, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
        NotifyWindowEvent(nullptr, WindowEvent::Activated);
        if (focus && TopLevelOf(focus) == lost) {
            const HWND old = focus;
            focus = nullptr;
            Deliver(old, WM_KILLFOCUS, 0, 0);
        }
    }
}

// Clears the handles without sending the window any message, unlike SetFocus and ReleaseCapture,
// so that no role goes on naming it.
void ForgetWindowState(HWND window) {
    if (focus == window) {
        focus = nullptr;
    }
    if (active == window) {
        // Only a window that was never shown gets here active; the shell still hears of it.
        active = nullptr;
        NotifyWindowEvent(nullptr, WindowEvent::Activated);
    }
    if (capture == window) {
        capture = nullptr;
    }
}

// Takes the topmost suitable window of the class and answers whether it came to the front; after a
// failed attempt it does not try the next one.
bool RaiseLocal(const std::u16string& className, bool withPopups) {
    for (HWND h : TopLevelWindows()) {
        const Window* w = FindWindow(h);
        if (!w || w->destroying || w->windowClass->name != className) {
            continue;
        }
        // A window not shown yet (still being created) comes forward only through the pop-up
        // it shows meanwhile, such as a start-up message.
        if (!(w->style & WS_VISIBLE)) {
            const HWND popup = withPopups ? ActivationTarget(h, true) : nullptr;
            // ActivationTarget falls back to `h` itself, which is still hidden, so that answer
            // counts as no pop-up.
            if (!popup || popup == h) {
                continue;
            }
        }
        // The lowest bit of the handle carries the wish for pop-ups, and SetForegroundWindow
        // strips it again: 0x20 is passed as 0x21.
        return SetForegroundWindow(
            reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(h) | (withPopups ? 1 : 0)));
    }
    return false;
}

}  // namespace ce::core

using namespace ce::core;

HWND SetFocus(HWND window) {
    const HWND old = focus;
    if (!window) {
        if (old) {
            focus = nullptr;
            Deliver(old, WM_KILLFOCUS, 0, 0);
        }
        return old;
    }
    const Window* w = FindWindow(window);
    if (!w || (w->style & WS_DISABLED)) {
        SetLastError(w ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    const HWND top = TopLevelOf(window);
    // Focus may lie just in the active window, so its top-level window is activated first. That
    // can be refused, or a handler can activate another window or destroy this one; the second
    // test then gives up without moving the focus.
    if (top != active) {
        Activate(top, WA_ACTIVE);
        if (TopLevelOf(window) != active) {
            return nullptr;
        }
    }
    // Read afresh, because handlers run by the activation may have moved the focus since `old` was
    // taken.
    const HWND previous = focus;
    if (previous == window) {
        return previous;
    }
    // Set before WM_KILLFOCUS, so a handler that moves the focus again wins; WM_SETFOCUS is then
    // not sent for this outdated change.
    focus = window;
    if (FindWindow(previous)) {
        Deliver(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    }
    if (focus == window) {
        Deliver(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

HWND GetFocus() {
    return focus;
}

HWND SetActiveWindow(HWND window) {
    if (!FindWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Read beforehand because Activate answers nullptr on refusal. The result therefore names the
    // earlier window and does not tell whether the switch worked.
    const HWND old = active;
    Activate(window, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() {
    return active;
}

BOOL SetForegroundWindow(HWND window) {
    const auto raw = reinterpret_cast<std::uintptr_t>(window);
    const bool withPopups = raw & 1;
    window = reinterpret_cast<HWND>(raw & ~std::uintptr_t{1});
    // Unlike FindWindow elsewhere here, this lookup can yield a remote window, which is raised by
    // its class name through InstanceLink.
    const Window* w = FindAnyWindow(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->IsRemote()) {
        return InstanceLink::RaiseRemote(w->remoteClass, withPopups) ? TRUE : FALSE;
    }
    const HWND target = ActivationTarget(TopLevelOf(window), withPopups);
    if (!target) {
        return FALSE;
    }
    Activate(target, WA_ACTIVE);
    CurrentBackend().Raise();
    // Activate may be refused or overtaken by a handler, so success is judged by the window that
    // is active now.
    return active == target ? TRUE : FALSE;
}

HWND GetForegroundWindow() {
    return active;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    Window* w = FindWindow(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const bool wasDisabled = w->style & WS_DISABLED;
    // Nothing changes when the state already fits: a disabled window with enable FALSE gives true
    // == true. No message is sent then.
    if (wasDisabled == !enable) {
        return wasDisabled ? TRUE : FALSE;
    }
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        // The style is set first, so handlers run by the two releases below already see a disabled
        // window. Focus or capture held by a child is given up too.
        w->style |= WS_DISABLED;
        if (focus && ContainsFocusOrSelf(window, focus)) {
            SetFocus(nullptr);
        }
        if (capture && ContainsFocusOrSelf(window, capture)) {
            ReleaseCapture();
        }
    }
    Deliver(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    // Answers the earlier state, not success: TRUE means that the window was disabled before.
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
    const Window* w = FindWindow(window);
    // Looks at the window's own style alone; a disabled parent does not count.
    return (w && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

HWND SetCapture(HWND window) {
    if (!FindWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    const HWND old = capture;
    capture = window;
    // Capturing again with the same window sends no message.
    if (old && old != window) {
        Deliver(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    }
    return old;
}

BOOL ReleaseCapture() {
    const HWND old = capture;
    // Cleared first, so the handler sees no capture and may set a new one.
    capture = nullptr;
    if (old) {
        Deliver(old, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetCapture() {
    return capture;
}
