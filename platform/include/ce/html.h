// The markup viewer the device provides as the built-in library "Htmlview.dll", and the colour
// chooser of the common dialogs.
#pragma once

#include "ce/types.h"

// ---- Markup viewer ----
// LoadLibraryW(u"Htmlview.dll") and ordinal 1 of it (also exported as "InitHTMLControl") make
// the window class WC_HTML available; a viewer window shows the markup it is given: text, bold,
// italic, underline, line breaks, paragraphs, headings, lists and character entities, wrapped at
// the window's width; a longer page scrolls by the arrow and page keys, a stylus drag and its
// scroll bar. It follows no link, loads nothing and runs no script; unknown tags are ignored.
#define WC_HTML u"DISPLAYCLASS"

// BOOL InitHTMLControl(HINSTANCE instance): registers WC_HTML; TRUE when it is available.
using InitHtmlControlProc = BOOL(WINAPI*)(HINSTANCE);

// WM_SETTEXT replaces the whole source with its text (an empty text clears the page).
// DTM_ADDTEXTW appends lParam (an LPCWSTR) to the source; wParam TRUE takes it as plain text,
// shown as it is, line breaks kept. DTM_ENDOFSOURCE lays out what was given and shows it.
// DTM_ENABLECONTEXTMENU (wParam or lParam TRUE) is accepted; the viewer has no menu to offer.
constexpr UINT DTM_ADDTEXTW = 1126;
constexpr UINT DTM_ENDOFSOURCE = 1128;
constexpr UINT DTM_ENABLECONTEXTMENU = 1134;

// ---- Colour chooser ----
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
