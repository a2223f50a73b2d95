// The menu bar of a window, in one of two forms: up to two text softkeys from one menu-bar
// resource, or picture buttons from another with an image strip. It can be rebuilt in the other
// form.
#pragma once

#include "ce/types.h"

class CMenuBar {
  public:
    // Creates the bar at once. Without a bar (softkey form asked for with id 0, a missing parent
    // or a failing shell, the last two told in a message box) every member does nothing.
    CMenuBar(HWND parent, HINSTANCE instance, UINT iconBarId, UINT softkeyBarId, bool softkeyForm,
             int bitmapId, int imageCount, DWORD flags);
    CMenuBar(const CMenuBar&) = delete;
    CMenuBar& operator=(const CMenuBar&) = delete;
    virtual ~CMenuBar();

    // Rebuilds the bar in the other form; false when `softkeyForm` is the form in use.
    bool SetSoftkeyMode(bool softkeyForm);
    HWND GetMenuBarHWND() const { return bar_; }
    void ShowMenuBar(bool show);

    bool IsSoftkeyForm() const { return softkeyForm_; }
    // In the softkey form: the second softkey's command and its popup menu (nullptr: none).
    UINT SecondSoftkeyCommand() const { return secondCommand_; }
    HMENU SecondSoftkeyMenu() const { return secondMenu_; }

  private:
    void Build();
    // The command id of the second button of the softkey-bar resource; 0 when unreadable.
    UINT ReadSecondCommand() const;

    HWND bar_ = nullptr;
    HWND parent_;
    DWORD flags_;
    HINSTANCE instance_;
    UINT iconBarId_;
    UINT softkeyBarId_;
    int bitmapId_;
    int imageCount_;
    bool softkeyForm_;
    UINT secondCommand_ = 0;
    HMENU secondMenu_ = nullptr;
};
