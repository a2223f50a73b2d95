// The frame, its title and layout, the message dialog, OK and Cancel of a content.
#include <gtest/gtest.h>

#include <array>

#include "dialogs/dialog_ids.h"
#include "dialogs/framed_dialog.h"
#include "dialogs/game_end_dialogs.h"
#include "dialogs/message_dialog.h"
#include "framework/display_metrics.h"
#include "harness.h"
#include "resources/ids.h"

namespace {

using namespace dialogs_test;
using dialogs::FramedDialog;
using dialogs::MessageDialog;

// The commands that may end the box of a lost game. One that is not in the list given to a
// MessageDialog leaves it open.
constexpr std::array<UINT, 3> kLossCommands{resource_ids::IDM_NEW_GAME, resource_ids::IDM_RESTART,
                                            resource_ids::IDM_UNDO};
constexpr std::array<UINT, 1> kWinCommands{resource_ids::IDM_NEW_GAME};

// The box of a won game, which ends on New Game.
MessageDialog WinDialog() {
    return MessageDialog(resource_ids::IDS_WIN_CAPTION, resource_ids::IDS_WIN_TEXT,
                         resource_ids::IDR_NEW_GAME_BAR, resource_ids::IDR_NEW_GAME_BAR,
                         kWinCommands);
}

// A content that may refuse to close and counts nothing but what it is asked.
class Refusing : public FramedDialog {
  public:
    // A title of 0 gives a frame without a title.
    Refusing(UINT title)
        : FramedDialog(resource_ids::IDD_MESSAGE, title, resource_ids::IDB_MENU_ICONS,
                       resource_ids::IDR_OK_CANCEL_BAR, resource_ids::IDR_OK_CANCEL_BAR) {}
    // The answer goes back through the reference: false keeps the dialog open. Tests change the
    // flags between steps, while the dialog is running.
    void OnFrameOK(bool& proceed) override { proceed = allowOk; }
    void OnFrameCancel(bool& proceed) override { proceed = allowCancel; }
    bool allowOk = true;
    bool allowCancel = true;
};

// A window that notes the menu-bar message a closed dialog posts to its parent.
struct Watcher {
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == dialogs::UM_SHOWMENUBAR) {
            ++received;
        }
        // Counting does not consume the message; the default handling still follows.
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // Static because a window procedure has no object to count in. The value therefore outlives a
    // test, and the test that uses it sets it to zero first.
    static inline int received = 0;
};

class FramedDialogTest : public ::testing::TestWithParam<const char*> {
  protected:
    // The parameter names the display profile. The device is started before the test body creates
    // a window, so sizes and positions belong to that profile.
    void SetUp() override { StartDevice(GetParam()); }
};

TEST_P(FramedDialogTest, MessageDialogShowsTitleRuleTextAndEndsOnListedCommand) {
    // Filled in while the dialog runs and captured by reference, so that the step can compare the
    // frame's owner with it.
    HWND main = nullptr;
    MessageDialog dialog(resource_ids::IDS_LOSS_CAPTION, resource_ids::IDS_LOSS_TEXT,
                         resource_ids::IDR_LOSS_BAR, resource_ids::IDR_LOSS_BAR, kLossCommands);
    HWND frame = nullptr;
    // The first function opens the dialog and blocks in RunModal; the steps act on it in the
    // meantime. What that function returns becomes the result here.
    const int result = RunWithSteps(
        [&] {
            main = CreateMainWindow();
            return dialog.RunModal(main);
        },
        {
            [&] {
                frame = ActiveFrame();
                EXPECT_NE(frame, main);
                EXPECT_EQ(GetWindow(frame, GW_OWNER), main);
                EXPECT_EQ(ItemText(frame, resource_ids::IDC_FRAME_TITLE), u"Sorry…");
                HWND content = ContentOf(frame);
                ASSERT_NE(content, nullptr);
                // Ten characters cover "You lose." and its line break, so the rest of the message
                // is free to change.
                EXPECT_EQ(ItemText(content, resource_ids::IDC_MESSAGE_TEXT).substr(0, 10),
                          u"You lose.\n");
                // The content starts just below the rule.
                EXPECT_EQ(ScreenRect(content).top - ScreenRect(frame).top, ScaleY(25));
                RECT title = ScreenRect(GetDlgItem(frame, resource_ids::IDC_FRAME_TITLE));
                const int ruleY = ScreenRect(frame).top + ScaleY(24);
                EXPECT_EQ(ce::headless::Pixel(ScreenRect(frame).left + 3, ruleY), 0x000000u);
                // The bottom of a rectangle lies one past its last row, so a bottom equal to ruleY
                // still leaves the title wholly above the rule.
                EXPECT_LT(title.bottom, ruleY + 1);
                SaveScreen(std::string("message_") + GetParam());
                Command(resource_ids::IDM_RESTART);
            },
        });
    // A listed command ends the dialog with 0 and is read from ChosenCommand. Closing with OK is
    // the reverse: the result is IDOK and the chosen command is 0.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(dialog.ChosenCommand(), UINT{resource_ids::IDM_RESTART});
    EXPECT_FALSE(IsWindow(frame));
}

