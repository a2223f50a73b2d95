// Dialogs from templates: dialog units, WM_INITDIALOG, the dialog procedure protocol, controls
// by id, and the templates that are refused.
#include <gtest/gtest.h>

#include <string>

#include "probe.h"

namespace {

using namespace ce::testing;

// What the dialog procedure was told, kept for the tests to compare after the dialog has been made
// or closed.
struct Seen {
    WPARAM initFocus = 0;
    LPARAM initParam = 0;
    std::vector<int> commands;
};
// Shared through globals because the procedure is a plain callback. They outlive a single test, so
// SetUp puts all three back.
Seen seen;
INT_PTR initAnswer = TRUE;
int focusOnInit = 0;  // a control the procedure focuses itself during WM_INITDIALOG

// Returning FALSE leaves a message to the dialog's default handling and TRUE says it was dealt
// with. The value the sender gets is a separate matter, which the WM_USER + 1 and colour cases
// show.
INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            // wParam is the handle of the control that is to get the focus by default.
            seen.initFocus = wParam;
            seen.initParam = lParam;
            if (focusOnInit) {
                SetFocus(GetDlgItem(dialog, focusOnInit));
            }
            return initAnswer;
        case WM_COMMAND:
            // The low word is the id of the control or command; the high word carries a
            // notification code and is dropped.
            seen.commands.push_back(LOWORD(wParam));
            return TRUE;
        case WM_USER + 1:
            // TRUE only means "handled", so the answer for the sender has to be left in this slot
            // before returning.
            SetWindowLongW(dialog, DWL_MSGRESULT, 1234);
            return TRUE;
        case WM_CTLCOLORSTATIC:
            // Colour messages are an exception to the rule above: the returned value is itself the
            // brush handle and DWL_MSGRESULT is not involved.
            return reinterpret_cast<INT_PTR>(GetStockObject(BLACK_BRUSH));
        default:
            return FALSE;
    }
}

class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartDevice();
        seen = {};
        initAnswer = TRUE;
        focusOnInit = 0;
    }
    // WM_INITDIALOG arrives during this call, so initAnswer and focusOnInit must be set
    // beforehand. Gives null when the template is refused.
    HWND Make(int id, HWND parent = nullptr, LPARAM param = 0) {
        return CreateDialogIndirectParamW(nullptr, Template(id), parent, Procedure, param);
    }
};

RECT ClientRectIn(HWND dialog, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    // A null source window means screen coordinates. The RECT is passed as two points, its upper
    // left and lower right corners, hence the count of 2.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST_F(DialogTest, PlacesItselfAndItsControlsInDialogUnitsOfItsFont) {
    for (const char* profile : {"qvga", "vga"}) {
        SCOPED_TRACE(profile);
        StartDevice(profile);
        HWND dialog = Make(100);
        ASSERT_TRUE(dialog);
        // Four horizontal and eight vertical units make exactly one base unit each way, so mapping
        // this rectangle yields the font's base width and height without rounding.
        RECT unit{0, 0, 4, 8};
        ASSERT_TRUE(MapDialogRect(dialog, &unit));
        const LONG base = GetDialogBaseUnits();
        EXPECT_EQ(unit.right, LOWORD(static_cast<DWORD>(base))) << "Tahoma 8 pt either way";
        EXPECT_EQ(unit.bottom, HIWORD(static_cast<DWORD>(base)));
        const int bx = unit.right;
        const int by = unit.bottom;
        const int dpi = std::string(profile) == "vga" ? 192 : 96;
        // 13 pixels with 2 to spare at 96 dpi, 26 with 4 to spare at 192.
        EXPECT_NEAR(by, 13 * dpi / 96, 2 * dpi / 96) << "a Tahoma line at 8 pt";

        // Adding half the divisor rounds to the nearest pixel. With by = 13, y(10) is (130 + 4) /
        // 8 = 16, and y(90) is (1170 + 4) / 8 = 146.
        auto x = [&](int units) { return (units * bx + 2) / 4; };
        auto y = [&](int units) { return (units * by + 4) / 8; };
        RECT client;
        GetClientRect(dialog, &client);
        // The template's size is that of the client area, so a frame or caption has to come on top
        // of it.
        EXPECT_EQ(client.right, x(150));
        EXPECT_EQ(client.bottom, y(120));
        POINT origin{0, 0};
        ClientToScreen(dialog, &origin);
        EXPECT_EQ(origin.x, x(10));
        EXPECT_EQ(origin.y, y(10));
        const RECT apply = ClientRectIn(dialog, GetDlgItem(dialog, 17));
        EXPECT_EQ(apply.left, x(70));
        EXPECT_EQ(apply.top, y(90));
        // The far edges are converted as positions, 70 + 40 = 110 and 90 + 14 = 104, both relative
        // to the dialog's client area.
        EXPECT_EQ(apply.right, x(110));
        EXPECT_EQ(apply.bottom, y(104));
        EXPECT_TRUE(SendMessageW(dialog, WM_GETFONT, 0, 0));
    }
}

