/*
 * Runs a modal options dialog from a resource template and fills it with sample entries; of what
 * the user picks, only the closing command goes back to the caller. The state lives on the stack
 * of ShowOptionsDialog, arrives with WM_INITDIALOG and is parked in the window's DWL_USER slot,
 * from which the dialog procedure fetches it for later messages. Set-up has an order: store the
 * state, size the dialog, fill the controls, then place the tabs. The chosen background colour is
 * kept in that state and shown by an owner-drawn button, so a change of colour must be followed by
 * a repaint of the button.
 */
#include "options_dialog.h"

#include <array>
#include <string>

#include "gallery_ids.h"
#include "rules_page.h"
#include "screen.h"

namespace gallery {
namespace {

// Both the colour a new dialog starts with and the one the defaults command restores.
constexpr COLORREF kFelt = RGB(0, 128, 0);

// Must outlive the dialog window, which keeps a bare pointer to it. The custom array has 16
// entries because the colour chooser reads and writes exactly that many.
struct OptionsState {
    DialogTitle title;
    COLORREF background = kFelt;
    std::array<COLORREF, 16> custom{};
    // Zeroed entries would show as black in the chooser, so the custom colours start out white.
    OptionsState() { custom.fill(RGB(255, 255, 255)); }
};

// Null until WM_INITDIALOG has stored the pointer, and some messages arrive before that.
OptionsState* StateOf(HWND dialog) {
    return reinterpret_cast<OptionsState*>(GetWindowLongW(dialog, DWL_USER));
}

// The text is copied because pszText is not const. The copy needs to last only as long as
// SendMessageW, which returns once the list has handled the message.
void AddListViewColumn(HWND list, int index, const char16_t* title, int format, int width) {
    std::u16string text(title);
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = format;
    column.cx = width;
    column.pszText = text.data();
    column.iSubItem = index;
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&column));
}

