/*
 * Ties window objects to platform windows. Create() passes the object as the creation parameter;
 * StartWndProc picks it up at WM_CREATE, stores it in the window's user data and installs WndProc,
 * which sends each later message to the object. Existing window classes are wrapped in a prefixed
 * copy that starts at StartWndProc, with the former procedure kept for Default(). WM_DESTROY
 * undoes the binding, and exceptions from handlers are stopped before they reach the platform.
 */
#include "framework/wnd.h"

#include <string>
#include <string_view>

#include "ce/gdi.h"
#include "framework/crash_report.h"
#include "util/device.h"

namespace {

constexpr std::u16string_view kPrefix = u"TheWnd:";
constexpr const WCHAR* kGenericClass = u"TheWnd:GENERIC";

HINSTANCE OrProgram(HINSTANCE instance) {
    return instance ? instance : util::InstanceHandle();
}

bool IsFrameworkProcedure(WNDPROC procedure) {
    return procedure == CeWnd::StartWndProc || procedure == CeWnd::WndProc;
}

// The user data belongs to the framework: other code that writes there would break the lookup of
// the object. Zero means unbound.
CeWnd* BoundObject(HWND window) {
    return reinterpret_cast<CeWnd*>(GetWindowLongW(window, GWL_USERDATA));
}

}  // namespace

CeWnd::~CeWnd() {
    // The window may already be gone, or be bound to another object. If it is still ours, it is
    // detached so that later messages do not reach a destroyed object; the window itself lives on.
    if (hwnd_ && ::IsWindow(hwnd_) && BoundObject(hwnd_) == this) {
        ::SetWindowLongW(hwnd_, GWL_USERDATA, 0);
        ::SetWindowLongW(
            hwnd_, GWL_WNDPROC,
            reinterpret_cast<LONG_PTR>(defaultProcedure_ ? defaultProcedure_ : DefWindowProcW));
    }
}

bool CeWnd::Create(LPCWSTR className, HWND parent, const RECT& rect, LPCWSTR title, DWORD style,
                   DWORD exStyle, HMENU menuOrId, HINSTANCE instance) {
    // Turns edges into a size: left 10 and right 50 give a width of 40.
    return Create(className, parent, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, title, style, exStyle, menuOrId, instance);
}

bool CeWnd::Create(LPCWSTR className, HWND parent, const RECT* rect, LPCWSTR title, DWORD style,
                   DWORD exStyle, HMENU menuOrId, HINSTANCE instance) {
    // A null rectangle means position 0, 0 and no size.
    const RECT r = rect ? *rect : RECT{0, 0, 0, 0};
    return Create(className, parent, r, title, style, exStyle, menuOrId, instance);
}

bool CeWnd::Create(LPCWSTR className, HWND parent, int x, int y, int width, int height,
                   LPCWSTR title, DWORD style, DWORD exStyle, HMENU menuOrId, HINSTANCE instance) {
    if (hwnd_) {
        return false;  // one window per object
    }
    instance = OrProgram(instance);
    // Declared out here because windowClass may point into it until CreateWindowExW has run.
    std::u16string superclass;
    LPCWSTR windowClass = className;
    if (className && *className) {
        // A class that already uses WndProc needs no wrapping. For others, the original procedure
        // is kept for Default().
        if (!IsCeWndProc(className, instance)) {
            WNDPROC previous = nullptr;
            bool registered = false;
            RegisterWndSuperclass(className, previous, registered, instance);
            // Our own procedures know nothing of the platform's defaults: they would only pass
            // the message round again.
            defaultProcedure_ = IsFrameworkProcedure(previous) ? nullptr : previous;
            // Without a new registration the window is created from the class name as given.
            if (registered) {
                superclass = std::u16string(kPrefix) + className;
                windowClass = superclass.c_str();
            }
        }
    } else {
        windowClass = CreateGenericWndClass(instance);
    }
    HWND window = CreateWindowExW(exStyle, windowClass, title, style, x, y, width, height, parent,
                                  menuOrId, instance, static_cast<CeWnd*>(this));
    // hwnd_ is set by StartWndProc during CreateWindowExW, so the comparison also checks that the
    // window was bound to this object. A window that exists but was not bound gives false.
    return window && window == hwnd_;
}

bool CeWnd::RegisterClassW(LPCWSTR name, UINT style, int classExtra, int windowExtra, HICON icon,
                           HCURSOR /*cursor*/, HBRUSH background, LPCWSTR /*menuName*/,
                           HINSTANCE instance) {
    instance = OrProgram(instance);
    // An earlier class of this name is dropped so that the new settings can take effect. While
    // windows of it exist the platform refuses, and the registration below then fails.
    UnregisterClassW(name, instance);
    WNDCLASSW wc{};
    wc.style = style;
    wc.lpfnWndProc = StartWndProc;
    wc.cbClsExtra = classExtra;
    wc.cbWndExtra = windowExtra;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hbrBackground = background ? background : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = name;
    return ::RegisterClassW(&wc) != 0;
}