TEST_F(DialogTest, InitDialogCarriesTheParameterAndTheFocusRule) {
    struct Case {
        INT_PTR answer;
        int focusedByProcedure;
        int expectedFocus;
    };
    // Answering TRUE gives the focus to the first tab stop, control 10, even if the procedure had
    // moved it to 16. Only FALSE lets the procedure's own choice stand.
    for (const Case c : {Case{TRUE, 0, 10}, Case{FALSE, 16, 16}, Case{TRUE, 16, 10}}) {
        SCOPED_TRACE(c.expectedFocus);
        StartDevice();
        initAnswer = c.answer;
        focusOnInit = c.focusedByProcedure;
        HWND dialog = Make(100, nullptr, 0x5EED);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(seen.initParam, 0x5EED);
        // The default control is offered in wParam in all three cases, whatever the procedure then
        // does with the focus.
        EXPECT_EQ(seen.initFocus, reinterpret_cast<WPARAM>(GetDlgItem(dialog, 10)))
            << "the first tab stop";
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_EQ(GetActiveWindow(), dialog);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.expectedFocus);
    }
}

TEST_F(DialogTest, ProcedureAnswersThroughMsgResultOrDirectly) {
    HWND dialog = Make(100);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(SendMessageW(dialog, WM_USER + 1, 0, 0), 1234) << "DWL_MSGRESULT";
    // The procedure returns FALSE for this one, so the sender gets the default answer and not the
    // 1234 left by the message before.
    EXPECT_EQ(SendMessageW(dialog, WM_USER + 2, 0, 0), 0) << "unhandled";
    EXPECT_EQ(SendMessageW(dialog, WM_CTLCOLORSTATIC, 0, 0),
              reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH)))
        << "colour messages answer the procedure's value";
    EXPECT_NE(SendMessageW(dialog, WM_CTLCOLORDLG, 0, 0), 0) << "a default brush";
    EXPECT_EQ(GetWindowLongW(dialog, DWL_DLGPROC), reinterpret_cast<LONG_PTR>(&Procedure));
    SetWindowLongW(dialog, DWL_USER, 0x7777);
    EXPECT_EQ(GetWindowLongW(dialog, DWL_USER), 0x7777);
    WCHAR name[16];
    GetClassNameW(dialog, name, 16);
    EXPECT_EQ(std::u16string(name), u"Dialog");

    SendMessageW(dialog, WM_CLOSE, 0, 0);
    // Lets a command that was posted rather than sent reach the procedure before the check.
    ce::headless::RunUntilIdle();
    EXPECT_EQ(seen.commands, std::vector<int>{IDCANCEL}) << "closing is Cancel";
    // The procedure only records IDCANCEL and destroys nothing, so the window must survive.
    EXPECT_TRUE(IsWindow(dialog)) << "a modeless dialog decides itself";
}

