// A dialog of the standard controls: built from its template, used with the keys, and how it
// looks on both screen classes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "probe.h"

namespace {

using namespace ce::testing;
namespace headless = ce::headless;

// What the user had entered when OK was pressed. Cancel leaves it untouched.
struct Entered {
    BOOL timed = FALSE;
    std::u16string player;
};
Entered entered;

// Fills the combo box 5001 and the list 5003 at the start, and on OK copies the check box 5000 and
// the edit 5002 into the variable above.
INT_PTR CALLBACK Options(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            for (const char16_t* game : {u"Fortalis", u"Penelope's Web", u"Stronghold"}) {
                SendDlgItemMessageW(dialog, 5001, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(game));
            }
            SendDlgItemMessageW(dialog, 5001, CB_SETCURSEL, 0, 0);
            for (const char16_t* name : {u"Ann  4:21", u"Bob  5:02", u"Cleo  6:40"}) {
                SendDlgItemMessageW(dialog, 5003, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
            }
            SendDlgItemMessageW(dialog, 5003, LB_SETCURSEL, 1, 0);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                // The controls are read before EndDialog, while they still exist.
                entered.timed = IsDlgButtonChecked(dialog, 5000) == BST_CHECKED;
                WCHAR text[32];
                // The size given includes the terminating null, so at most 31 characters of the
                // name are kept.
                GetDlgItemTextW(dialog, 5002, text, 32);
                entered.player = text;
                EndDialog(dialog, IDOK);
            } else if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
            }
            return TRUE;
        default:
            return FALSE;
    }
}

TEST(StandardControls, KeysFillTheDialogAndEnterIsOk) {
    // The folder has to exist before a picture is saved into it; one that is already there is no
    // error.
    std::filesystem::create_directories(PICTURES_DIR);
    for (const char* profile : {"qvga", "vga"}) {
        SCOPED_TRACE(profile);
        StartDevice(profile);
        // Without this reset, the values entered in the qvga run could satisfy the checks of the
        // vga run.
        entered = {};
        const std::string picture =
            std::string(PICTURES_DIR) + "/standard_controls_" + profile + ".png";
        const INT_PTR result = RunWithSteps(
            [] { return DialogBoxIndirectParamW(nullptr, Template(106), nullptr, Options, 0); },
            {[] {
                 EXPECT_EQ(GetDlgCtrlID(GetFocus()), 5001) << "the first tab stop";
                 // From the combo box, Tab goes to the check box, Space checks it, and the next
                 // Tab goes to the edit, which receives the typed name.
                 headless::Key(VK_TAB);
                 headless::Key(VK_SPACE);
                 headless::Key(VK_TAB);
                 headless::Type(u"Ann");
             },
             [&] {
                 EXPECT_EQ(GetDlgCtrlID(GetFocus()), 5002);
                 // The picture is taken before Enter, which closes the dialog, so it shows the
                 // filled-in state.
                 EXPECT_TRUE(headless::SavePng(picture));
                 headless::Key(VK_RETURN);
             }});
        EXPECT_EQ(result, IDOK);
        EXPECT_TRUE(entered.timed);
        EXPECT_EQ(entered.player, u"Ann");
    }
}

TEST(StandardControls, TheFocusedPushButtonIsTheDefault) {
    StartDevice();
    // The button's kind is only part of its style, so the rest is masked off. The dialog is looked
    // up as the active window on each call, so this works only inside a step.
    auto type = [](int id) {
        return GetWindowLongW(GetDlgItem(GetActiveWindow(), id), GWL_STYLE) & BS_TYPEMASK;
    };
    const INT_PTR result = RunWithSteps(
        [] { return DialogBoxIndirectParamW(nullptr, Template(106), nullptr, Options, 0); },
        {[&] {
             EXPECT_EQ(type(IDOK), BS_DEFPUSHBUTTON);
             EXPECT_EQ(type(IDCANCEL), BS_PUSHBUTTON);
             // Going backwards from the first tab stop wraps round to the last one, the Cancel
             // button.
             headless::KeyDown(VK_SHIFT);
             headless::Key(VK_TAB);
             headless::KeyUp(VK_SHIFT);
         },
         [&] {
             EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
             // Only one button is the default at a time: when Cancel gets the focus it takes the
             // default style, and OK loses it.
             EXPECT_EQ(type(IDOK), BS_PUSHBUTTON);
             EXPECT_EQ(type(IDCANCEL), BS_DEFPUSHBUTTON);
             // Tab wraps forward to the combo box, which is not a push button, so the default
             // returns to OK.
             headless::Key(VK_TAB);
         },
         [&] {
             EXPECT_EQ(type(IDOK), BS_DEFPUSHBUTTON) << "the dialog's own default again";
             EXPECT_EQ(type(IDCANCEL), BS_PUSHBUTTON);
             headless::KeyDown(VK_SHIFT);
             headless::Key(VK_TAB);
             headless::KeyUp(VK_SHIFT);
             // The focus is on Cancel again, so Enter gives IDCANCEL although OK is the dialog's
             // own default.
             headless::Key(VK_RETURN);
         }});
    EXPECT_EQ(result, IDCANCEL) << "Enter presses the focused button";
}

}  // namespace
