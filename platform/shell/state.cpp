/*
 * Keeps what each top-level window asked of the shell and works out from it, and from the device
 * profile, how much of the screen programs may use. Window events arrive in Follow, which either
 * drops a record, updates the taskbar or runs the full Refresh. The records live in one
 * function-local map keyed by window handle, and entries whose window no longer exists are swept
 * out before new ones are handed out. FollowWindows has to run once before events arrive.
 */
#include "shell/state.h"

#include <algorithm>
#include <map>

#include "ce/font.h"
#include "ce/gdi.h"
#include "core/window_events.h"
#include "device/device.h"

namespace ce::shell {
namespace {

std::map<HWND, WindowChoices>& Choices() {
    static std::map<HWND, WindowChoices> choices;
    return choices;
}

void ForgetGoneWindows() {
    std::erase_if(Choices(), [](const auto& entry) { return !IsWindow(entry.first); });
}

void Follow(HWND window, core::WindowEvent event) {
    using Event = core::WindowEvent;
    switch (event) {
        case Event::Activated:
            Refresh();
            break;
        case Event::TextChanged:
            if (window == GetActiveWindow()) {
                UpdateTaskbar();
            }
            break;
        case Event::Shown:
        case Event::Hidden:
            // Controls come and go inside windows all the time; only top-level ones matter here.
            if (!(GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) {
                Refresh();
            }
            break;
        case Event::Destroyed:
            Choices().erase(window);
            break;
    }
}

}  // namespace

int ScaleX(int length) {
    // Adding 48, half of 96, rounds a non-negative length to the nearest pixel: 26 at 120 dpi is
    // 3168 / 96 = 33.
    return (length * device::CurrentProfile().dpi + 48) / 96;
}

int ScaleY(int length) {
    return (length * device::CurrentProfile().dpi + 48) / 96;
}

RECT Screen() {
    const device::Profile& p = device::CurrentProfile();
    return {0, 0, p.width, p.height};
}

int TaskbarHeight() {
    return ScaleY(26);
}

WindowChoices& ChoicesOf(HWND topLevel) {
    ForgetGoneWindows();
    return Choices()[topLevel];
}

const WindowChoices* FindChoices(HWND topLevel) {
    const auto it = Choices().find(topLevel);
    // A record can outlast its window until the next sweep, so the handle is checked as well.
    return (it != Choices().end() && IsWindow(topLevel)) ? &it->second : nullptr;
}

bool TaskbarWanted() {
    const HWND active = GetActiveWindow();
    const WindowChoices* c = active ? FindChoices(active) : nullptr;
    return !(c && c->hideTaskbar);
}

RECT WorkArea() {
    RECT r = Screen();
    if (TaskbarWanted()) {
        r.top = TaskbarHeight();
    }
    return r;
}

RECT VisibleDesktop() {
    RECT r = WorkArea();
    if (AnyMenuBarShown()) {
        // The maximum stops a very low screen from giving a rectangle whose bottom lies above its
        // top.
        r.bottom = std::max(r.top, r.bottom - TaskbarHeight());
    }
    return r;
}

void FollowWindows() {
    static bool following = false;
    if (!following) {
        following = true;
        core::AddWindowEventListener(Follow);
    }
}

void Refresh() {
    static bool running = false;
    if (running) {
        return;  // showing and hiding bars comes back here
    }
    running = true;
    ForgetGoneWindows();
    UpdateMenuBars();
    UpdateTaskbar();
    running = false;
}

HFONT MakeFont(int height96, bool bold) {
    // A negative height asks for the em size instead of the cell height: 12 at 192 dpi becomes
    // -24.
    return CreateFontW(-ScaleY(height96), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0,
                       DEFAULT_CHARSET, 0, 0, DEFAULT_QUALITY, 0, u"Tahoma");
}

}  // namespace ce::shell
