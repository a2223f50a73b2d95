#include "shell/state.h"

#include <algorithm>
#include <map>
#include <vector>

#include "ce/font.h"
#include "ce/gdi.h"
#include "core/device.h"

namespace ce::shell {
namespace {

std::map<HWND, WindowChoices>& Choices() {
    static std::map<HWND, WindowChoices> choices;
    return choices;
}

// Windows watched, with the procedure their messages go on to.
std::map<HWND, WNDPROC>& Watched() {
    static std::map<HWND, WNDPROC> watched;
    return watched;
}

void ForgetGoneWindows() {
    std::erase_if(Choices(), [](const auto& entry) { return !IsWindow(entry.first); });
    std::erase_if(Watched(), [](const auto& entry) { return !IsWindow(entry.first); });
}

LRESULT CALLBACK WatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto it = Watched().find(window);
    const WNDPROC next = it != Watched().end() ? it->second : DefWindowProcW;
    if (message == WM_DESTROY) {
        // Its own procedure sees the rest of its messages, WM_NCDESTROY included.
        if (reinterpret_cast<WNDPROC>(GetWindowLongW(window, GWL_WNDPROC)) == WatchProc) {
            SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(next));
        }
        Watched().erase(window);
        return CallWindowProcW(next, window, message, wParam, lParam);
    }
    const LRESULT result = CallWindowProcW(next, window, message, wParam, lParam);
    switch (message) {
        case WM_ACTIVATE:
        case WM_SETTEXT:
        case WM_SHOWWINDOW:
        case WM_ENABLE:
            Refresh();
            break;
        default:
            break;
    }
    return result;
}

}  // namespace

int ScaleX(int length) {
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
        r.bottom = std::max(r.top, r.bottom - TaskbarHeight());
    }
    return r;
}

void Watch(HWND topLevel) {
    // The shell's own windows (bars, taskbar) are never active: nothing to follow there.
    if (!IsWindow(topLevel) || (GetWindowLongW(topLevel, GWL_EXSTYLE) & WS_EX_NOACTIVATE)) {
        return;
    }
    ForgetGoneWindows();
    const auto current = reinterpret_cast<WNDPROC>(GetWindowLongW(topLevel, GWL_WNDPROC));
    if (current == WatchProc) {
        return;
    }
    // A window whose procedure was replaced since is watched again in front of the new one.
    Watched()[topLevel] = current;
    SetWindowLongW(topLevel, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(WatchProc));
}

void Refresh() {
    static bool running = false;
    if (running) {
        return;  // showing and hiding bars comes back here
    }
    running = true;
    ForgetGoneWindows();
    std::vector<HWND> again;
    for (const auto& [window, next] : Watched()) {
        if (reinterpret_cast<WNDPROC>(GetWindowLongW(window, GWL_WNDPROC)) != WatchProc) {
            again.push_back(window);
        }
    }
    for (HWND window : again) {
        Watch(window);
    }
    UpdateMenuBars();
    UpdateTaskbar();
    running = false;
}

HFONT MakeFont(int height96, bool bold) {
    return CreateFontW(-ScaleY(height96), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0,
                       DEFAULT_CHARSET, 0, 0, DEFAULT_QUALITY, 0, u"Tahoma");
}

}  // namespace ce::shell
