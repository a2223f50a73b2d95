// The handheld's shell: the taskbar and the work area, menu bars and popup menus, full-screen
// windows, dialog set-up, the input panel, system metrics and the display orientation.
#pragma once

#include "ce/types.h"

// System metrics (GetSystemMetrics).
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
// Unknown indices answer 0.
int GetSystemMetrics(int index);

// SystemParametersInfoW and SHSipInfo actions.
constexpr UINT SPI_GETWORKAREA = 48;
constexpr UINT SPI_SETSIPINFO = 224;
constexpr UINT SPI_GETSIPINFO = 225;
// SPI_GETWORKAREA: the screen below the taskbar (all of it while the active window hides the
// taskbar). The menu bar is part of the work area; what is left above it is the visible desktop
// of SHSipInfo.
BOOL SystemParametersInfoW(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni);

// The display orientation (ChangeDisplaySettingsEx).
struct DEVMODEW {
    WCHAR dmDeviceName[32];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    SHORT dmOrientation;
    SHORT dmPaperSize;
    SHORT dmPaperLength;
    SHORT dmPaperWidth;
    SHORT dmScale;
    SHORT dmCopies;
    SHORT dmDefaultSource;
    SHORT dmPrintQuality;
    SHORT dmColor;
    SHORT dmDuplex;
    SHORT dmYResolution;
    SHORT dmTTOption;
    SHORT dmCollate;
    WCHAR dmFormName[32];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmDisplayOrientation;
};
using LPDEVMODEW = DEVMODEW*;
constexpr DWORD DM_BITSPERPEL = 0x00040000;
constexpr DWORD DM_PELSWIDTH = 0x00080000;
constexpr DWORD DM_PELSHEIGHT = 0x00100000;
constexpr DWORD DM_DISPLAYORIENTATION = 0x00800000;
constexpr DWORD DM_DISPLAYQUERYORIENTATION = 0x01000000;
constexpr DWORD DMDO_0 = 0;
constexpr DWORD DMDO_90 = 1;
constexpr DWORD DMDO_180 = 2;
constexpr DWORD DMDO_270 = 4;
constexpr DWORD CDS_TEST = 0x00000002;
constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_FAILED = -1;
constexpr LONG DISP_CHANGE_BADMODE = -2;
constexpr LONG DISP_CHANGE_BADFLAGS = -4;
constexpr LONG DISP_CHANGE_BADPARAM = -5;
// With CDS_TEST the fields asked for in dmFields are filled in (the orientation, screen size and
// depth). The screen cannot be turned: asking for another orientation is DISP_CHANGE_BADMODE.
LONG ChangeDisplaySettingsEx(LPCWSTR deviceName, LPDEVMODEW mode, HWND reserved, DWORD flags,
                             LPVOID parameter);

// Full-screen windows.
constexpr DWORD SHFS_SHOWTASKBAR = 0x0001;
constexpr DWORD SHFS_HIDETASKBAR = 0x0002;
constexpr DWORD SHFS_SHOWSIPBUTTON = 0x0004;
constexpr DWORD SHFS_HIDESIPBUTTON = 0x0008;
constexpr DWORD SHFS_SHOWSTARTICON = 0x0010;
constexpr DWORD SHFS_HIDESTARTICON = 0x0020;
// The choices hold for the window's top-level window while it is the active window.
BOOL SHFullScreen(HWND window, DWORD state);

// Menu bars.
struct SHMENUBARINFO {
    DWORD cbSize;  // sizeof(SHMENUBARINFO), or 36, the handheld's size of it
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId;  // the menu-bar resource (RT_RCDATA)
    HINSTANCE hInstRes;
    int nBmpId;      // the image strip of image buttons; 0: none
    int cBmpImages;  // how many images the strip holds side by side
    HWND hwndMB;     // out: the bar
    COLORREF clrBk;  // with SHCMBF_COLORBK
};
using PSHMENUBARINFO = SHMENUBARINFO*;
constexpr DWORD SHCMBF_EMPTYBAR = 0x0001;
constexpr DWORD SHCMBF_HIDDEN = 0x0002;
constexpr DWORD SHCMBF_HIDESIPBUTTON = 0x0004;
constexpr DWORD SHCMBF_COLORBK = 0x0008;
constexpr DWORD SHCMBF_HMENU = 0x0010;  // nToolBarId names a menu: one key per top-level item
// Answers FALSE with the reason in GetLastError: ERROR_INVALID_PARAMETER (size or info),
// ERROR_INVALID_WINDOW_HANDLE (parent), ERROR_RESOURCE_NAME_NOT_FOUND (no such resource),
// ERROR_RESOURCE_DATA_NOT_FOUND (a damaged resource).
BOOL SHCreateMenuBar(SHMENUBARINFO* info);
// Sent to a bar: lParam a button's command id; answers the HMENU of its popup, or 0.
constexpr UINT SHCMBM_GETSUBMENU = 0x0400 + 401;  // 1425
// Sent to a bar: answers the HMENU the bar's popups come from, or 0.
constexpr UINT SHCMBM_GETMENU = 0x0400 + 402;

