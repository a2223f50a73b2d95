/*
 * Holds the scaling, template loading, full-screen set-up and title drawing that the dialogs
 * share. Lengths go through Scale, and the title's rule has a single source in RuleRect, so what
 * PaintRule draws and what Bottom reports stay in step. A DialogTitle does nothing useful until
 * Attach has given it a dialog.
 */
#include "screen.h"

namespace gallery {
namespace {

int ScreenDpi() {
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    // Falls back to 96, where Scale leaves lengths unchanged.
    return dpi > 0 ? dpi : 96;
}

// The rule runs across the whole dialog under the title line.
RECT RuleRect(HWND dialog) {
    RECT client{};
    GetClientRect(dialog, &client);
    return RECT{0, Scale(24), client.right, Scale(25)};
}

}  // namespace

int Scale(int pixels96) {
    // Adding 48, half of 96, rounds to the nearest pixel: 25 at 144 dpi is 37.5 and gives 38.
    return (pixels96 * ScreenDpi() + 48) / 96;
}

LPCDLGTEMPLATEW DialogTemplate(int id) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(id), RT_DIALOG);
    // Resource memory belongs to the module, so callers must not free the template.
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    return loaded ? static_cast<LPCDLGTEMPLATEW>(LockResource(loaded)) : nullptr;
}

HWND MakeFullScreen(HWND dialog, int barId, bool doneButton) {
    SHMENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    bar.hwndParent = dialog;
    bar.nToolBarId = static_cast<UINT>(barId);
    bar.hInstRes = GetModuleHandleW(nullptr);
    // A failed bar does not stop the sizing below; the caller only gets nullptr back.
    const bool made = SHCreateMenuBar(&bar) != FALSE;
    SHINITDLGINFO init{};
    init.dwMask = SHIDIM_FLAGS;
    init.hDlg = dialog;
    init.dwFlags = SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN | (doneButton ? SHIDIF_DONEBUTTON : 0);
    SHInitDialog(&init);
    return made ? bar.hwndMB : nullptr;
}

DialogTitle::~DialogTitle() {
    if (font_) {
        DeleteObject(font_);
    }
}

// Call once per object: the destructor deletes only the font held last.
void DialogTitle::Attach(HWND dialog, int id) {
    dialog_ = dialog;
    title_ = GetDlgItem(dialog, id);
    LOGFONTW lf{};
    // A negative height asks for the character height, without the internal leading.
    lf.lfHeight = -Scale(11);
    lf.lfWeight = FW_BOLD;
    const char16_t face[] = u"Tahoma";
    for (int i = 0; face[i]; ++i) {
        lf.lfFaceName[i] = face[i];
    }
    font_ = CreateFontIndirectW(&lf);
    SendMessageW(title_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
}

// Text and background colours are set on the device context, while the returned brush fills the
// rest of the control; both use the same system colour.
HBRUSH DialogTitle::Colour(HWND control, HDC dc) const {
    if (!title_ || control != title_) {
        return nullptr;
    }
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    SetBkColor(dc, GetSysColor(COLOR_STATIC));
    return GetSysColorBrush(COLOR_STATIC);
}

void DialogTitle::PaintRule(HDC dc) const {
    if (!title_) {
        return;
    }
    const RECT rule = RuleRect(dialog_);
    FillRect(dc, &rule, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

int DialogTitle::Bottom() const {
    return title_ ? RuleRect(dialog_).bottom : 0;
}

}  // namespace gallery