TEST_P(FramedDialogTest, MessageDialogClosedWithOkChoosesNothing) {
    MessageDialog dialog = WinDialog();
    const int result =
        RunWithSteps([&] { return dialog.RunModal(CreateMainWindow()); }, {[] { Command(IDOK); }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.ChosenCommand(), 0u);
}

TEST_P(FramedDialogTest, UnlistedCommandLeavesTheDialogOpen) {
    MessageDialog dialog = WinDialog();
    // Restart is not among the commands of the won game, so the first step must have no effect.
    // The second step notes that, then ends the dialog with New Game, without which RunModal would
    // not return.
    bool stillOpen = false;
    RunWithSteps([&] { return dialog.RunModal(CreateMainWindow()); },
                 {[] { Command(resource_ids::IDM_RESTART); },
                  [&] {
                      stillOpen = ContentOf(ActiveFrame()) != nullptr;
                      Command(resource_ids::IDM_NEW_GAME);
                  }});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(dialog.ChosenCommand(), UINT{resource_ids::IDM_NEW_GAME});
}

TEST_P(FramedDialogTest, WithoutTitleTheContentStartsAtTheTop) {
    Refusing dialog(0);
    RunWithSteps(
        [&] { return dialog.RunModal(CreateMainWindow()); }, {[&] {
            HWND frame = ActiveFrame();
            // The title control still exists in the frame but is hidden, and the content moves up
            // over the space that the title and rule would take.
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(frame, resource_ids::IDC_FRAME_TITLE)));
            EXPECT_EQ(ScreenRect(ContentOf(frame)).top, ScreenRect(frame).top);
            Command(IDCANCEL);
        }});
}

TEST_P(FramedDialogTest, OkAndCancelAskTheContentFirst) {
    struct Case {
        UINT command;
        bool allow;
        int expected;  // -1: still open
    };
    for (const Case& c : {Case{IDOK, true, IDOK}, Case{IDOK, false, -1},
                          Case{IDCANCEL, true, IDCANCEL}, Case{IDCANCEL, false, -1}}) {
        Refusing dialog(resource_ids::IDS_BEST_TIMES_TITLE);
        // One value serves both flags, as each case sends only one of the two commands.
        dialog.allowOk = dialog.allowCancel = c.allow;
        bool open = false;
        const int result = RunWithSteps([&] { return dialog.RunModal(CreateMainWindow()); },
                                        {[&] { Command(c.command); },
                                         [&] {
                                             open = ContentOf(ActiveFrame()) != nullptr;
                                             // Reached with an open dialog only after a refusal.
                                             // Both flags are then lifted and Cancel sent, so that
                                             // the run can end.
                                             if (open) {
                                                 dialog.allowOk = dialog.allowCancel = true;
                                                 Command(IDCANCEL);
                                             }
                                         }});
        EXPECT_EQ(open, c.expected == -1) << c.command;
        // After a refusal the result comes from the Cancel that cleaned up, not from the command
        // under test, so it is not compared.
        if (c.expected != -1) {
            EXPECT_EQ(result, c.expected);
        }
    }
}

