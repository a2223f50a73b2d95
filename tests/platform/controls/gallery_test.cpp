// One of every control in a window, on the QVGA screens (96 and 131 dpi) and the VGA screen,
// saved as pictures to look at: crisp text, nothing clipped, nothing overlapping.
#include <gtest/gtest.h>

#include <string>

#include "host.h"

namespace {

using ce::testing::Host;
using ce::testing::InkBounds;
using ce::testing::Scaled;
namespace headless = ce::headless;

// Positions and sizes below are lengths designed at 96 dpi. The add helper passes each one through
// Scaled, so the layout keeps its proportions on every profile. The last argument is the control
// id, and the test looks controls up by it: 3 is the combo box, 4 the first check box and 7
// Cancel.
void Fill(Host& host) {
    auto S = [](int v) { return Scaled(v); };
    auto add = [&](LPCWSTR cls, LPCWSTR text, DWORD style, int x, int y, int w, int h, int id) {
        return host.Add(cls, text, style, S(x), S(y), S(w), S(h), id);
    };
    add(WC_STATICW, u"Fortalis", SS_LEFT, 6, 4, 120, 16, 1);
    add(WC_STATICW, u"Time Limit:", SS_RIGHT, 6, 24, 78, 16, 2);
    // In Win32 the height given to a drop-down combo box takes in its opened list, so the 80 here
    // reserves room for the list and not for the closed box.
    HWND time = add(WC_COMBOBOXW, u"", CBS_DROPDOWNLIST, 90, 22, 80, 80, 3);
    for (const char16_t* s : {u"1 min", u"3 min", u"5 min", u"10 min"}) {
        SendMessageW(time, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    }
    // The strings are unsorted, so index 1 is the second one added, "3 min".
    SendMessageW(time, CB_SETCURSEL, 1, 0);
    HWND timed = add(WC_BUTTONW, u"Timed Game", BS_AUTOCHECKBOX, 6, 46, 110, 18, 4);
    SendMessageW(timed, BM_SETCHECK, BST_CHECKED, 0);
    add(WC_BUTTONW, u"Show Timer", BS_AUTOCHECKBOX, 120, 46, 110, 18, 5);
    add(WC_BUTTONW, u"OK", BS_DEFPUSHBUTTON, 6, 68, 60, 22, 6);
    add(WC_BUTTONW, u"Cancel", BS_PUSHBUTTON, 72, 68, 60, 22, 7);
    HWND edit = add(WC_EDITW, u"Anonymous", WS_BORDER | ES_AUTOHSCROLL, 138, 69, 96, 20, 8);
    add(WC_STATICW,
        u"You win!\nYour time (2:05) is qualified for the Best Times list. Please enter your name:",
        SS_LEFT, 6, 94, 228, 44, 9);
    HWND skins = add(WC_LISTBOXW, u"",
                     WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, 6,
                     140, 110, 66, 10);
    for (const char16_t* s : {u"Classic", u"Blue Velvet", u"Green Felt", u"Night", u"Wood"}) {
        SendMessageW(skins, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    }
    SendMessageW(skins, LB_SETCURSEL, 1, 0);
    HWND best = add(WC_LISTVIEWW, u"", WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER,
                    122, 140, 112, 66, 11);
    const char16_t* columns[] = {u"Name", u"Time"};
    const int widths[] = {70, 40};
    for (int i = 0; i < 2; ++i) {
        // pszText is not const, so the literal is copied into a writable string. SendMessageW
        // returns only when the column has been inserted, so the copy needs to last no longer than
        // this pass.
        std::u16string text(columns[i]);
        // The values follow the order of the struct's fields: mask, fmt, cx, pszText, cchTextMax,
        // iSubItem, then two unused ones. Inserting a field or reordering them would silently
        // shift the rest.
        LVCOLUMNW c{LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM,
                    LVCFMT_CENTER,
                    S(widths[i]),
                    text.data(),
                    0,
                    i,
                    0,
                    0};
        SendMessageW(best, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
    }
    const char16_t* rows[][2] = {{u"Ann", u"2:05"}, {u"Bob", u"10:00"}, {u"---", u"---"}};
    for (int i = 0; i < 3; ++i) {
        std::u16string name(rows[i][0]);
        std::u16string t(rows[i][1]);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.pszText = name.data();
        SendMessageW(best, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        // The row has to exist before its second cell can be set, so the insert carries the name
        // and the same struct is then reused for column 1 with the time.
        item.iSubItem = 1;
        item.pszText = t.data();
        SendMessageW(best, LVM_SETITEMTEXTW, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&item));
    }
    HWND disabled = add(WC_BUTTONW, u"Softkey Menu", BS_AUTOCHECKBOX, 6, 212, 120, 18, 12);
    EnableWindow(disabled, FALSE);
    // Placed with host.Add because the strip is measured from the real screen size, which must not
    // be scaled again. It starts S(2) left of the screen and is S(2) wider than it, so its right
    // edge falls exactly on the screen's: -S(2) + width + S(2).
    HWND tabs = host.Add(WC_TABCONTROLW, u"", TCS_BOTTOM, -S(2), headless::Screen().height - S(20),
                         headless::Screen().width + S(2), S(20), 13);
    for (const char16_t* title : {u"Game", u"Interface", u"Advanced"}) {
        std::u16string text(title);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        SendMessageW(tabs, TCM_INSERTITEMW, 9, reinterpret_cast<LPARAM>(&item));
    }
    // The edit gets the focus and its first four characters, "Anon", are selected, so the first
    // picture also shows a focused edit with a selection.
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, 4);
    headless::RunUntilIdle();
}

TEST(Gallery, EveryControlOnBothScreens) {
    // Each pass builds a new Host, which restarts the device with that profile, so no window or
    // focus is carried over from the pass before.
    for (const char* profile : {"qvga", "qvga-131", "vga"}) {
        Host host(profile);
        Fill(host);
        // Every control drew something inside its own rectangle.
        for (HWND child = GetWindow(host.window, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            // GetWindowRect gives screen coordinates, which is what InkBounds and the stylus calls
            // expect.
            RECT r{};
            GetWindowRect(child, &r);
            // The tab strip begins left of the screen, at -S(2). Clamping to 0 keeps InkBounds
            // from asking for pixels at negative positions.
            r.left = std::max<LONG>(r.left, 0);
            EXPECT_GT(InkBounds(r, RGB(255, 255, 255)).right, 0) << GetDlgCtrlID(child);
        }
        // CE_GALLERY_DIR must expand to a string literal, because it is joined to the next literal
        // at compile time. The profile keeps the names apart, as in controls-gallery-qvga-131.png.
        const std::string file =
            std::string(CE_GALLERY_DIR "/controls-gallery-") + profile + ".png";
        EXPECT_TRUE(headless::SavePng(file));
        // The same with the combo box's list open and a button held down.
        RECT box{};
        GetWindowRect(GetDlgItem(host.window, 3), &box);
        headless::Tap(box.left + 5, box.top + 5);
        headless::RunUntilIdle();
        EXPECT_TRUE(headless::SavePng(std::string(CE_GALLERY_DIR "/controls-gallery-open-") +
                                      profile + ".png"));
        // Then the list closed, the check box focused and Cancel held down.
        headless::Key(VK_ESCAPE);
        SetFocus(GetDlgItem(host.window, 4));
        headless::RunUntilIdle();
        // Saved before the stylus goes down, so this picture shows the focus alone and the pressed
        // button gets its own file.
        EXPECT_TRUE(headless::SavePng(std::string(CE_GALLERY_DIR "/controls-gallery-focus-") +
                                      profile + ".png"));
        RECT cancel{};
        GetWindowRect(GetDlgItem(host.window, 7), &cancel);
        headless::StylusDown(cancel.left + 5, cancel.top + 5);
        headless::RunUntilIdle();
        EXPECT_TRUE(headless::SavePng(std::string(CE_GALLERY_DIR "/controls-gallery-pressed-") +
                                      profile + ".png"));
        // The stylus is lifted only after the picture is saved, because lifting it earlier would
        // end the pressed look. It is lifted within the same pass so that the press is over before
        // the Host goes away.
        headless::StylusUp(cancel.left + 5, cancel.top + 5);
        headless::RunUntilIdle();
    }
}

}  // namespace
