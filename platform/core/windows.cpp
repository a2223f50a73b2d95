// Window classes, creation and destruction, the tree, window longs, text and the default
// window procedure.
#include <algorithm>

#include "ce/errors.h"
#include "core/backend.h"
#include "core/debug.h"
#include "core/instance_link.h"
#include "core/non_client.h"
#include "core/paint.h"
#include "core/text_util.h"
#include "core/utf8.h"
#include "core/window_events.h"
#include "core/window_tree.h"

namespace ce::core {
namespace {

// A class's atom is its slot index plus kFirstAtom, so slots must not shift: UnregisterClassW
// empties a slot in place, and a walk over the list has to skip null entries.
std::vector<std::shared_ptr<WindowClass>>& Classes() {
    static std::vector<std::shared_ptr<WindowClass>> classes;
    return classes;
}

// Slot 0 answers atom 0xC000 and slot 5 answers 0xC005. The limit of 0x3FFF slots in
// RegisterClassW keeps the last atom at 0xFFFE, within the 16 bits of an ATOM.
constexpr ATOM kFirstAtom = 0xC000;

// A class by name or by the atom RegisterClassW answered.
std::shared_ptr<WindowClass> FindClass(LPCWSTR name) {
    auto& classes = Classes();
    if (!name) {
        return nullptr;
    }
    if (IS_INTRESOURCE(name)) {
        const auto atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
        // The element's address gives its slot index, so the loop has to go by reference: a copy
        // would have an unrelated address.
        for (auto& c : classes) {
            if (c && static_cast<ATOM>(kFirstAtom + (&c - classes.data())) == atom) {
                return c;
            }
        }
        return nullptr;
    }
    // Names are compared without regard to case, so two classes cannot differ by case alone.
    for (auto& c : classes) {
        if (c && EqualsNoCase(c->name, name)) {
            return c;
        }
    }
    return nullptr;
}

StandardClassMaker& ClassMaker() {
    static StandardClassMaker maker = nullptr;
    return maker;
}

// A class by name or atom. The standard controls are the device's own: one asked for before
// anything registered them is registered then, so a program or a dialog may use them at once.
std::shared_ptr<WindowClass> FindOrMakeClass(LPCWSTR name) {
    static bool registering = false;  // registration looks its classes up itself
    std::shared_ptr<WindowClass> c = FindClass(name);
    // An atom exists only once its class is registered, so just a name can lead to the maker. The
    // flag is up while the maker runs, so a lookup made from inside it ends at FindClass instead
    // of calling the maker again.
    if (!c && !registering && name && !IS_INTRESOURCE(name) && ClassMaker()) {
        registering = true;
        const bool made = ClassMaker()(name);
        registering = false;
        // The list may have grown while the maker ran, so the class is looked up afresh.
        c = made ? FindClass(name) : nullptr;
    }
    return c;
}

void RemoveFrom(std::vector<HWND>& list, HWND h) {
    list.erase(std::remove(list.begin(), list.end(), h), list.end());
}

// Where a new or raised top-level window goes: above all but the topmost ones, unless it is
// topmost itself.
void InsertTopLevel(HWND h, bool topmost) {
    auto& list = TopLevelWindows();
    // Taking the handle out first lets the same call raise a window that is already listed,
    // without a duplicate. The iterator is made afterwards because erasing would invalidate it.
    RemoveFrom(list, h);
    auto at = list.begin();
    // With T1 and T2 topmost in the list T1, T2, A, a plain N gives T1, T2, N, A, while a topmost
    // N goes to the very front. A handle that no longer resolves also ends the walk.
    if (!topmost) {
        while (at != list.end()) {
            const Window* other = FindWindow(*at);
            if (!other || !(other->exStyle & WS_EX_TOPMOST)) {
                break;
            }
            ++at;
        }
    }
    list.insert(at, h);
}

// One pixel on each side, whichever of these styles asks for it; combining them does not make the
// frame thicker.
int FrameThickness(DWORD style, DWORD exStyle) {
    return ((style & (WS_BORDER | WS_DLGFRAME)) || (exStyle & WS_EX_CLIENTEDGE)) ? 1 : 0;
}

// Other processes find a program's top-level windows by class; the shell's own (bars, menus,
// tips) are nobody's to find.
bool OffersItsClass(const Window& w) {
    return IsTopLevel(w) && !(w.exStyle & WS_EX_NOACTIVATE);
}

// Takes down a window and all below it, children first, so a parent gets WM_DESTROY after its
// children have had theirs. Each message or event can run code that destroys windows too, which is
// why w is looked up again by handle. Hiding, owned windows and repainting are left to
// DestroyWindow.
void DestroyTree(HWND h) {
    Window* w = FindWindow(h);
    if (!w) {
        return;
    }
    // Children do not come through DestroyWindow, so their flag is set here: a handler that calls
    // DestroyWindow on one of them is then refused.
    w->destroying = true;
    CE_TRACE(DebugChannel::kWindows, "destroy %p", static_cast<void*>(h));
    // A copy, because each child removes itself from the parent's list while the loop runs.
    const std::vector<HWND> children = w->children;
    for (HWND child : children) {
        DestroyTree(child);
    }
    Deliver(h, WM_DESTROY, 0, 0);
    Deliver(h, WM_NCDESTROY, 0, 0);
    w = FindWindow(h);
    if (!w) {
        return;
    }
    // Listeners hear of it while the handle still resolves, so they can look the window up one
    // last time.
    NotifyWindowEvent(h, WindowEvent::Destroyed);
    if (!(w = FindWindow(h))) {
        return;
    }
    NotifyDestroyed(h);
    if (w->parent) {
        if (Window* parent = FindWindow(w->parent)) {
            RemoveFrom(parent->children, h);
        }
    } else {
        // Off the list before the two scans below, so that they see just the windows that remain.
        RemoveFrom(TopLevelWindows(), h);
        for (HWND other : TopLevelWindows()) {
            if (Window* o = FindWindow(other); o && o->lastActivePopup == h) {
                o->lastActivePopup = nullptr;
            }
        }
        // The offer to other processes is by class name and not by window, so it stands until the
        // last window that offers the class goes: with two such windows open, destroying one
        // changes nothing.
        if (w->windowClass && OffersItsClass(*w)) {
            bool another = false;
            for (HWND other : TopLevelWindows()) {
                const Window* o = FindWindow(other);
                another = another || (o && o->windowClass == w->windowClass && OffersItsClass(*o));
            }
            if (!another) {
                InstanceLink::Withdraw(w->windowClass->name);
            }
        }
    }
    // Pairs with the increment in CreateWindowExW; UnregisterClassW refuses the class until the
    // count is back at zero.
    if (w->windowClass) {
        --w->windowClass->windows;
    }
    // Comes last: from here on the handle no longer resolves and w must not be used.
    Windows().Erase(h);
}

}  // namespace

WindowTable& Windows() {
    static WindowTable table;
    return table;
}

std::vector<HWND>& TopLevelWindows() {
    static std::vector<HWND> list;
    return list;
}

// Code that goes through here, such as Deliver and the tree walks, treats a remote handle like one
// that does not exist.
Window* FindWindow(HWND handle) {
    Window* w = Windows().Find(handle);
    return (w && !w->IsRemote()) ? w : nullptr;
}

Window* FindAnyWindow(HWND handle) {
    return Windows().Find(handle);
}

// Rests on WS_CHILD alone, a bit that SetWindowLongW keeps as it was at creation.
bool IsTopLevel(const Window& w) {
    return !(w.style & WS_CHILD);
}

// Climbs the parent links and ignores owners: for a button in an owned dialog it answers the
// dialog. A link that no longer resolves gives nullptr.
HWND TopLevelOf(HWND handle) {
    Window* w = FindWindow(handle);
    while (w && w->parent) {
        handle = w->parent;
        w = FindWindow(handle);
    }
    return w ? handle : nullptr;
}

// True only when the climb reaches a window without a parent and each window on the way has
// WS_VISIBLE. An unknown handle or a broken chain counts as not visible; being covered by other
// windows plays no part.
bool IsVisibleOnScreen(HWND handle) {
    for (Window* w = FindWindow(handle); w; w = FindWindow(w->parent)) {
        if (!(w->style & WS_VISIBLE)) {
            return false;
        }
        if (!w->parent) {
            return true;
        }
    }
    return false;
}

// window and w climb together, window being the handle of the level under test. A handle that does
// not resolve answers false, even when both arguments are equal.
bool ContainsFocusOrSelf(HWND ancestor, HWND window) {
    for (Window* w = FindWindow(window); w; w = FindWindow(w->parent)) {
        if (window == ancestor) {
            return true;
        }
        window = w->parent;
    }
    return false;
}

HWND MainTopLevelWindow() {
    // The oldest top-level window without an owner: the one in the lowest slot.
    const auto slot = [](HWND h) { return reinterpret_cast<std::uintptr_t>(h) & 0xFFFFFF; };
    HWND best = nullptr;
    // The list is in stacking order, which changes as windows are raised, so the windows are
    // compared by slot instead of taking the last one.
    for (HWND h : TopLevelWindows()) {
        const Window* w = FindWindow(h);
        // The device's own bars (taskbar, menu bars) never take activation: they are not it.
        if (w && !w->owner && !w->destroying && !(w->exStyle & WS_EX_NOACTIVATE) &&
            (!best || slot(h) < slot(best))) {
            best = h;
        }
    }
    return best;
}

namespace {
NonClientArea& TheNonClientArea() {
    static NonClientArea area;
    return area;
}
}  // namespace

void SetNonClientArea(const NonClientArea& area) {
    TheNonClientArea() = area;
}

namespace {
std::vector<WindowEventListener>& Listeners() {
    static std::vector<WindowEventListener> listeners;
    return listeners;
}
}  // namespace

void AddWindowEventListener(WindowEventListener listener) {
    Listeners().push_back(std::move(listener));
}

void NotifyWindowEvent(HWND window, WindowEvent event) {
    // A listener may add another; those added now hear from the next change on.
    const std::size_t count = Listeners().size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied before the call: a listener that adds another can make the vector reallocate,
        // which would destroy the function object while it runs.
        const WindowEventListener listener = Listeners()[i];
        listener(window, event);
    }
}
const NonClientArea& CurrentNonClientArea() {
    return TheNonClientArea();
}

