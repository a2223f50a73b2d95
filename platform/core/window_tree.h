// The window manager's own records: classes, windows and the tree they form. Internal to the
// device layer; the shell, the controls and the dialogs of the device build on it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ce/window.h"
#include "core/handle_table.h"
#include "core/rect_set.h"

namespace ce::core {

struct WindowClass {
    std::u16string name;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    int windows = 0;  // live windows of the class: it cannot be unregistered while any exist
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;
    LONG_PTR userData = 0;
    std::vector<LONG_PTR> extra;  // the class's extra words, one per four bytes
    std::u16string text;

    HWND parent = nullptr;           // WS_CHILD windows only
    HWND owner = nullptr;            // top-level windows only
    std::vector<HWND> children;      // topmost first
    RECT rect{};                     // window rectangle: screen for top-level, else parent's client
    RECT frame{};                    // non-client insets (left, top, right, bottom thickness)
    HWND lastActivePopup = nullptr;  // the owned pop-up that was active last

    RectSet update;  // client coordinates
    bool erase = false;
    bool frameInvalid = false;
    bool created = false;     // WM_NCCREATE answered
    bool destroying = false;  // DestroyWindow running

    // A window of another process found through the instance link; it has no tree.
    std::u16string remoteClass;
    bool IsRemote() const { return !remoteClass.empty(); }
};

// Window handles keep their lowest bit clear: SetForegroundWindow takes it as a flag.
using WindowTable = HandleTable<Window, HandleKind::Window, 1>;
WindowTable& Windows();

// A window of this process (never a remote one), or nullptr.
Window* FindWindow(HWND handle);
// Any window, this process's or a remote one.
Window* FindAnyWindow(HWND handle);

// The top-level windows, topmost first.
std::vector<HWND>& TopLevelWindows();

bool IsTopLevel(const Window& w);
bool IsVisibleOnScreen(HWND handle);  // visible, and so is every ancestor
HWND TopLevelOf(HWND handle);
RECT ClientRectOnScreen(const Window& w);
RECT WindowRectOnScreen(const Window& w);
RECT ScreenRect();
bool ContainsFocusOrSelf(HWND ancestor, HWND window);  // window is ancestor or below it

// Calls a window's procedure; 0 for a window that is gone.
LRESULT Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Messages the window manager sends as windows change.
void NotifyDestroyed(HWND window);  // timers, capture, focus, queue forget it

// Invalidates what windows show of `area` (screen coordinates), except `skip` and its children;
// screen area with no window on it is filled with the desktop colour.
void InvalidateScreenArea(const RectSet& area, HWND skip);
// Invalidates all of a window and, unless it clips them, its children.
void InvalidateWhole(HWND window);

// Focus and activation bookkeeping used while windows come and go.
void WindowHidden(HWND window);
void ActivateAfterLoss(HWND lost);

// Activation, as the focus code does it: `state` is WA_ACTIVE or WA_CLICKACTIVE. Answers the
// window that was active before.
HWND Activate(HWND window, WORD state);
void ActivateByClick(HWND topLevel);
// The host window lost or regained the user: the active window hears WM_ACTIVATE as when
// another program comes forward or goes back, and stays the device's active window.
void TellHostActivation(bool active);
void ClickOnDisabled(HWND topLevel);
void ForgetWindowState(HWND window);  // a destroyed window keeps no focus, activation, capture
// Brings this process's shown top-level window of the class forward; false when there is none.
bool RaiseLocal(const std::u16string& className, bool withPopups);

// The window stylus input at a screen point goes to, or nullptr when it is dropped.
HWND InputTarget(POINT screenPoint);

// The top-level window that system events (host close, signals) are for: the oldest top-level
// window without an owner that can be activated.
HWND MainTopLevelWindow();

// The earliest due time of any timer (device clock), 0 when there is none.
std::uint64_t NextTimerDueMs();

// Makes the classes of the device's standard controls when one is first asked for by name:
// answers whether `name` was one of them. Registered from above (the controls).
using StandardClassMaker = bool (*)(std::u16string_view name);
void SetStandardClassMaker(StandardClassMaker maker);

// Destroys every window, forgets every class, empties the queue: a fresh device, for tests.
void ResetWindowManager();
void ResetQueue();

}  // namespace ce::core
