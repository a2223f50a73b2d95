// MessageBoxW: each button set answered by keys and by the stylus, the caption, the owner's
// disabling, a box before any window exists, and how the box looks on both screen classes.
#include <gtest/gtest.h>

#include <filesystem>

#include "dialog/dialog_units.h"
#include "dialog/message_box_layout.h"
#include "probe.h"

namespace {

using namespace ce::testing;
namespace headless = ce::headless;
namespace dialog = ce::dialog;

// The layout the box of this type and text has on the current device.
dialog::MessageBoxLayout LayoutFor(UINT type, std::u16string_view text) {
    // Text is measured with these fonts, so they must live until the layout is done. The result is
    // used after both are deleted; this function owns them.
    HFONT font = dialog::CreateDialogFont(8, FW_NORMAL, {});
    HFONT bold = dialog::CreateDialogFont(8, FW_BOLD, {});
    RECT screen{0, 0, headless::Screen().width, headless::Screen().height};
    dialog::MessageBoxLayout layout = dialog::LayOutMessageBox(type, text, font, bold, screen);
    DeleteObject(font);
    DeleteObject(bold);
    return layout;
}

// Button rectangles are relative to the box, while the stylus works in screen coordinates. With
// the window's top at 100 and a button from 60 to 80, y is 100 + 70 = 170.
POINT ButtonCentre(const dialog::MessageBoxLayout& layout, int index) {
    const RECT& r = layout.buttons[static_cast<std::size_t>(index)].rect;
    return POINT{layout.window.left + (r.left + r.right) / 2,
                 layout.window.top + (r.top + r.bottom) / 2};
}

// Searches by window class alone, whatever the caption; null means that no box is up.
HWND TheBox() {
    return FindWindowW(u"MessageBox", nullptr);
}

class MessageBoxTest : public ::testing::Test {
  protected:
    void SetUp() override { StartDevice(); }
};

TEST_F(MessageBoxTest, KeysAnswerEachButtonSet) {
    struct Case {
        UINT type;
        std::vector<WORD> keys;
        int answer;
    };
    // Escape gives Cancel where there is one, No for a Yes/No box, and OK when that is the only
    // button. The arrows wrap: Left from Yes in the three-button box lands on Cancel.
    // MB_DEFBUTTON2 starts on the second button, so Enter alone answers No.
    const Case cases[] = {
        {MB_OK, {VK_RETURN}, IDOK},
        {MB_OK, {VK_ESCAPE}, IDOK},
        {MB_OKCANCEL, {VK_RETURN}, IDOK},
        {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
        {MB_OKCANCEL, {VK_RIGHT, VK_RETURN}, IDCANCEL},
        {MB_YESNO, {VK_RETURN}, IDYES},
        {MB_YESNO, {VK_ESCAPE}, IDNO},
        {MB_YESNO, {VK_TAB, VK_SPACE}, IDNO},
        {MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        {MB_YESNOCANCEL, {VK_LEFT, VK_RETURN}, IDCANCEL},
        {MB_YESNOCANCEL, {VK_DOWN, VK_RETURN}, IDNO},
        {MB_YESNOCANCEL, {VK_ESCAPE}, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", answer " << c.answer);
        StartDevice();
        const std::vector<WORD> keys = c.keys;
        // MessageBoxW blocks in its own loop, so the keys have to come from a step that runs while
        // the box is up. RunWithSteps hands back what the first function returned.
        const INT_PTR answer = RunWithSteps(
            [&] { return MessageBoxW(nullptr, u"Are you sure?", u"Confirmation", c.type); },
            {[keys] {
                for (WORD k : keys) {
                    headless::Key(k);
                }
            }});
        EXPECT_EQ(answer, c.answer);
        // The box must be gone once it has answered.
        EXPECT_EQ(TheBox(), nullptr);
    }
}

TEST_F(MessageBoxTest, TheStylusPressesAButtonWhenReleasedOnIt) {
    struct Case {
        UINT type;
        int button;
        int answer;
    };
    // The number in the middle is the button's index in the layout, counted from 0: 1 is No in a
    // Yes/No box and Cancel in an OK/Cancel one.
    for (const Case c : {Case{MB_OK, 0, IDOK}, Case{MB_YESNO, 0, IDYES}, Case{MB_YESNO, 1, IDNO},
                         Case{MB_OKCANCEL, 1, IDCANCEL}, Case{MB_YESNOCANCEL, 1, IDNO}}) {
        SCOPED_TRACE(c.answer);
        StartDevice();
        // Worked out after the device has started, as it measures that device's screen, and with
        // the same type and text as the box below. Otherwise the tap could land beside the button.
        const auto layout = LayoutFor(c.type, u"Text");
        const POINT at = ButtonCentre(layout, c.button);
        const INT_PTR answer =
            RunWithSteps([&] { return MessageBoxW(nullptr, u"Text", u"Caption", c.type); },
                         {[at] { headless::Tap(at.x, at.y); }});
        EXPECT_EQ(answer, c.answer);
    }

    // Sliding off a button before lifting the stylus presses nothing; a tap beside does neither.
    StartDevice();
    const auto layout = LayoutFor(MB_YESNO, u"Text");
    const POINT yes = ButtonCentre(layout, 0);
    const POINT no = ButtonCentre(layout, 1);
    bool stillUp = false;
    // The first step presses on Yes and lifts near the top of the box; the second taps close to
    // its left edge, above the buttons. Both must leave it open. The third notes that and taps No,
    // so an answer of IDNO also shows that the slide did not count as Yes.
    const INT_PTR answer = RunWithSteps(
        [&] { return MessageBoxW(nullptr, u"Text", u"Caption", MB_YESNO); },
        {[&] { headless::Drag(yes.x, yes.y, yes.x, layout.window.top + 2); },
         [&] { headless::Tap(layout.window.left + 2, (yes.y + layout.window.top) / 2); },
         [&] {
             stillUp = TheBox() != nullptr;
             headless::Tap(no.x, no.y);
         }});
    EXPECT_TRUE(stillUp);
    EXPECT_EQ(answer, IDNO);
}

TEST_F(MessageBoxTest, CaptionOwnerAndStyles) {
    HWND main = CreateWindowExW(0, u"Probe", u"Main", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                                nullptr, nullptr);
    // A child that covers most of the main window. Handing it to MessageBoxW as the owner tests
    // that the box goes up to the top-level window and disables that.
    HWND field = CreateWindowExW(0, u"Probe", u"", WS_CHILD | WS_VISIBLE, 0, 0, 240, 300, main,
                                 nullptr, nullptr, nullptr);
    WCHAR caption[32] = {};
    DWORD exStyle = 0;
    const INT_PTR answer = RunWithSteps(
        [&] { return MessageBoxW(field, u"Undo not available.", nullptr, MB_OK | MB_TOPMOST); },
        {[&] {
             HWND box = TheBox();
             ASSERT_TRUE(box);
             // Caption and style are copied out here because the box no longer exists when the run
             // is over.
             GetWindowTextW(box, caption, 32);
             exStyle = static_cast<DWORD>(GetWindowLongW(box, GWL_EXSTYLE));
             EXPECT_EQ(GetWindow(box, GW_OWNER), main);
             EXPECT_FALSE(IsWindowEnabled(main)) << "the owner's top-level window";
             EXPECT_EQ(GetActiveWindow(), box);
             // This must neither reach the owner nor close the box, which is still there to take
             // Enter in the next step.
             headless::Tap(10, 10);  // on the disabled owner: nothing
         },
         [] { headless::Key(VK_RETURN); }});
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(std::u16string(caption), u"Error") << "no caption";
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    // Once answered, the box must enable its owner again and make it the active window.
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(GetActiveWindow(), main);
}

// A question over a modal dialog, as a dialog's "Clear" command asks one.
int asked = 0;
// Opens the box from within a dialog procedure, so two modal loops are nested. `asked` gets its
// value only when the inner one ends.
INT_PTR CALLBACK Asking(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_APP) {
        asked = MessageBoxW(GetDlgItem(dialog, 21), u"Are you sure?", u"Confirmation", MB_YESNO);
        return TRUE;
    }
    // Ends the dialog's modal loop, which lets DialogBoxIndirectParamW return.
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
    }
    // TRUE for WM_INITDIALOG lets the dialog place the first focus itself; other messages go to
    // the default handling.
    return message == WM_INITDIALOG;
}

TEST_F(MessageBoxTest, OverAModalDialog) {
    HWND dialog = nullptr;
    RunWithSteps([] { return DialogBoxIndirectParamW(nullptr, Template(101), nullptr, Asking, 0); },
                 {[&] {
                      // Taken before the box opens, when the dialog is still the active window;
                      // the later steps compare against this handle.
                      dialog = GetActiveWindow();
                      // Moves the dialog's focus to control 21, so the last step can tell a
                      // restored focus from one set afresh.
                      headless::Key(VK_TAB);
                      // Posted, so that this step finishes before the box opens. SendMessageW
                      // would not return until the question was answered, and the answer comes
                      // from the next step.
                      PostMessageW(dialog, WM_APP, 0, 0);
                  },
                  [&] {
                      // The owner passed was the dialog's control 21, yet the box must belong to
                      // the dialog and disable it.
                      EXPECT_EQ(GetWindow(TheBox(), GW_OWNER), dialog);
                      EXPECT_EQ(GetActiveWindow(), TheBox());
                      EXPECT_FALSE(IsWindowEnabled(dialog));
                      headless::Key(VK_TAB);  // in the box this time: Yes to No
                      headless::Key(VK_RETURN);
                  },
                  [&] {
                      // Runs after the box has closed and control is back in the dialog's loop, so
                      // the answer is stored and the dialog must be usable again.
                      EXPECT_EQ(asked, IDNO);
                      EXPECT_TRUE(IsWindowEnabled(dialog));
                      EXPECT_EQ(GetActiveWindow(), dialog);
                      EXPECT_EQ(GetDlgCtrlID(GetFocus()), 21) << "the dialog's focus is back";
                  }});
}

// The main window asks its question while it is being created, before it is shown.
LRESULT CALLBACK AskingWhileCreated(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The box runs inside WM_CREATE, so CreateWindowExW does not return until the question is
    // answered. At that point the caller has no handle to the window yet, only this procedure has.
    if (message == WM_CREATE) {
        asked = MessageBoxW(window, u"Reset all your preferences?", u"Warning",
                            MB_YESNO | MB_ICONWARNING);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(MessageBoxTest, FromTheOwnersCreation) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = AskingWhileCreated;
    wc.lpszClassName = u"Asking";
    ASSERT_TRUE(RegisterClassW(&wc));
    HWND main = nullptr;
    RunWithSteps(
        [&] {
            // `main` is assigned only after Escape has closed the box, so the checks on it have to
            // wait until the run is over.
            main = CreateWindowExW(0, u"Asking", u"Main", WS_VISIBLE, 0, 0, 240, 294, nullptr,
                                   nullptr, nullptr, nullptr);
            // RunWithSteps expects a result from the function; this test reads `asked` and `main`
            // instead.
            return 0;
        },
        {[] { headless::Key(VK_ESCAPE); }});
    EXPECT_EQ(asked, IDNO);
    ASSERT_TRUE(IsWindow(main));
    // The box disabled a window that was still being made. Creation must then carry on as usual
    // and leave the window enabled, visible and active.
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(GetActiveWindow(), main);
}

TEST_F(MessageBoxTest, BeforeAnyWindowExists) {
    // Start-up errors come before the program has a window of its own.
    const INT_PTR answer = RunWithSteps(
        [] {
            // With no owner there is nothing to disable or to return to; the box has to open and
            // take keys by itself.
            return MessageBoxW(nullptr, u"Invalid application version for this device", u"Error",
                               MB_OK);
        },
        {[] { headless::Key(VK_RETURN); }});
    EXPECT_EQ(answer, IDOK);
}

// Far more text than the other boxes have, used on the smaller screen: the box must still stay on
// the screen with its button below the text.
const char16_t kLongText[] =
    u"No skins found. Please, reinstall the application or copy some skins to \\Program "
    u"Files\\Fortalis\\Skins. No skins found. Please, reinstall the application or copy some "
    u"skins to the folder. No skins found. Please, reinstall the application or copy some skins "
    u"to the folder. No skins found. Please, reinstall the application or copy some skins to the "
    u"folder. No skins found. Please, reinstall the application or copy some skins to the folder. "
    u"No skins found. Please, reinstall the application or copy some skins to the folder. No "
    u"skins found. Please, reinstall the application or copy some skins to the folder. No skins "
    u"found. Please, reinstall the application or copy some skins to the folder. The end.";

// The box on screen: a full-width white box with a blue title band, the icon, the text and the
// buttons inside it; saved as pictures to look at.
TEST_F(MessageBoxTest, LooksRightOnBothScreenClasses) {
    std::filesystem::create_directories(PICTURES_DIR);
    struct Case {
        const char* profile;
        UINT type;
        const char16_t* text;
        const char* file;
    };
    // Both screens show the same warning, so their pictures can be compared. The other rows vary
    // the icon and the number of buttons, and one has a line break in its text.
    const Case cases[] = {
        {"qvga", MB_YESNO | MB_ICONWARNING,
         u"The last program session was finished abnormally. Do you want to reset all your "
         u"preferences to defaults?",
         "message_box_qvga_warning.png"},
        {"vga", MB_YESNO | MB_ICONWARNING,
         u"The last program session was finished abnormally. Do you want to reset all your "
         u"preferences to defaults?",
         "message_box_vga_warning.png"},
        {"qvga", MB_OK | MB_ICONERROR, u"Window was empty.", "message_box_qvga_error.png"},
        {"vga", MB_YESNOCANCEL | MB_ICONQUESTION, u"Save the game in progress?",
         "message_box_vga_question.png"},
        {"qvga", MB_OKCANCEL | MB_ICONINFORMATION, u"No skins found.\nPlease reinstall.",
         "message_box_qvga_information.png"},
        {"qvga", MB_OK | MB_ICONERROR, kLongText, "message_box_qvga_long.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        StartDevice(c.profile);
        // Every position checked below comes from this layout, so it needs the same type and text
        // as the box that is shown.
        const auto layout = LayoutFor(c.type, c.text);
        const int width = headless::Screen().width;
        RunWithSteps(
            [&] { return MessageBoxW(nullptr, c.text, u"Warning", c.type); }, {[&] {
                EXPECT_TRUE(headless::SavePng(std::filesystem::path(PICTURES_DIR) / c.file));
                const RECT& w = layout.window;
                EXPECT_GE(w.top, 0) << "on the screen";
                EXPECT_LE(w.bottom, headless::Screen().height);
                EXPECT_EQ(w.left, 0);
                EXPECT_EQ(w.right, width) << "full width";
                // Halfway down the title band. The pixel is taken 4 from the right edge, away from
                // the caption's short text.
                const int bandY = w.top + (layout.title.top + layout.title.bottom) / 2;
                EXPECT_EQ(headless::Pixel(width - 4, bandY), 0x0050A8u) << "the blue title band";
                EXPECT_EQ(headless::Pixel(width - 4, w.top + layout.text.top + 1), 0xFFFFFFu)
                    << "a white body";
                // The box starts at the screen's left edge, so column 0 is its border.
                EXPECT_EQ(headless::Pixel(0, w.top + layout.text.top), 0u) << "a black border";
                const RECT& icon = layout.icon;
                const int iconSize = icon.right - icon.left;
                // A point 40 percent across and 88 percent down: for an icon of 32 pixels that is
                // 12 right and 28 down. Any colour but the body's white shows that something was
                // drawn there.
                EXPECT_NE(headless::Pixel(w.left + icon.left + iconSize * 4 / 10,
                                          w.top + icon.top + iconSize * 88 / 100),
                          0xFFFFFFu)
                    << "an icon";
                for (const auto& b : layout.buttons) {
                    EXPECT_GE(b.rect.top, layout.text.bottom) << "nothing overlaps";
                    // Buttons are relative to the box, so the limit is its height and not its
                    // bottom edge on the screen.
                    EXPECT_LE(b.rect.bottom, w.bottom - w.top);
                    EXPECT_GE(b.rect.left, 0);
                    EXPECT_LE(b.rect.right, width);
                }
                // Escape closes every button set used here, so one key ends each case; the answer
                // is not looked at.
                headless::Key(VK_ESCAPE);
            }});
    }
}

}  // namespace
