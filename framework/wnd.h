// Ordinary (non-dialog) windows bound to objects: window classes, creation and the window
// procedures that turn messages into handler calls.
#pragma once

#include "framework/base_wnd.h"
#include "framework/msg_wnd.h"

class CeWnd : public CeBaseWnd, public CeMsgWnd {
  public:
    CeWnd() = default;
    // A window that still exists is let go of first (no handler runs on a half-destroyed
    // object), then destroyed.
    ~CeWnd() override;

    // Creates the window bound to this object. An empty class name means the generic class; a
    // class of another procedure is superclassed as "TheWnd:" + its name, and its procedure
    // becomes this object's Default(). A null instance means the program's module. Fails while
    // the object is bound to a window.
    bool Create(LPCWSTR className, HWND parent, const RECT& rect, LPCWSTR title, DWORD style,
                DWORD exStyle = 0, HMENU menuOrId = nullptr, HINSTANCE instance = nullptr);
    // A null rectangle means all zeros.
    bool Create(LPCWSTR className, HWND parent, const RECT* rect, LPCWSTR title, DWORD style,
                DWORD exStyle = 0, HMENU menuOrId = nullptr, HINSTANCE instance = nullptr);
    bool Create(LPCWSTR className, HWND parent, int x, int y, int width, int height, LPCWSTR title,
                DWORD style, DWORD exStyle = 0, HMENU menuOrId = nullptr,
                HINSTANCE instance = nullptr);

    // Registers a class run by the framework, replacing any class of that name. A null
    // background is the white brush; cursor and menu name are never registered.
    static bool RegisterClassW(LPCWSTR name, UINT style, int classExtra, int windowExtra,
                               HICON icon, HCURSOR cursor, HBRUSH background, LPCWSTR menuName,
                               HINSTANCE instance);
    // "TheWnd:GENERIC", registered the first time it is asked for.
    static LPCWSTR CreateGenericWndClass(HINSTANCE instance);
    // Registers a copy of class `name` run by the framework under "TheWnd:" + name (unless that
    // exists already for a framework class). `previous` receives the class's own procedure
    // (nullptr when there is no such class), `registered` whether a copy was registered.
    static void RegisterWndSuperclass(LPCWSTR name, WNDPROC& previous, bool& registered,
                                      HINSTANCE instance);
    // The class exists and its procedure is WndProc.
    static bool IsCeWndProc(LPCWSTR name, HINSTANCE instance);

    // The procedure of every framework class until WM_CREATE binds the object ...
    static LRESULT CALLBACK StartWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // ... and of the bound window afterwards.
    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
