// The modal loop of DialogBoxIndirectParamW: nested dialogs, their owners disabled and given
// the activation back, EndDialog's results, and the ways a loop ends without EndDialog.
#include <gtest/gtest.h>

#include "probe.h"

namespace {

using namespace ce::testing;
namespace headless = ce::headless;

// Each dialog ends on Escape with the result its initialisation parameter names; WM_APP opens a
// nested dialog over it whose result is kept.
INT_PTR nestedResult = 0;
// The parameter each dialog is opened with is stored in its own window, so nested dialogs can
// share this one procedure without mixing up their results: an outer 55 and an inner 77 stay
// apart.
INT_PTR CALLBACK Ending(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongW(dialog, DWL_USER, lParam);
            // A negative parameter ends the dialog while it is still being initialised, with the
            // sign turned round: -9 gives the result 9.
            if (lParam < 0) {
                EndDialog(dialog, -lParam);
            }
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL) {
                // Escape and WM_CLOSE both arrive here as an IDCANCEL command. The answer is still
                // the stored parameter, so a dialog opened with 8 answers 8 and not IDCANCEL.
                EndDialog(dialog, GetWindowLongW(dialog, DWL_USER));
            }
            return TRUE;
        case WM_ACTIVATE:
            return TRUE;  // as a dialog that tells the shell does: the focus still comes back
        case WM_APP:
            // This call returns only when the nested dialog has ended. Until then the outer dialog
            // is still inside this message, and nestedResult keeps its old value.
            nestedResult = DialogBoxIndirectParamW(nullptr, Template(101), dialog, Ending, 77);
            return TRUE;
        default:
            return FALSE;
    }
}

HWND MainWindow() {
    return CreateWindowExW(0, u"Probe", u"Main", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                           nullptr, nullptr);
}

class ModalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartDevice();
        // The result is a file-level variable, so a value left by an earlier test would otherwise
        // survive into this one.
        nestedResult = 0;
    }
};

TEST_F(ModalTest, NestedTwiceOwnersDisabledAndGivenBack) {
    HWND main = nullptr;
    HWND outer = nullptr;
    HWND inner = nullptr;
    // The steps run across two nested modal loops. The first runs in the outer dialog's loop, the
    // second in the inner one's, and the third in the outer's again once the inner has ended with
    // 77. Escape in the third step then ends the outer dialog with 55.
    const INT_PTR result = RunWithSteps(
        [&] {
            // The main window is created inside the program, just before the dialog, and captured
            // by reference so that the steps can compare against it.
            main = MainWindow();
            return DialogBoxIndirectParamW(nullptr, Template(101), main, Ending, 55);
        },
        {
            [&] {
                outer = GetActiveWindow();
                EXPECT_NE(outer, main);
                EXPECT_EQ(GetWindow(outer, GW_OWNER), main);
                EXPECT_FALSE(IsWindowEnabled(main));
                EXPECT_EQ(GetDlgCtrlID(GetFocus()), 20) << "the first tab stop";
                // The message is posted so that this step returns first. Sending it would run the
                // whole nested loop inside the step.
                PostMessageW(outer, WM_APP, 0, 0);
            },
            [&] {
                inner = GetActiveWindow();
                EXPECT_NE(inner, outer);
                EXPECT_EQ(GetWindow(inner, GW_OWNER), outer);
                EXPECT_FALSE(IsWindowEnabled(outer));
                // The main window stays disabled although it does not own the inner dialog: its
                // own dialog is still open.
                EXPECT_FALSE(IsWindowEnabled(main));
                headless::Key(VK_ESCAPE);
            },
            [&] {
                // The inner DialogBoxIndirectParamW has returned inside the outer dialog's WM_APP
                // by now, so its result is already stored.
                EXPECT_EQ(nestedResult, 77);
                EXPECT_FALSE(IsWindow(inner));
                EXPECT_TRUE(IsWindowEnabled(outer));
                EXPECT_EQ(GetActiveWindow(), outer) << "the owner is active again";
                EXPECT_EQ(GetDlgCtrlID(GetFocus()), 20) << "with its focus";
                EXPECT_FALSE(IsWindowEnabled(main));
                headless::Key(VK_ESCAPE);
            },
            [&] {
                EXPECT_FALSE(IsWindow(outer));
                EXPECT_TRUE(IsWindowEnabled(main));
                EXPECT_EQ(GetActiveWindow(), main);
            },
        });
    EXPECT_EQ(result, 55);
}

