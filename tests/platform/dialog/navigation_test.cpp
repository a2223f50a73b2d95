// Keyboard navigation in a modal dialog: Tab and the arrows between tab stops and groups,
// what WM_GETDLGCODE keeps for the control, Enter, Escape, F1, WM_NEXTDLGCTL, and child dialogs
// that are control parents.
#include <gtest/gtest.h>

#include <utility>

#include "probe.h"

namespace {

using namespace ce::testing;
namespace headless = ce::headless;

// A dialog procedure cannot capture a test's locals, so what it sees is collected in file-level
// lists. Every run that checks them has to start with them empty.
std::vector<int> commands;
std::vector<UINT> others;
// The template of a child dialog for the next dialog to create inside itself, or 0 for none. It is
// used up by the first WM_INITDIALOG that reads it.
int contentTemplate = 0;

INT_PTR CALLBACK Recording(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            // The value is set to 0 before the child is created, because the child uses this same
            // procedure and gets its own WM_INITDIALOG during the call. Otherwise it would create
            // a child in itself, and so on without end.
            if (const int content = std::exchange(contentTemplate, 0)) {
                CreateDialogIndirectParamW(nullptr, Template(content), dialog, Recording, 0);
            }
            return TRUE;
        case WM_COMMAND:
            commands.push_back(LOWORD(wParam));
            // A child dialog only records Cancel. EndDialog is for the modal dialog around it,
            // which is the one without WS_CHILD.
            if (LOWORD(wParam) == IDCANCEL && !(GetWindowLongW(dialog, GWL_STYLE) & WS_CHILD)) {
                EndDialog(dialog, IDCANCEL);
            }
            return TRUE;
        case WM_HELP:
            others.push_back(message);
            return TRUE;
        default:
            return FALSE;
    }
}

// One key press and its expected outcome. Shift is held down only for this press and released
// before the next.
struct Press {
    WORD key;
    bool shift;
    int focus;  // the control with the focus afterwards
};

// Runs dialog `id` modally and presses the keys in turn, checking the focus after each.
void Navigate(int id, const std::vector<Press>& presses) {
    std::vector<std::function<void()>> steps;
    // There is one step more than there are presses. Step i first checks the focus left by press i
    // - 1 and then injects press i, so the loop handles each key between two steps; six presses
    // make seven steps, the last of which only checks.
    for (std::size_t i = 0; i <= presses.size(); ++i) {
        // The index is copied because the loop goes on changing it. The presses can be referred
        // to, since all steps have run before Navigate returns.
        steps.push_back([i, &presses] {
            if (i > 0) {
                EXPECT_EQ(GetDlgCtrlID(GetFocus()), presses[i - 1].focus)
                    << "after press " << i - 1;
            }
            if (i < presses.size()) {
                if (presses[i].shift) {
                    headless::KeyDown(VK_SHIFT);
                }
                headless::Key(presses[i].key);
                if (presses[i].shift) {
                    headless::KeyUp(VK_SHIFT);
                }
            }
        });
    }
    // No step ends the dialog. When the steps run out, the device closes the program, and
    // Recording answers the resulting Cancel with EndDialog.
    RunWithSteps(
        [id] { return DialogBoxIndirectParamW(nullptr, Template(id), nullptr, Recording, 0); },
        std::move(steps));
}

class NavigationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartDevice();
        commands.clear();
        others.clear();
        contentTemplate = 0;
    }
};

TEST_F(NavigationTest, TabVisitsUsableTabStopsInOrder) {
    // Focus starts on 10, and the usable stops are 10, 11, 16 and 17. Four Tabs go once round the
    // ring, and the two with Shift go backwards across its end, from 10 to 17 and then 16.
    Navigate(100, {
                      {VK_TAB, false, 11},
                      {VK_TAB, false, 16},  // past the group and the hidden and disabled stops
                      {VK_TAB, false, 17},
                      {VK_TAB, false, 10},  // round again
                      {VK_TAB, true, 17},
                      {VK_TAB, true, 16},
                  });
}

TEST_F(NavigationTest, ArrowsWalkGroupsAndStopsWhereAControlWantsThem) {
    // Controls 11 to 13 are one group, in which only 11 was reached by Tab in the test above; the
    // arrows reach 12 and 13 too. Control 16 asks for the arrows itself, so Down leaves the focus
    // there and only Tab gets past it.
    Navigate(100, {
                      {VK_DOWN, false, 11},
                      {VK_DOWN, false, 12},  // the group's members
                      {VK_RIGHT, false, 13},
                      {VK_DOWN, false, 16},  // on to the next tab stop
                      {VK_DOWN, false, 16},  // the list keeps its arrows
                      {VK_TAB, false, 17},
                      {VK_UP, false, 16},
                  });
}