// Inserting the item sets the first column only; the second is a subitem and needs its own
// message. That message finds the row by number, so rows have to be added in order, as
// FillControls does with 0, 1 and 2.
void AddListViewRow(HWND list, int row, const char16_t* name, const char16_t* time) {
    std::u16string first(name);
    std::u16string second(time);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = first.data();
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    item.iSubItem = 1;
    item.pszText = second.data();
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// The current count is the index just past the last tab, so each new tab goes to the end.
void AddTab(HWND tabs, const char16_t* title) {
    std::u16string text(title);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    const auto at = static_cast<WPARAM>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    SendMessageW(tabs, TCM_INSERTITEMW, at, reinterpret_cast<LPARAM>(&item));
}

// Serves both the first set-up and the defaults command. The selections are made by index, so the
// lists must already be filled.
void ResetChoices(HWND dialog, OptionsState& state) {
    SendDlgItemMessageW(dialog, kGameType, CB_SETCURSEL, 0, 0);
    CheckDlgButton(dialog, kTimedGame, BST_CHECKED);
    SetDlgItemTextW(dialog, kTimeLimit, u"10");
    SendDlgItemMessageW(dialog, kSkins, LB_SETCURSEL, 1, 0);
    state.background = kFelt;
    // The button is drawn by DrawSwatch, so the new colour shows only after a repaint has been
    // asked for.
    InvalidateRect(GetDlgItem(dialog, kBackground), nullptr, FALSE);
}

// Meant to run once per dialog, since a second run would append every entry again.
void FillControls(HWND dialog, OptionsState& state) {
    for (const char16_t* game : {u"Fortalis", u"Penelope's Web", u"Selective Castle",
                                 u"Streets and Alleys", u"Stronghold"}) {
        SendDlgItemMessageW(dialog, kGameType, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(game));
    }
    // Three characters at most can be typed, so a number can reach 999.
    SendDlgItemMessageW(dialog, kTimeLimit, EM_LIMITTEXT, 3, 0);
    for (const char16_t* skin :
         {u"Classic", u"Blue Velvet", u"Green Felt", u"Night Sky", u"Old Wood", u"Parchment"}) {
        SendDlgItemMessageW(dialog, kSkins, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(skin));
    }

    // The time column is as wide as its header needs; the names take the rest.
    HWND times = GetDlgItem(dialog, kBestTimes);
    // The client area excludes the list's border, so the two columns together fill the inside
    // exactly. At 192 dpi the time column takes 80 pixels, and an inside width of 440 leaves 360
    // for the names.
    RECT inside{};
    GetClientRect(times, &inside);
    const int timeWidth = Scale(40);
    AddListViewColumn(times, 0, u"Name", LVCFMT_LEFT, inside.right - timeWidth);
    AddListViewColumn(times, 1, u"Time", LVCFMT_CENTER, timeWidth);
    AddListViewRow(times, 0, u"Anna", u"1:42");
    AddListViewRow(times, 1, u"Benedict", u"2:05");
    AddListViewRow(times, 2, u"Chris", u"3:17");

    HWND tabs = GetDlgItem(dialog, kTabs);
    SendMessageW(tabs, CCM_SETVERSION, 5, 0);
    for (const char16_t* tab : {u"Game", u"Interface", u"Advanced"}) {
        AddTab(tabs, tab);
    }
    SendMessageW(tabs, TCM_SETCURSEL, 0, 0);
    // Comes last because it selects entries added above.
    ResetChoices(dialog, state);
}

// The tabs run along the bottom edge, their side borders just outside the dialog.
void PlaceTabs(HWND dialog) {
    HWND tabs = GetDlgItem(dialog, kTabs);
    RECT client{};
    GetClientRect(dialog, &client);
    // TCM_ADJUSTRECT with FALSE shrinks a window rectangle to the page area inside the tabs. What
    // it takes off the bottom is the height of the strip: a client height of 320 with a page
    // bottom of 296 gives a strip of 24 placed at 296. A client width of 240 becomes 242, starting
    // at -1.
    RECT page{0, 0, client.right, client.bottom};
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    const int strip = client.bottom - page.bottom;
    MoveWindow(tabs, -1, client.bottom - strip, client.right + 2, strip, TRUE);
}

// The background button is a swatch of the chosen colour in a black frame, thicker while held.
void DrawSwatch(const DRAWITEMSTRUCT& item, COLORREF colour) {
    // Works from the outside in: each smaller fill covers the middle of the one before and leaves
    // a ring of it. With the focus, a white ring is left between the black frame and the colour.
    RECT r = item.rcItem;
    FillRect(item.hDC, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const int frame = (item.itemState & ODS_SELECTED) ? Scale(2) : Scale(1);
    InflateRect(&r, -frame, -frame);
    if (item.itemState & ODS_FOCUS) {
        FillRect(item.hDC, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        InflateRect(&r, -Scale(1), -Scale(1));
    }
    // This brush is created for each drawing and must be deleted, unlike the stock brushes above.
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(item.hDC, &r, brush);
    DeleteObject(brush);
}

// The chooser opens on the current colour. If it is cancelled, the background stays as it was. The
// custom colours live in the dialog's state, so they are still there when the chooser is opened
// again.
void ChooseBackground(HWND dialog, OptionsState& state) {
    CHOOSECOLORW choice{};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = dialog;
    choice.rgbResult = state.background;
    choice.lpCustColors = state.custom.data();
    choice.Flags = CC_RGBINIT | CC_PREVENTFULLOPEN | CC_ANYCOLOR;
    if (ChooseColorW(&choice)) {
        state.background = choice.rgbResult;
        InvalidateRect(GetDlgItem(dialog, kBackground), nullptr, FALSE);
    }
}

INT_PTR CALLBACK OptionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    OptionsState* state = StateOf(dialog);
    switch (message) {
        case WM_INITDIALOG:
            state = reinterpret_cast<OptionsState*>(lParam);
            // Stored before MakeFullScreen, whose resizing can send messages back into this
            // procedure.
            SetWindowLongW(dialog, DWL_USER, lParam);
            MakeFullScreen(dialog, kOptionsBar, true);
            state->title.Attach(dialog, kTitle);
            FillControls(dialog, *state);
            PlaceTabs(dialog);
            return TRUE;
        case WM_SIZE:
            PlaceTabs(dialog);
            return TRUE;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // BeginPaint is called even without a state, because it validates the window;
            // otherwise WM_PAINT would keep coming.
            HDC dc = BeginPaint(dialog, &paint);
            if (state) {
                state->title.PaintRule(dc);
            }
            EndPaint(dialog, &paint);
            return TRUE;
        }
        case WM_CTLCOLORSTATIC:
            if (state) {
                // For this message the dialog manager takes the returned value itself as the
                // brush. Null, given for statics other than the title, leaves the default colours.
                return reinterpret_cast<INT_PTR>(state->title.Colour(
                    reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)));
            }
            return FALSE;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (!state || !item || item->CtlID != kBackground) {
                return FALSE;
            }
            DrawSwatch(*item, state->background);
            return TRUE;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                case IDCANCEL:
                    EndDialog(dialog, LOWORD(wParam));
                    return TRUE;
                case kDefaultsCommand:
                case kDefaults:
                    // A button reports other events besides clicks, and those are ignored. A menu
                    // command carries zero in the high word, which equals BN_CLICKED, so the menu
                    // entry and the button both pass this test.
                    if (state && HIWORD(wParam) == BN_CLICKED) {
                        ResetChoices(dialog, *state);
                    }
                    return TRUE;
                case kHelpCommand:
                    ShowRulesPage(dialog);
                    return TRUE;
                case kBackground:
                    if (state && HIWORD(wParam) == BN_CLICKED) {
                        ChooseBackground(dialog, *state);
                    }
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

}  // namespace

INT_PTR ShowOptionsDialog(HWND owner) {
    LPCDLGTEMPLATEW dialogTemplate = DialogTemplate(kOptionsDialog);
    if (!dialogTemplate) {
        return -1;
    }
    // The call below returns only after the dialog has closed, so a local state lives long enough,
    // and its title font is deleted after the window is gone.
    OptionsState state;
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate, owner, OptionsProc,
                                   reinterpret_cast<LPARAM>(&state));
}

}  // namespace gallery