LPCWSTR CeWnd::CreateGenericWndClass(HINSTANCE instance) {
    WNDCLASSW existing{};
    // Registered on first use and shared by later windows created without a class name.
    if (!GetClassInfoW(nullptr, kGenericClass, &existing)) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = StartWndProc;
        wc.hInstance = OrProgram(instance);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = kGenericClass;
        ::RegisterClassW(&wc);
    }
    return kGenericClass;
}

// Copies a class under a prefixed name with StartWndProc in front. `previous` receives the
// original procedure even if the registration fails; it stays null when the class is not found.
void CeWnd::RegisterWndSuperclass(LPCWSTR name, WNDPROC& previous, bool& registered,
                                  HINSTANCE instance) {
    previous = nullptr;
    registered = false;
    WNDCLASSW wc{};
    if (!name || !GetClassInfoW(nullptr, name, &wc)) {
        return;
    }
    previous = wc.lpfnWndProc;
    const std::u16string superName = std::u16string(kPrefix) + name;
    WNDCLASSW existing{};
    if (wc.lpfnWndProc == WndProc && GetClassInfoW(nullptr, superName.c_str(), &existing)) {
        return;
    }
    // Removes an older copy, since registering a name twice fails.
    UnregisterClassW(superName.c_str(), nullptr);
    wc.lpfnWndProc = StartWndProc;
    wc.hInstance = OrProgram(instance);
    // The copy belongs to the program's instance, so it must not be registered as a global class.
    wc.style &= ~CS_GLOBALCLASS;
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = superName.c_str();
    registered = ::RegisterClassW(&wc) != 0;
}

bool CeWnd::IsCeWndProc(LPCWSTR name, HINSTANCE instance) {
    WNDCLASSW wc{};
    return name && GetClassInfoW(OrProgram(instance), name, &wc) && wc.lpfnWndProc == WndProc;
}

// The first procedure of a new window, in place until WM_CREATE brings the object. Messages that
// arrive earlier go to DefWindowProcW, and the object does not see them.
LRESULT CALLBACK CeWnd::StartWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_CREATE || BoundObject(window)) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    // The parameter travels as an untyped pointer, so Create() must pass exactly a CeWnd pointer
    // for this cast to be valid.
    auto* object = create ? static_cast<CeWnd*>(create->lpCreateParams) : nullptr;
    if (!object) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    ::SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(WndProc));
    ::SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(object));
    // hwnd_ is still null while OnFirstMessage runs, so overrides must use the handle they are
    // given.
    try {
        object->OnFirstMessage(window);
    } catch (...) {
        ReportCrashAndQuit(window);
    }
    object->hwnd_ = window;
    // Passes WM_CREATE on, so that the object's OnCreate runs for this same message.
    return WndProc(window, message, wParam, lParam);
}

// The object must not be deleted inside a handler, because this function goes on using it after
// ProcessMessage returns.
LRESULT CALLBACK CeWnd::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CeWnd* object = BoundObject(window);
    if (!object) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    try {
        object->SetCurrentMessage(window, message, wParam, lParam);
        bool handled = false;
        result = object->ProcessMessage(message, wParam, lParam, handled);
        // An unhandled message takes its result from Default(), and whatever the handler returned
        // is dropped.
        if (!handled) {
            // A handler may have processed other messages meanwhile.
            object->SetCurrentMessage(window, message, wParam, lParam);
            result = object->Default();
        }
    } catch (...) {
        // An exception must not unwind through the platform's calling code, so it ends here. For
        // WM_CREATE the result 0 lets the creation finish; the posted quit then ends the program.
        ReportCrashAndQuit(window);
        result = 0;
    }
    // Runs after the handler and Default(), and even when one of them threw, so the destroyed
    // window does not stay bound.
    if (message == WM_DESTROY) {
        const WNDPROC restored =
            object->defaultProcedure_ ? object->defaultProcedure_ : DefWindowProcW;
        ::SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(restored));
        ::SetWindowLongW(window, GWL_USERDATA, 0);
        // Cleared before OnFinalMessage, which therefore gets the handle as an argument. This call
        // does not touch the object after that, but an outer WndProc call may, if a handler
        // destroyed the window.
        object->hwnd_ = nullptr;
        try {
            object->OnFinalMessage(window);
        } catch (...) {
            ReportCrashAndQuit(window);
        }
    }
    return result;
}
