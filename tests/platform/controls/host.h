// A parent window for control tests on a fresh headless device: it records the notifications
// its controls send (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM) and can answer WM_CTLCOLORSTATIC and
// TCN_SELCHANGING as a test asks.
#pragma once

#include <string_view>
#include <vector>

#include "ce/windows.h"
#include "device/headless.h"

namespace ce::testing {

struct Notice {
    UINT message;  // WM_COMMAND, WM_NOTIFY or WM_DRAWITEM
    int id;
    UINT code;  // notification code; for WM_DRAWITEM the item action
    HWND from;
    DRAWITEMSTRUCT item;  // WM_DRAWITEM only
    NMLISTVIEW list;      // WM_NOTIFY from a list view only
};

class Host {
  public:
    explicit Host(std::string_view profile = "qvga");
    ~Host();

    // A visible child control of the host.
    HWND Add(LPCWSTR className, LPCWSTR text, DWORD style, int x, int y, int width, int height,
             int id, DWORD exStyle = 0);

    HWND window = nullptr;
    std::vector<Notice> notices;
    std::vector<UINT> Codes(UINT message) const;  // codes of that message, in order
    HBRUSH staticBrush = nullptr;                 // answer to WM_CTLCOLORSTATIC, if any
    COLORREF staticText = CLR_INVALID;            // text colour it sets, if any
    bool refuseTabChange = false;
    UINT destroyOn = 0;  // WM_COMMAND or WM_NOTIFY: destroys the control that sent it

    static Host* current;
};

// The device screen's colour at (x, y) as a COLORREF.
COLORREF ScreenColour(int x, int y);

// The bounding box of the pixels in `area` (screen coordinates) that differ from `background`;
// empty when there are none.
RECT InkBounds(const RECT& area, COLORREF background);

// Device pixels for lengths designed at 96 dpi on the running profile.
int Scaled(int pixels96);

}  // namespace ce::testing