TEST_P(FramedDialogTest, ParentIsToldToShowItsMenuBar) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = Watcher::Procedure;
    wc.lpszClassName = u"Watcher";
    RegisterClassW(&wc);
    Watcher::received = 0;
    MessageDialog dialog = WinDialog();
    RunWithSteps(
        [&] {
            HWND main = CreateMainWindow();
            // Without WS_CHILD the main window becomes the owner of this one, which is then the
            // parent handed to the dialog.
            HWND parent = CreateWindowExW(0, u"Watcher", u"", WS_VISIBLE, 0, 0, 10, 10, main,
                                          nullptr, nullptr, nullptr);
            const int result = dialog.RunModal(parent);
            MSG message{};
            // The message is posted, not sent, so it may still be queued when RunModal returns.
            // Emptying the queue delivers it to the watcher before the count is checked.
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            }
            return result;
        },
        {[] { Command(resource_ids::IDM_NEW_GAME); }, [] {}});
    EXPECT_EQ(Watcher::received, 1);
}

// Runs each test above once for each profile.
INSTANTIATE_TEST_SUITE_P(Profiles, FramedDialogTest, Profiles());

}  // namespace

namespace {

using namespace dialogs_test;

class GameEndDialogsTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override { StartDevice(GetParam()); }
};

TEST_P(GameEndDialogsTest, EachMessageEndsOnItsOwnCommands) {
    struct Case {
        const char* name;
        // A plain function pointer, which a lambda without captures can also fill.
        UINT (*show)();
        const char16_t* title;
        const char16_t* textStart;
        UINT pressed;
        UINT chosen;
    };
    const Case cases[] = {
        {"loss undo", dialogs::ShowLoss, u"Sorry…", u"You lose.", resource_ids::IDM_UNDO,
         resource_ids::IDM_UNDO},
        {"loss restart", dialogs::ShowLoss, u"Sorry…", u"You lose.", resource_ids::IDM_RESTART,
         resource_ids::IDM_RESTART},
        {"loss closed", dialogs::ShowLoss, u"Sorry…", u"You lose.", IDOK, 0},
        {"time up restart", dialogs::ShowTimeUp, u"Sorry…", u"Your time is up.",
         resource_ids::IDM_RESTART, resource_ids::IDM_RESTART},
        {"time up undo is no choice", dialogs::ShowTimeUp, u"Sorry…", u"Your time is up.",
         resource_ids::IDM_UNDO, 0},
        {"win",
         [] {
             // ShowWin is called for its box alone, and the lambda supplies the UINT that the
             // table asks for. In this case the chosen column is compared with that constant,
             // while title and text come from the real dialog.
             dialogs::ShowWin();
             return 40005u;
         },
         u"Congratulations!", u"You win.", resource_ids::IDM_NEW_GAME, resource_ids::IDM_NEW_GAME},
    };
    for (const Case& c : cases) {
        std::u16string title, text;
        // None of the cases expects 99, so a run that never stored an answer shows up.
        UINT chosen = 99;
        RunWithSteps(
            [&] {
                // The show functions take no parent, so the window is registered beforehand. It is
                // cleared afterwards so that no handle from this case stays registered.
                dialogs::FramedDialog::SetMainWindow(CreateMainWindow());
                chosen = c.show();
                dialogs::FramedDialog::SetMainWindow(nullptr);
                return 0;
            },
            {[&] {
                 // Title and text are copied before the command is sent, because the controls are
                 // gone once the dialog closes.
                 title = ItemText(ActiveFrame(), resource_ids::IDC_FRAME_TITLE);
                 text = ItemText(ContentOf(ActiveFrame()), resource_ids::IDC_MESSAGE_TEXT);
                 Command(c.pressed);
             },
             [] {
                 // A command that is no choice leaves the dialog open: close it.
                 if (ContentOf(ActiveFrame())) {
                     // Needed for Undo after the time is up: the first step leaves that box open,
                     // and closing it with OK yields the expected 0.
                     Command(IDOK);
                 }
             }});
        EXPECT_EQ(title, c.title) << c.name;
        // Only as many characters as the expected start has are compared, nine for "You lose.", so
        // the remaining text does not matter.
        EXPECT_EQ(text.substr(0, std::u16string_view(c.textStart).size()), c.textStart) << c.name;
        EXPECT_EQ(chosen, c.chosen) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, GameEndDialogsTest, Profiles());

}  // namespace
