// The markup viewer the device provides as the built-in library "Htmlview.dll".
#pragma once

#include "ce/types.h"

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