void SetStandardClassMaker(StandardClassMaker maker) {
    ClassMaker() = maker;
}

// Event listeners, the class maker and the non-client hooks stay registered through a reset.
void ResetWindowManager() {
    // Destroying one window can take the windows it owns with it, so each round starts again from
    // the front of the list.
    while (!TopLevelWindows().empty()) {
        const HWND h = TopLevelWindows().front();
        // DestroyWindow refuses a handle that is unknown or already being destroyed; taking it off
        // the list by hand keeps the loop from running forever.
        if (!DestroyWindow(h)) {
            RemoveFrom(TopLevelWindows(), h);
        }
    }
    Classes().clear();
    ResetQueue();
}

// Calls the procedure directly, without the queue. The handler may destroy the window, so a caller
// has to look up its Window pointer again afterwards.
LRESULT Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWindow(window);
    if (!w) {
        return 0;
    }
    CE_TRACE(DebugChannel::kMessages, "%p message 0x%04x wParam 0x%llx lParam 0x%llx",
             static_cast<void*>(window), message, static_cast<unsigned long long>(wParam),
             static_cast<unsigned long long>(lParam));
    // Covers a class registered without a procedure and a window whose procedure was set to null.
    WNDPROC procedure = w->procedure ? w->procedure : DefWindowProcW;
    return procedure(window, message, wParam, lParam);
}

}  // namespace ce::core