TEST_F(NavigationTest, TabbingIntoAnEditSelectsItsText) {
    HWND dialog = nullptr;
    int before = 0;
    RunWithSteps(
        [] { return DialogBoxIndirectParamW(nullptr, Template(100), nullptr, Recording, 0); },
        {[&] {
             dialog = GetActiveWindow();
             // The edit has the focus from the start and may have been selected already, so the
             // test compares with this count and not with zero.
             before = SelectAllCount(GetDlgItem(dialog, 10));
             // Four Tabs backwards go through 17, 16 and 11 and return to 10, so the edit is
             // entered by Tab exactly once.
             headless::KeyDown(VK_SHIFT);
             headless::Key(VK_TAB);
             headless::Key(VK_TAB);
             headless::Key(VK_TAB);
             headless::Key(VK_TAB);
             headless::KeyUp(VK_SHIFT);
         },
         [&] {
             EXPECT_EQ(GetDlgCtrlID(GetFocus()), 10);
             EXPECT_EQ(SelectAllCount(GetDlgItem(dialog, 10)), before + 1);
         }});
}

TEST_F(NavigationTest, EnterEscapeAndHelpKeys) {
    struct Case {
        int dialog;
        std::vector<WORD> keys;
        std::vector<int> commands;
    };
    const Case cases[] = {
        {100, {VK_RETURN}, {IDOK}},                        // no default button: IDOK
        {100, {VK_TAB, VK_TAB, VK_TAB, VK_RETURN}, {17}},  // a focused push button
        // Focus that has passed over a push button leaves no default behind.
        {107, {VK_TAB, VK_RETURN}, {IDOK}},
        {104, {VK_RETURN}, {41}},                          // the default push button
        {104, {VK_ESCAPE}, {IDCANCEL}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        // Each case needs its own device and an empty list, as the previous run closed its program
        // and left its commands behind.
        StartDevice();
        commands.clear();
        const std::vector<WORD> keys = c.keys;
        RunWithSteps(
            [&] {
                return DialogBoxIndirectParamW(nullptr, Template(c.dialog), nullptr, Recording, 0);
            },
            {[keys] {
                for (WORD k : keys) {
                    headless::Key(k);
                }
            }});
        // The device closes the program after the steps: that is Cancel, always last.
        ASSERT_FALSE(commands.empty());
        // Recording does not end the dialog on IDOK, so a run with Enter records IDOK and then the
        // closing IDCANCEL, which is dropped. In the Escape case the key itself ended the dialog,
        // and its IDCANCEL is the one expected and must stay.
        if (c.commands.back() != IDCANCEL) {
            commands.pop_back();
        }
        EXPECT_EQ(commands, c.commands);
    }

    StartDevice();
    others.clear();
    RunWithSteps(
        [] { return DialogBoxIndirectParamW(nullptr, Template(101), nullptr, Recording, 0); },
        {[] { headless::Key(VK_F1); }});
    EXPECT_EQ(others, std::vector<UINT>{WM_HELP});
}

TEST_F(NavigationTest, NextDialogControlMessage) {
    HWND dialog = nullptr;
    RunWithSteps(
        [] { return DialogBoxIndirectParamW(nullptr, Template(100), nullptr, Recording, 0); },
        {[&] {
             dialog = GetActiveWindow();
             // With TRUE as the last parameter, the first is the window to focus. With FALSE it is
             // a direction: 0 moves to the next tab stop and any other value to the previous one,
             // so the focus goes 16, 17 and back to 16.
             PostMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, 16)),
                          TRUE);
         },
         [&] {
             EXPECT_EQ(GetDlgCtrlID(GetFocus()), 16);
             PostMessageW(dialog, WM_NEXTDLGCTL, 0, FALSE);
         },
         [&] {
             EXPECT_EQ(GetDlgCtrlID(GetFocus()), 17);
             PostMessageW(dialog, WM_NEXTDLGCTL, 1, FALSE);
         },
         [&] { EXPECT_EQ(GetDlgCtrlID(GetFocus()), 16); }});
}

TEST_F(NavigationTest, ChildDialogsTakePartInTheirParentsNavigation) {
    // This has to be set before the dialog is created, and again before each later run, because
    // WM_INITDIALOG resets it.
    contentTemplate = 103;
    // Focus starts on 30 inside the child dialog. Tab goes to 31 and round to 30 again, and Down
    // moves from 30 to 31.
    Navigate(102, {
                      {VK_TAB, false, 31},
                      {VK_TAB, false, 30},
                      {VK_DOWN, false, 31},
                  });

    // Enter in the content is the frame's OK.
    StartDevice();
    commands.clear();
    contentTemplate = 103;
    HWND frame = nullptr;
    RunWithSteps(
        [] { return DialogBoxIndirectParamW(nullptr, Template(102), nullptr, Recording, 0); },
        {[&] {
            frame = GetActiveWindow();
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), 30) << "the frame's first tab stop is inside";
            headless::Key(VK_RETURN);
        }});
    ASSERT_GE(commands.size(), 1u);
    // Only the first command matters here; the Cancel from the closing program follows it.
    EXPECT_EQ(commands.front(), IDOK);
}

}  // namespace