TEST_F(DialogTest, ControlsById) {
    HWND dialog = Make(100);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(SetDlgItemTextW(dialog, 10, u"Streets and Alleys"));
    WCHAR text[64];
    EXPECT_EQ(GetDlgItemTextW(dialog, 10, text, 64), 18u);
    EXPECT_EQ(std::u16string(text), u"Streets and Alleys");
    // A buffer of 8 holds 7 characters and the terminator, so the text is cut after "Streets"; the
    // count leaves out the terminator.
    EXPECT_EQ(GetDlgItemTextW(dialog, 10, text, 8), 7u);
    EXPECT_EQ(std::u16string(text), u"Streets");
    EXPECT_EQ(GetDlgItemTextW(dialog, 99, text, 64), 0u);
    // The buffer still held "Streets", so this shows that a missing control empties it.
    EXPECT_EQ(text[0], 0);
    EXPECT_FALSE(SetDlgItemTextW(dialog, 99, u"x"));

    EXPECT_TRUE(CheckDlgButton(dialog, 11, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 11), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 12), BST_UNCHECKED);
    EXPECT_FALSE(CheckDlgButton(dialog, 99, BST_CHECKED));
    EXPECT_EQ(SendDlgItemMessageW(dialog, 16, WM_GETDLGCODE, 0, 0), 0x01);
    EXPECT_EQ(SendDlgItemMessageW(dialog, 99, WM_GETDLGCODE, 0, 0), 0);
}

TEST_F(DialogTest, NumbersInControls) {
    HWND dialog = Make(100);
    ASSERT_TRUE(dialog);
    struct Case {
        const char16_t* text;
        BOOL isSigned;
        BOOL translated;
        UINT value;
    };
    // Failure gives 0 and FALSE together, which sets it apart from a real zero. The pairs around
    // 4294967295 and 2147483647 test the last value that fits and the first that does not; -42 is
    // accepted only when a sign is allowed.
    const Case cases[] = {
        {u"42", FALSE, TRUE, 42},
        {u" 17 ", FALSE, TRUE, 17},
        {u"-42", TRUE, TRUE, static_cast<UINT>(-42)},
        {u"-42", FALSE, FALSE, 0},
        {u"4294967295", FALSE, TRUE, 4294967295u},
        {u"4294967296", FALSE, FALSE, 0},
        {u"2147483647", TRUE, TRUE, 2147483647u},
        {u"2147483648", TRUE, FALSE, 0},
        {u"-2147483648", TRUE, TRUE, 0x80000000u},
        {u"12a", FALSE, FALSE, 0},
        {u"", FALSE, FALSE, 0},
        {u"-", TRUE, FALSE, 0},
    };
    for (const Case& c : cases) {
        // Copying 16-bit characters one by one into a narrow string works because all these texts
        // are ASCII.
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        SetDlgItemTextW(dialog, 10, c.text);
        // Neither TRUE nor FALSE, so a call that forgets to write the flag is noticed.
        BOOL translated = 2;
        EXPECT_EQ(GetDlgItemInt(dialog, 10, &translated, c.isSigned), c.value);
        EXPECT_EQ(translated, c.translated);
    }
    WCHAR text[16];
    // Passed as 4294967289; the last argument decides that it is written as "-7". The 4000000000
    // below is above the signed maximum and must come out without a sign.
    ASSERT_TRUE(SetDlgItemInt(dialog, 10, static_cast<UINT>(-7), TRUE));
    GetDlgItemTextW(dialog, 10, text, 16);
    EXPECT_EQ(std::u16string(text), u"-7");
    ASSERT_TRUE(SetDlgItemInt(dialog, 10, 4000000000u, FALSE));
    GetDlgItemTextW(dialog, 10, text, 16);
    EXPECT_EQ(std::u16string(text), u"4000000000");
}

TEST_F(DialogTest, RefusesWhatItCannotBuild) {
    EXPECT_EQ(CreateDialogIndirectParamW(nullptr, nullptr, nullptr, Procedure, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    // Bytes that are no dialog resource of the program are never read.
    static const unsigned char loose[64] = {};
    EXPECT_EQ(CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(loose), nullptr,
                                         Procedure, 0),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);

    EXPECT_EQ(Make(105), nullptr) << "a control that cannot be made";
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
    // The failure comes from a control, so a dialog window made before it would have to be taken
    // down again; the search by class would find one.
    EXPECT_EQ(FindWindowW(u"Dialog", nullptr), nullptr) << "nothing is left behind";
    EXPECT_TRUE(seen.commands.empty());

    EXPECT_EQ(Make(103), nullptr) << "a child dialog needs a parent";
    // The modal call reports failure to open as -1, where the modeless one gives null.
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, nullptr, nullptr, Procedure, 0), -1);
    EXPECT_FALSE(EndDialog(nullptr, 1));
    RECT r{};
    EXPECT_FALSE(MapDialogRect(nullptr, &r));
}

}  // namespace
