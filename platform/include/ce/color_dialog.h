// The colour chooser of the common dialogs.
#pragma once

#include "ce/types.h"

struct CHOOSECOLORW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;  // the caller's instance; the chooser needs nothing of it
    COLORREF rgbResult;
    COLORREF* lpCustColors;  // 16 colours, shown and kept as they are
    DWORD Flags;
    LPARAM lCustData;
    void* lpfnHook;  // unused: the chooser calls no hook
    LPCWSTR lpTemplateName;
};
using LPCHOOSECOLORW = CHOOSECOLORW*;

constexpr DWORD CC_RGBINIT = 0x0001;  // start on rgbResult
constexpr DWORD CC_FULLOPEN = 0x0002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x0004;
constexpr DWORD CC_ANYCOLOR = 0x0100;
constexpr DWORD CC_SOLIDCOLOR = 0x0080;

// A modal, full-screen chooser over `hwndOwner` (disabled meanwhile) with the basic colours and
// the 16 custom ones. TRUE when the user confirmed: rgbResult holds the colour; FALSE when they
// cancelled or the structure is unusable (wrong size, no custom colours).
BOOL ChooseColorW(LPCHOOSECOLORW choice);
inline BOOL ChooseColor(LPCHOOSECOLORW choice) {
    return ChooseColorW(choice);
}
using CHOOSECOLOR = CHOOSECOLORW;
using LPCHOOSECOLOR = LPCHOOSECOLORW;
