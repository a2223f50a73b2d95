// The taskbar: the strip at the top of the screen with the active window's title, the time and,
// for a dialog made with the done button, the "ok" button that sends the dialog IDOK.
#include <cstdio>
#include <string>

#include "ce/font.h"
#include "ce/gdi.h"
#include "ce/shell.h"
#include "shell/state.h"

namespace ce::shell {
namespace {

constexpr char16_t kClassName[] = u"ShellTaskbar";
constexpr UINT_PTR kClockTimer = 1;
constexpr WPARAM kIdOk = 1;

// The state of the single taskbar window. okTarget is the window the "ok" button acts for, null
// while no button is drawn. okTracking lasts from a press on the button until release or loss of
// the capture; okPressed tells whether the pointer is over the button during that time.
struct TaskbarState {
    HWND window = nullptr;
    std::u16string title;  // as drawn last
    std::u16string time;
    HWND okTarget = nullptr;
    bool okPressed = false;
    bool okTracking = false;
};

TaskbarState& State() {
    static TaskbarState state;
    return state;
}

std::u16string TimeText() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[8];
    // The modulo limits the text to five characters, such as 23:59, so it fits the buffer with its
    // terminator.
    std::snprintf(text, sizeof text, "%u:%02u", unsigned{now.wHour} % 24,
                  unsigned{now.wMinute} % 60);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::u16string TitleOf(HWND window) {
    if (!window) {
        return {};
    }
    // One extra character leaves room for the terminator that GetWindowTextW writes. The resize
    // below then cuts the string to the count really copied, which drops the terminator; a
    // negative result counts as empty.
    std::u16string text(static_cast<std::size_t>(std::max(GetWindowTextLengthW(window), 0)) + 1, 0);
    text.resize(static_cast<std::size_t>(
        std::max(GetWindowTextW(window, text.data(), static_cast<int>(text.size())), 0)));
    return text;
}

// A window gets the button either through its shell record or through its own extended style, so a
// window without any record can still have one.
HWND OkTargetNow() {
    const HWND active = GetActiveWindow();
    if (!active) {
        return nullptr;
    }
    const WindowChoices* c = FindChoices(active);
    const bool wants =
        (c && c->doneButton) || (GetWindowLongW(active, GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN);
    return wants ? active : nullptr;
}

// The clock shows minutes: it is redrawn as the next one begins.
void ArmClock(HWND window) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    // At 12:34:56.250 this is 56250, so the timer fires after 3750 ms. The value never exceeds
    // 59999, which keeps the delay at 1 ms or more. Setting the same timer id again replaces the
    // running timer, so there is one clock timer however often this runs.
    const UINT intoMinute = (now.wSecond % 60) * 1000u + now.wMilliseconds % 1000;
    SetTimer(window, kClockTimer, 60000 - intoMinute, nullptr);
}

// Screen coordinates serve as client coordinates here because the strip starts at 0,0 and spans
// the screen width. On a screen 240 wide at 96 dpi the button covers x 210 to 237 and y 3 to 23.
// Painting and hit testing both use this, so they agree.
RECT OkRect() {
    const RECT screen = Screen();
    const int h = TaskbarHeight();
    return {screen.right - ScaleX(30), ScaleY(3), screen.right - ScaleX(3), h - ScaleY(3)};
}

// Lays the strip out from right to left: the button if there is a target, then the time, then the
// title in whatever width is left, cut with an ellipsis. It draws only the texts stored by
// UpdateTaskbar and asks no window for anything.
void Paint(HWND window) {
    TaskbarState& s = State();
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    HBRUSH blue = CreateSolidBrush(GetSysColor(COLOR_ACTIVECAPTION));
    FillRect(dc, &client, blue);
    DeleteObject(blue);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));

    int right = client.right - ScaleX(6);
    HFONT bold = MakeFont(12, true);
    HFONT regular = MakeFont(12, false);
    HGDIOBJ old = SelectObject(dc, bold);
    if (s.okTarget) {
        const RECT ok = OkRect();
        HBRUSH frame = CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF));
        if (s.okPressed) {
            FillRect(dc, &ok, frame);
            // While pressed the button is inverted: filled white with the caption colour for its
            // text. The text colour goes back to white afterwards for the time and title.
            SetTextColor(dc, GetSysColor(COLOR_ACTIVECAPTION));
        } else {
            const RECT edges[] = {{ok.left, ok.top, ok.right, ok.top + 1},
                                  {ok.left, ok.bottom - 1, ok.right, ok.bottom},
                                  {ok.left, ok.top, ok.left + 1, ok.bottom},
                                  {ok.right - 1, ok.top, ok.right, ok.bottom}};
            for (const RECT& e : edges) {
                FillRect(dc, &e, frame);
            }
        }
        DeleteObject(frame);
        RECT text = ok;
        DrawTextW(dc, u"ok", -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
        right = ok.left - ScaleX(6);
    }
    SelectObject(dc, regular);
    SIZE timeSize{};
    // The regular font must already be selected, as the width is measured with the font the device
    // context holds.
    GetTextExtentPoint32W(dc, s.time.c_str(), static_cast<int>(s.time.size()), &timeSize);
    RECT time{right - timeSize.cx, client.top, right, client.bottom};
    DrawTextW(dc, s.time.c_str(), static_cast<int>(s.time.size()), &time,
              DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, bold);
    RECT title{client.left + ScaleX(6), client.top, time.left - ScaleX(6), client.bottom};
    DrawTextW(dc, s.title.c_str(), static_cast<int>(s.title.size()), &title,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    // A font must not be deleted while it is selected, so the original one goes back first.
    SelectObject(dc, old);
    DeleteObject(bold);
    DeleteObject(regular);
    EndPaint(window, &ps);
}