using namespace ce::core;

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
    // The name has to be a real, non-empty string, not an atom. cbWndExtra is bounded because each
    // window of the class allocates that much.
    if (!windowClass || !windowClass->lpszClassName || IS_INTRESOURCE(windowClass->lpszClassName) ||
        !*windowClass->lpszClassName || windowClass->cbClsExtra < 0 ||
        windowClass->cbWndExtra < 0 || windowClass->cbWndExtra > 4096) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Plain FindClass, so that registering a name does not set off the standard class maker.
    if (FindClass(windowClass->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_shared<WindowClass>();
    c->name = windowClass->lpszClassName;
    c->style = windowClass->style;
    c->procedure = windowClass->lpfnWndProc;
    c->classExtra = windowClass->cbClsExtra;
    c->windowExtra = windowClass->cbWndExtra;
    c->instance = windowClass->hInstance;
    c->icon = windowClass->hIcon;
    c->cursor = windowClass->hCursor;
    c->background = windowClass->hbrBackground;
    auto& classes = Classes();
    // The first emptied slot is used again, and its atom with it; the list grows only when there
    // is none.
    auto slot = std::find(classes.begin(), classes.end(), nullptr);
    if (slot == classes.end()) {
        if (classes.size() >= 0x3FFF) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return 0;
        }
        slot = classes.insert(classes.end(), nullptr);
    }
    *slot = std::move(c);
    return static_cast<ATOM>(kFirstAtom + (slot - classes.begin()));
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    std::shared_ptr<WindowClass> c = FindClass(className);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if (c->windows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    for (auto& slot : Classes()) {
        if (slot == c) {
            slot.reset();
        }
    }
    return TRUE;
}

// Asking about a standard control registers it, as creating one would. The answer carries the
// caller's own className pointer, so it is an atom if the caller passed one; the menu name is
// null.
BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, LPWNDCLASSW out) {
    std::shared_ptr<WindowClass> c = FindOrMakeClass(className);
    if (!c || !out) {
        SetLastError(c ? ERROR_INVALID_PARAMETER : ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *out = WNDCLASSW{c->style, c->procedure, c->classExtra, c->windowExtra, c->instance,
                     c->icon,  c->cursor,    c->background, nullptr,        className};
    return TRUE;
}

// Works for remote windows too, whose class name is kept in remoteClass.
int GetClassNameW(HWND window, LPWSTR buffer, int bufferLength) {
    const Window* w = FindAnyWindow(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return CopyText(w->IsRemote() ? w->remoteClass : w->windowClass->name, buffer, bufferLength);
}

// Checks the arguments, links a hidden record into the tree, then sends WM_NCCREATE, WM_CREATE,
// WM_SIZE and WM_MOVE before showing it. A handler may destroy the window at each step, so after
// the first message the code goes by the handle and no longer by w, and answers nullptr once the
// handle stops resolving.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                     LPVOID createParams) {
    std::shared_ptr<WindowClass> c = FindOrMakeClass(className);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return nullptr;
    }
    const bool child = style & WS_CHILD;
    // A parent being destroyed is refused because DestroyTree works from a copy of the child list:
    // a child added during teardown would be missed and outlive its parent.
    if (parent && (!FindWindow(parent) || FindWindow(parent)->destroying)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (child && !parent) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const RECT screen = ScreenRect();
    // A default x takes y with it, and a default width takes height, whatever those two hold. On a
    // 240 by 320 screen a top-level window at 40, 20 with default width becomes 200 by 300; a
    // child gets 0 by 0.
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : screen.right - x;
        height = child ? 0 : screen.bottom - y;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);

    auto object = std::make_unique<Window>();
    object->windowClass = c;
    object->procedure = c->procedure;
    object->instance = instance;
    // Hidden until ShowWindow at the end, so the creation messages run before anything is seen.
    // CREATESTRUCTW still carries the caller's full style.
    object->style = style & ~WS_VISIBLE;
    object->exStyle = exStyle;
    // Rounded up to whole four-byte words: 5 extra bytes give 2 elements, reached with index 0 and
    // index 4.
    object->extra.assign((c->windowExtra + 3) / 4, 0);
    object->text = std::u16string(TextOf(IS_INTRESOURCE(windowName) ? nullptr : windowName));
    object->rect = {x, y, x + width, y + height};
    if (child) {
        object->parent = parent;
        // For a child the menu argument carries its control id; for a top-level window it is only
        // passed on in CREATESTRUCTW.
        object->id = static_cast<LONG_PTR>(reinterpret_cast<std::uintptr_t>(menuOrId));
    } else {
        // A child window given as the parent of a pop-up is replaced by the top-level window
        // around it, so owners are top-level. DestroyWindow relies on this and looks for owned
        // windows only when a top-level window goes.
        object->owner = parent ? TopLevelOf(parent) : nullptr;
    }
    // Moving the unique_ptr into the table does not move the Window itself, so w can be used until
    // the first message goes out.
    Window* w = object.get();
    const HWND h = ToHandle<HWND>(Windows().Insert(std::move(object)));
    w->handle = h;
    ++c->windows;
    if (child) {
        FindWindow(parent)->children.push_back(h);  // below its siblings: creation order
    } else {
        InsertTopLevel(h, exStyle & WS_EX_TOPMOST);
        // Findable from now on, as on the device: a program that shows a message while its
        // window is being created is found by a copy started meanwhile.
        if (OffersItsClass(*w)) {
            InstanceLink::Offer(c->name);
        }
    }

    CREATESTRUCTW create{
        createParams, instance,  menuOrId, parent, height, width, y, x, static_cast<LONG>(style),
        windowName,   className, exStyle};
    // A zero answer refuses the window. It then goes through ordinary destruction, so its
    // procedure still gets WM_DESTROY and WM_NCDESTROY.
    if (!Deliver(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        DestroyWindow(h);
        return nullptr;
    }
    // The frame is worked out between the two creation messages, so that a WM_CREATE handler finds
    // it in place.
    if (Window* live = FindWindow(h)) {
        live->created = true;
        RecalculateFrame(h);
    }
    // Only -1 from WM_CREATE stops the creation; 0 and other values let it go on.
    if (!FindWindow(h) || Deliver(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    if (!FindWindow(h)) {
        return nullptr;
    }
    RECT client{};
    GetClientRect(h, &client);
    Deliver(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    if (Window* live = FindWindow(h)) {
        // WM_MOVE reports the client area's corner: a window at 10, 20 with a one-pixel frame
        // reports 11, 21. The WORD casts keep the low 16 bits, so -1 travels as 0xFFFF and reads
        // back as -1 through a signed short.
        POINT origin{live->rect.left + live->frame.left, live->rect.top + live->frame.top};
        Deliver(h, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    }
    if (!FindWindow(h)) {
        return nullptr;
    }
    CE_TRACE(DebugChannel::kWindows, "create %p class \"%s\" text \"%s\" parent %p",
             static_cast<void*>(h), ToUtf8(FindWindow(h)->windowClass->name).c_str(),
             ToUtf8(FindWindow(h)->text).c_str(), static_cast<void*>(parent));
    // Tests the argument, because WS_VISIBLE was taken out of the record's own style. Children and
    // WS_EX_NOACTIVATE windows are shown without being activated.
    if (style & WS_VISIBLE) {
        ShowWindow(h, child || (exStyle & WS_EX_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    }
    return FindWindow(h) ? h : nullptr;
}

// Works in a fixed order: note what the window showed, hide it, destroy the windows it owns, tear
// down its tree, then repaint the exposed area. The destroying flag goes up first, so a handler
// that calls this again for the same window gets FALSE, with no new error code.
BOOL DestroyWindow(HWND window) {
    Window* w = FindWindow(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->destroying) {
        return FALSE;
    }
    w->destroying = true;
    // What the window showed is exposed once it is gone.
    RectSet exposed = VisibleArea(window, true);
    // Read before WindowHidden, after which w is not used again.
    const bool topLevel = IsTopLevel(*w);
    if (w->style & WS_VISIBLE) {
        w->style &= ~WS_VISIBLE;
        WindowHidden(window);
    }
    if (topLevel) {
        // Collected first, because destroying a window changes the list being walked. Each owned
        // window takes its own owned windows down through the same call, and one that has gone
        // meanwhile is simply refused.
        std::vector<HWND> owned;
        for (HWND other : TopLevelWindows()) {
            const Window* o = FindWindow(other);
            if (o && o->owner == window) {
                owned.push_back(other);
            }
        }
        for (HWND other : owned) {
            DestroyWindow(other);
        }
    }
    DestroyTree(window);
    InvalidateScreenArea(exposed, nullptr);
    return TRUE;
}

// Calls the procedure it is given, not the window's own; a subclassing procedure uses it to pass
// messages to the one it replaced. A null procedure answers 0 and does not fall back to
// DefWindowProcW.
LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam) {
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

BOOL IsWindow(HWND window) {
    const Window* w = FindAnyWindow(window);
    if (w && w->IsRemote()) {
        // Having the record does not prove that the other process still has its window, so the
        // link is asked on each call.
        return InstanceLink::Probe(w->remoteClass);
    }
    return w ? TRUE : FALSE;
}

// A top-level window answers its owner, or nullptr when it has none, so the result is not always a
// parent in the tree.
HWND GetParent(HWND window) {
    const Window* w = FindWindow(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return w->parent ? w->parent : w->owner;
}

HWND GetWindow(HWND window, UINT relation) {
    const Window* w = FindWindow(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (relation == GW_CHILD) {
        return w->children.empty() ? nullptr : w->children.front();
    }
    if (relation == GW_OWNER) {
        return w->owner;
    }
    // Top-level windows count as each other's siblings. Both lists are topmost first, so
    // GW_HWNDNEXT goes down the stack and GW_HWNDPREV goes up, with nullptr past either end.
    const Window* parent = FindWindow(w->parent);
    const std::vector<HWND>& siblings = parent ? parent->children : TopLevelWindows();
    const auto at = std::find(siblings.begin(), siblings.end(), window);
    switch (relation) {
        case GW_HWNDFIRST:
            return siblings.front();
        case GW_HWNDLAST:
            return siblings.back();
        case GW_HWNDNEXT:
            return (at + 1 < siblings.end()) ? *(at + 1) : nullptr;
        case GW_HWNDPREV:
            return (at != siblings.begin()) ? *(at - 1) : nullptr;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

BOOL IsChild(HWND parent, HWND window) {
    if (!FindWindow(parent)) {
        return FALSE;
    }
    // Compares parents all the way up, so grandchildren count, while a window is not a child of
    // itself.
    for (const Window* w = FindWindow(window); w && w->parent; w = FindWindow(w->parent)) {
        if (w->parent == parent) {
            return TRUE;
        }
    }
    return FALSE;
}

HWND GetDlgItem(HWND parent, int id) {
    const Window* w = FindWindow(parent);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Direct children only, topmost first, so among equal ids the one highest in the stack is
    // found.
    for (HWND child : w->children) {
        const Window* c = FindWindow(child);
        if (c && static_cast<int>(c->id) == id) {
            return child;
        }
    }
    return nullptr;
}

int GetDlgCtrlID(HWND window) {
    const Window* w = FindWindow(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A top-level window answers 0 even if an id was stored in it through GWL_ID.
    return w->parent ? static_cast<int>(w->id) : 0;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    // This process's windows come first, topmost first. A null argument matches everything, and
    // windows on their way out are passed over.
    for (HWND h : TopLevelWindows()) {
        const Window* w = FindWindow(h);
        if (!w || w->destroying) {
            continue;
        }
        if (className && !EqualsNoCase(w->windowClass->name, TextOf(className))) {
            continue;
        }
        if (windowName && w->text != TextOf(windowName)) {
            continue;
        }
        return h;
    }
    // Another process's window of that class, through the instance link.
    if (className && !IS_INTRESOURCE(className) && *className && !windowName) {
        // The link finds by class name alone, so it is asked only when no window text has to
        // match.
        return InstanceLink::FindRemote(className);
    }
    return nullptr;
}

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
    if (!FindWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Goes through the window's procedure, as reading the text does, so a window that keeps its
    // text elsewhere can answer in place of DefWindowProcW.
    return static_cast<BOOL>(Deliver(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextW(HWND window, LPWSTR buffer, int bufferLength) {
    if (!FindWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        if (buffer && bufferLength > 0) {
            buffer[0] = 0;
        }
        return 0;
    }
    // A negative length becomes 0, since the unsigned WPARAM would turn it into a huge size.
    return static_cast<int>(Deliver(window, WM_GETTEXT,
                                    static_cast<WPARAM>(std::max(bufferLength, 0)),
                                    reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND window) {
    if (!FindWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(Deliver(window, WM_GETTEXTLENGTH, 0, 0));
}

LONG_PTR GetWindowLongW(HWND window, int index) {
    const Window* w = FindWindow(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
        case GWL_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w->procedure);
        case GWL_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(w->instance);
        case GWL_ID:
            return w->id;
        case GWL_STYLE:
            return static_cast<LONG_PTR>(w->style);
        case GWL_EXSTYLE:
            return static_cast<LONG_PTR>(w->exStyle);
        case GWL_USERDATA:
            return w->userData;
        default:
            // Extra words are addressed by byte offset in steps of four, although each element is
            // a full LONG_PTR: index 8 reads extra[2], and index 6 is refused.
            if (index >= 0 && index % 4 == 0 &&
                static_cast<std::size_t>(index / 4) < w->extra.size()) {
                return w->extra[index / 4];
            }
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
    }
}

// Answers the value from before the change. As 0 can be that value or a failure, a caller who must
// tell them apart clears the last error first. The new value is just stored: nothing is repainted
// or restacked here.
LONG_PTR SetWindowLongW(HWND window, int index, LONG_PTR value) {
    Window* w = FindWindow(window);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR old = 0;
    switch (index) {
        case GWL_WNDPROC:
            old = reinterpret_cast<LONG_PTR>(w->procedure);
            w->procedure = reinterpret_cast<WNDPROC>(value);
            return old;
        case GWL_ID:
            std::swap(old, w->id);
            w->id = value;
            return old;
        case GWL_STYLE: {
            old = static_cast<LONG_PTR>(w->style);
            // A window cannot become a child or stop being one by a style change.
            const DWORD keep = w->style & WS_CHILD;
            w->style = (static_cast<DWORD>(value) & ~WS_CHILD) | keep;
            return old;
        }
        case GWL_EXSTYLE:
            old = static_cast<LONG_PTR>(w->exStyle);
            w->exStyle = static_cast<DWORD>(value);
            return old;
        case GWL_USERDATA:
            old = w->userData;
            w->userData = value;
            return old;
        default:
            if (index >= 0 && index % 4 == 0 &&
                static_cast<std::size_t>(index / 4) < w->extra.size()) {
                old = w->extra[index / 4];
                w->extra[index / 4] = value;
                return old;
            }
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
    }
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWindow(window);
    if (!w) {
        return 0;
    }
    switch (message) {
        case WM_NCCREATE:
            // Has to be nonzero, because CreateWindowExW takes 0 as a refusal.
            return TRUE;
        case WM_NCCALCSIZE: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            const int t = FrameThickness(w->style, w->exStyle);
            // The rectangle comes in as the window's and goes out as its client area. With a
            // one-pixel frame 0..100 becomes 1..99; the max calls keep a tiny window from turning
            // inside out, so 0..1 becomes 1..1. The registered hook gets the rectangle after this
            // inset.
            if (r) {
                *r = {r->left + t, r->top + t, std::max(r->left + t, r->right - t),
                      std::max(r->top + t, r->bottom - t)};
                if (const auto extend = CurrentNonClientArea().calcSize) {
                    extend(window, *r);
                }
            }
            return 0;
        }
        case WM_NCPAINT:
            if (const auto paint = CurrentWindowDrawing().paintFrame) {
                paint(window);
            }
            return 0;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_ERASEBKGND:
            // Without a registered hook the answer is 0, which tells the sender that the
            // background was not erased.
            if (const auto erase = CurrentWindowDrawing().eraseWithClassBrush) {
                return erase(window, reinterpret_cast<HDC>(wParam));
            }
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // Draws nothing; the pair marks the update area as dealt with, since an unanswered
            // WM_PAINT would keep coming back.
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_SETTEXT:
            // Stored before the event goes out, so listeners read the new text. w is not used
            // afterwards, as a listener may destroy the window.
            w->text = std::u16string(TextOf(reinterpret_cast<LPCWSTR>(lParam)));
            NotifyWindowEvent(window, WindowEvent::TextChanged);
            return TRUE;
        case WM_GETTEXT:
            return CopyText(w->text, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        case WM_ACTIVATE:
            // A window that leaves activation to the default takes the focus itself; one that
            // wants it on a control has to handle the message.
            if (LOWORD(wParam) != WA_INACTIVE) {
                SetFocus(window);
            }
            return 0;
        case WM_CANCELMODE:
            // A capture held by another window is left alone.
            if (GetCapture() == window) {
                ReleaseCapture();
            }
            return 0;
        default:
            return 0;
    }
}
