// The message handlers of a window object and the dispatch that calls them.
#pragma once

#include "ce/window.h"
#include "framework/geometry.h"

struct NMHDR;

class CeMsgWnd {
  public:
    CeMsgWnd();
    CeMsgWnd(const CeMsgWnd&) = delete;
    CeMsgWnd& operator=(const CeMsgWnd&) = delete;

    // Every handler receives `handled` as false. A handler that leaves it false lets Default()
    // run; one that sets it gives the message result (where it returns one).
    virtual ~CeMsgWnd();
    // The platform's processing of the message being handled: the window procedure this object
    // took over, else DefWindowProcW.
    virtual LRESULT Default();
    virtual LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    virtual void OnChar(UINT character, UINT repeat, UINT flags, bool& handled);
    virtual void OnClose(bool& handled);
    virtual int OnCreate(CREATESTRUCTW* create, bool& handled);
    virtual int OnCommand(WPARAM wParam, LPARAM lParam, bool& handled);
    virtual LRESULT OnNotify(int controlId, NMHDR* header, bool& handled);
    virtual void OnDestroy(bool& handled);
    virtual void OnEnable(BOOL enabled, bool& handled);
    virtual BOOL OnEraseBkgnd(HDC dc, bool& handled);
    virtual void OnKeyDown(UINT key, UINT repeat, UINT flags, bool& handled);
    virtual void OnKeyUp(UINT key, UINT repeat, UINT flags, bool& handled);
    virtual void OnLButtonDblClk(UINT keys, CePoint point, bool& handled);
    virtual void OnLButtonDown(UINT keys, CePoint point, bool& handled);
    virtual void OnLButtonUp(UINT keys, CePoint point, bool& handled);
    virtual void OnMouseMove(UINT keys, CePoint point, bool& handled);
    virtual void OnMove(int x, int y, bool& handled);
    virtual void OnPaint(bool& handled);
    virtual void OnShowWindow(BOOL shown, int status, bool& handled);
    // Notices a turn of the screen; overrides call this to keep that.
    virtual void OnSize(UINT type, int width, int height, bool& handled);
    virtual void OnTimer(UINT_PTR id, bool& handled);
    virtual void OnSettingChange(WORD flag, LPCWSTR section, bool& handled);
    virtual void OnOrientationChange(int width, int height, bool& handled);
    // Every message without a handler of its own.
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    // The window is bound to this object (before its first message reaches it) ...
    virtual void OnFirstMessage(HWND window);
    // ... and no longer (after WM_DESTROY). The object is not deleted.
    virtual void OnFinalMessage(HWND window);

    // The procedure that Default() passes messages to; nullptr means DefWindowProcW.
    WNDPROC DefaultProcedure() const { return defaultProcedure_; }

  protected:
    // The message being processed, as the window procedure received it.
    struct CurrentMessage {
        HWND window = nullptr;
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };

    void SetCurrentMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        current_ = {window, message, wParam, lParam};
    }
    const CurrentMessage& Current() const { return current_; }

    WNDPROC defaultProcedure_ = nullptr;
    CurrentMessage current_;
    DWORD orientation_ = 0;
    bool notSquare_ = false;
};

// The screen's orientation now (a DMDO_ value); 0 when it cannot be read.
DWORD CurrentDisplayOrientation();