POINT PointOf(LPARAM lParam) {
    // The casts to SHORT keep the sign. With the mouse captured, positions left of or above the
    // strip are negative: 0xFFFB must read as -5, not 65531.
    return {static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))),
            static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
}

LRESULT CALLBACK TaskbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TaskbarState& s = State();
    switch (message) {
        case WM_PAINT:
            Paint(window);
            return 0;
        case WM_ERASEBKGND:
            // Paint fills the whole client area itself, so erasing the background first would only
            // add flicker.
            return 1;
        case WM_TIMER:
            UpdateTaskbar();
            ArmClock(window);
            return 0;
        case WM_CLOSE:
            return 0;  // the device's own strip: nobody closes it
        case WM_LBUTTONDOWN: {
            const RECT ok = OkRect();
            if (s.okTarget && PtInRect(&ok, PointOf(lParam))) {
                s.okTracking = true;
                s.okPressed = true;
                // The capture keeps moves and the release coming here after the pointer leaves the
                // strip, so sliding off the button can cancel the press and sliding back can
                // restore it.
                SetCapture(window);
                InvalidateRect(window, &ok, FALSE);
            }
            return 0;
        }
        case WM_MOUSEMOVE:
            if (s.okTracking) {
                const RECT ok = OkRect();
                const bool inside = PtInRect(&ok, PointOf(lParam));
                if (inside != s.okPressed) {
                    s.okPressed = inside;
                    InvalidateRect(window, &ok, FALSE);
                }
            }
            return 0;
        case WM_LBUTTONUP:
            if (s.okTracking) {
                const RECT ok = OkRect();
                const bool inside = PtInRect(&ok, PointOf(lParam));
                // Tracking ends before ReleaseCapture because that call sends WM_CAPTURECHANGED
                // back to this procedure, which then finds nothing left to cancel.
                s.okTracking = false;
                s.okPressed = false;
                ReleaseCapture();
                InvalidateRect(window, &ok, FALSE);
                // The target may have been destroyed or disabled since the press, for example by a
                // modal dialog. The command is posted, so the taskbar does not wait for the
                // program to handle it.
                if (inside && s.okTarget && IsWindow(s.okTarget) && IsWindowEnabled(s.okTarget)) {
                    PostMessageW(s.okTarget, WM_COMMAND, MAKEWPARAM(kIdOk, 0), 0);
                }
            }
            return 0;
        case WM_CAPTURECHANGED:
            // Another window took the capture, so no release will come; the press is dropped
            // without sending a command.
            if (s.okTracking && reinterpret_cast<HWND>(lParam) != window) {
                s.okTracking = false;
                s.okPressed = false;
                InvalidateRect(window, nullptr, FALSE);
            }
            return 0;
        case WM_DESTROY:
            if (s.window == window) {
                // Clearing the state lets a later EnsureTaskbar create a new window.
                s = TaskbarState{};
            }
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

void EnsureTaskbar() {
    FollowWindows();
    TaskbarState& s = State();
    if (s.window && IsWindow(s.window)) {
        return;
    }
    WNDCLASSW known;
    // The class stays registered after its window is destroyed, so a second creation must not
    // register it again.
    if (!GetClassInfoW(nullptr, kClassName, &known)) {
        WNDCLASSW c{};
        c.lpfnWndProc = TaskbarProc;
        c.lpszClassName = kClassName;
        RegisterClassW(&c);
    }
    s = TaskbarState{};
    const RECT screen = Screen();
    // The window is created hidden and without taking activation, so the program's window stays
    // the active one. UpdateTaskbar below shows it if the active window allows that.
    s.window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kClassName, u"", WS_POPUP, 0, 0,
                               screen.right, TaskbarHeight(), nullptr, nullptr, nullptr, nullptr);
    if (!s.window) {
        return;
    }
    ArmClock(s.window);
    UpdateTaskbar();
}

void UpdateTaskbar() {
    TaskbarState& s = State();
    if (!s.window || !IsWindow(s.window)) {
        return;
    }
    const bool wanted = TaskbarWanted();
    if (wanted != static_cast<bool>(IsWindowVisible(s.window))) {
        // SW_SHOWNA shows the strip without activating it; otherwise its own title would replace
        // the program's.
        ShowWindow(s.window, wanted ? SW_SHOWNA : SW_HIDE);
    }
    std::u16string title = TitleOf(GetActiveWindow());
    std::u16string time = TimeText();
    const HWND ok = OkTargetNow();
    // Only a real change causes a repaint, so this can be called for every event and timer tick at
    // little cost.
    if (title != s.title || time != s.time || ok != s.okTarget) {
        s.title = std::move(title);
        s.time = std::move(time);
        s.okTarget = ok;
        InvalidateRect(s.window, nullptr, FALSE);
    }
}

}  // namespace ce::shell