// Popup menus.
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;
struct TPMPARAMS {
    UINT cbSize;
    RECT rcExclude;  // screen area the menu must not cover
};
using LPTPMPARAMS = TPMPARAMS*;
// Shows the popup at (x, y) (screen) in a loop of its own until an item is chosen or the menu
// is closed (a tap outside, Escape). The owner gets WM_ENTERMENULOOP, WM_INITMENUPOPUP and
// WM_EXITMENULOOP, and then the chosen command as WM_COMMAND, unless TPM_RETURNCMD asks for it
// as the answer instead (0: nothing chosen).
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* reserved2);

// Dialog set-up.
struct SHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
};
using PSHINITDLGINFO = SHINITDLGINFO*;
constexpr DWORD SHIDIM_FLAGS = 0x0001;
constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;  // an "ok" button on the taskbar sends IDOK
constexpr DWORD SHIDIF_SIZEDLG = 0x0002;
constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004;
constexpr DWORD SHIDIF_SIPDOWN = 0x0008;
constexpr DWORD SHIDIF_FULLSCREENNOMENUBAR = 0x0010;
constexpr DWORD SHIDIF_EMPTYMENU = 0x0020;
BOOL SHInitDialog(PSHINITDLGINFO info);
BOOL SHInitExtraControls();

// Activation and setting changes.
struct SHACTIVATEINFO {
    DWORD cbSize;  // sizeof(SHACTIVATEINFO), or 12, the handheld's size of it
    HWND hwndLastFocus;
    UINT fSipUp : 1;
    UINT fSipOnDeactivation : 1;
    UINT fActive : 1;
    UINT fReserved : 29;
};
using PSHACTIVATEINFO = SHACTIVATEINFO*;
BOOL SHHandleWMActivate(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info,
                        DWORD flags);
BOOL SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info);

// The input panel. On this device the desktop keyboard types into the focused control, so the
// panel itself never shows; the calls keep and report its state.
enum SIPSTATE { SIP_UP = 0, SIP_DOWN, SIP_FORCEDOWN, SIP_UNCHANGED, SIP_INPUTDIALOG };
BOOL SHSipPreference(HWND window, SIPSTATE state);
struct SIPINFO {
    DWORD cbSize;
    DWORD fdwFlags;
    RECT rcVisibleDesktop;  // the work area without the active window's menu bar and the panel
    RECT rcSipRect;         // where the panel shows when it is up
    DWORD dwImDataSize;
    void* pvImData;
};
constexpr DWORD SIPF_OFF = 0x00000000;
constexpr DWORD SIPF_ON = 0x00000001;
constexpr DWORD SIPF_DOCKED = 0x00000002;
constexpr DWORD SIPF_LOCKED = 0x00000004;
// SPI_GETSIPINFO fills a SIPINFO whose cbSize is set; SPI_SETSIPINFO takes one.
BOOL SHSipInfo(UINT action, UINT uiParam, LPVOID pvParam, UINT winIni);
BOOL SipShowIM(DWORD flags);

// Window scroll bars: a window's vertical bar, drawn by the device at its right edge while its
// range is not empty (the window then has WS_VSCROLL and a client area narrower by
// SM_CXVSCROLL). Taps on it come to the window as WM_VSCROLL.
struct SCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;  // an empty range keeps the bar, disabled
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
// WM_VSCROLL codes (low word of wParam; the high word carries the thumb position).
constexpr WORD SB_LINEUP = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_TOP = 6;
constexpr WORD SB_BOTTOM = 7;
constexpr WORD SB_ENDSCROLL = 8;
// Answer the new position; the position is kept within nMin .. nMax - max(nPage - 1, 0).
int SetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info);
int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
int GetScrollPos(HWND window, int bar);

constexpr UINT SW_SCROLLCHILDREN = 0x0001;
constexpr UINT SW_INVALIDATE = 0x0002;
constexpr UINT SW_ERASE = 0x0004;
constexpr int ERROR_REGION = 0;  // results of ScrollWindowEx
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
// Moves the client area's content by (dx, dy): with SW_SCROLLCHILDREN the child windows move
// along; the area scrolled is drawn again.
int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update,
                   LPRECT updateRect, UINT flags);