TEST_F(ModalTest, EndDialogDuringInitialisation) {
    HWND main = MainWindow();
    // The dialog is run without RunWithSteps, because no input is needed to end it: Ending turns
    // -9 into EndDialog with 9 during WM_INITDIALOG.
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, Template(101), main, Ending, -9), 9)
        << "no loop runs";
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(GetActiveWindow(), main);
    // The ended dialog is destroyed and not merely hidden, so no window of its class can be found.
    EXPECT_EQ(FindWindowW(u"Dialog", nullptr), nullptr);

    // With a modeless dialog no modal call is waiting to take the 3 and destroy the window. The
    // handle therefore stays valid, and only the showing is left out.
    HWND modeless = CreateDialogIndirectParamW(nullptr, Template(100), main, Ending, -3);
    ASSERT_TRUE(modeless);
    EXPECT_FALSE(IsWindowVisible(modeless)) << "an ended dialog is not shown";
}

TEST_F(ModalTest, OwnerIsTheTopLevelWindowOfAChildParent) {
    HWND main = MainWindow();
    HWND child = CreateWindowExW(0, u"Probe", u"", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, main,
                                 nullptr, nullptr, nullptr);
    HWND dialog = nullptr;
    const INT_PTR result = RunWithSteps(
        [&] { return DialogBoxIndirectParamW(nullptr, Template(101), child, Ending, 4); }, {[&] {
            dialog = GetActiveWindow();
            // The dialog was given the child as its parent, but the top-level window above it
            // becomes the owner, and that is the window disabled while the dialog runs.
            EXPECT_EQ(GetWindow(dialog, GW_OWNER), main);
            EXPECT_FALSE(IsWindowEnabled(main));
            headless::Key(VK_ESCAPE);
        }});
    EXPECT_EQ(result, 4);
    EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(ModalTest, LoopsEndingWithoutEndDialog) {
    // The program quits: the loop ends, answers Cancel and leaves the quit for the outer loop.
    bool quitLeft = false;
    const INT_PTR quit = RunWithSteps(
        [&] {
            const INT_PTR r =
                DialogBoxIndirectParamW(nullptr, Template(101), MainWindow(), Ending, 5);
            MSG m;
            // The check has to come after the dialog has returned and before the body does.
            // PM_NOREMOVE leaves the message queued, and the exit code 3 shows it is the quit
            // posted by the step.
            quitLeft = PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) && m.wParam == 3;
            return r;
        },
        {[] { PostQuitMessage(3); }});
    // The dialog was opened with 5, so IDCANCEL shows that the answer came from the loop and not
    // from Ending.
    EXPECT_EQ(quit, IDCANCEL);
    EXPECT_TRUE(quitLeft);

    // The owner is destroyed, and its dialog with it.
    StartDevice();
    HWND main = nullptr;
    const INT_PTR gone = RunWithSteps(
        [&] {
            main = MainWindow();
            return DialogBoxIndirectParamW(nullptr, Template(101), main, Ending, 6);
        },
        {[&] { DestroyWindow(main); }});
    // Here too the parameter, 6, is not the answer, since Ending never got to call EndDialog.
    EXPECT_EQ(gone, IDCANCEL);
    EXPECT_EQ(FindWindowW(u"Dialog", nullptr), nullptr);

    // Closing the dialog is Cancel.
    StartDevice();
    const INT_PTR closed = RunWithSteps(
        [&] { return DialogBoxIndirectParamW(nullptr, Template(101), MainWindow(), Ending, 8); },
        {[] { PostMessageW(GetActiveWindow(), WM_CLOSE, 0, 0); }});
    // WM_CLOSE reaches Ending as the Cancel command, so the result is the stored 8, unlike the two
    // endings above.
    EXPECT_EQ(closed, 8);
}

}  // namespace
