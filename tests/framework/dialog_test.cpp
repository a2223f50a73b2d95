// Dialog objects on the headless device: binding through the dialog procedure, the result
// rules, the commands of OK, Cancel and labels, modal owners, and the sizing of pages.
#include "framework/dialog.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ce/controls.h"
#include "device/headless.h"
#include "framework/wnd.h"
#include "program_run.h"

#include <gtest/gtest.h>

namespace {

// Exercises CeBaseDialog and CeDialog against a headless device that is started anew for each
// test. Recording overrides the handlers and stores what reaches them, so a test can check what
// the dialog procedure passed on and what it kept back. Messages are either given straight to
// DlgProc, sent to the window, or posted from a step of RunWithSteps while a modal loop is
// waiting. The last tests compare window sizes with a plain dialog and a crash message with the
// same box shown directly.
constexpr unsigned kPlain = 700;
// The edit field of the template; the control just before it in the z-order is used as its label.
constexpr int kEdit = 10;

using framework_test::RunWithSteps;

// Keeps what reached it.
class Recording : public CeBaseDialog {
  public:
    using CeBaseDialog::CeBaseDialog;
    std::vector<std::string> commands;
    HWND owner = nullptr;
    HWND first = nullptr;
    HWND final = nullptr;
    // Messages that OnInitDialog sends to its own window; the answers are collected in initAnswers
    // in the same order.
    std::vector<UINT> sendDuringInit;
    std::vector<LRESULT> initAnswers;
    // While this is null the colour handler reports the message as not handled.
    HBRUSH staticBrush = nullptr;

    BOOL OnInitDialog() override {
        // Read here because a modal dialog's window is gone by the time DoModal returns.
        owner = GetWindow(GW_OWNER);
        for (UINT message : sendDuringInit) {
            // Sent before the base class's OnInitDialog runs, so the dialog is still initialising
            // when they arrive.
            initAnswers.push_back(SendMessageW(message, 500, 0));
        }
        return CeBaseDialog::OnInitDialog();
    }
    // Commands as menus and softkeys send them (the edit field's notifications are left out).
    int OnCommand(WPARAM wParam, LPARAM, bool& handled) override {
        // The high word is the notification code, which is 0 for a menu or softkey command.
        if (HIWORD(wParam) == 0) {
            commands.push_back("command " + std::to_string(LOWORD(wParam)));
        }
        handled = true;
        // This differs from OnNotify's 44, so the value in DWL_MSGRESULT shows which handler
        // produced it.
        return 33;
    }
    LRESULT OnNotify(int id, NMHDR*, bool& handled) override {
        commands.push_back("notify " + std::to_string(id));
        handled = true;
        return 44;
    }
    HBRUSH OnCtlColorStatic(HDC, HWND, bool& handled) override {
        handled = staticBrush != nullptr;
        return staticBrush;
    }
    void OnFirstMessage(HWND window) override { first = window; }
    void OnFinalMessage(HWND window) override { final = window; }
};

class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override { ce::headless::Start("qvga"); }
};

TEST_F(DialogTest, ModalOwnerIsTheTopLevelWindowOfAChildParent) {
    CeWnd main;
    ASSERT_TRUE(main.Create(nullptr, nullptr, 0, 0, 240, 300, u"Main", WS_POPUP | WS_VISIBLE));
    CeWnd control;
    ASSERT_TRUE(control.Create(nullptr, main.Hwnd(), 10, 10, 50, 20, u"", WS_CHILD | WS_VISIBLE));
    // A child of a child: the search for the owner must climb more than one level.
    CeWnd inner;
    ASSERT_TRUE(inner.Create(nullptr, control.Hwnd(), 0, 0, 5, 5, u"", WS_CHILD | WS_VISIBLE));

    struct Case {
        HWND parent;
        HWND owner;
    };
    const Case cases[] = {
        {control.Hwnd(), main.Hwnd()},
        {inner.Hwnd(), main.Hwnd()},
        {main.Hwnd(), main.Hwnd()},
        {nullptr, main.Hwnd()},  // the active window's top-level window
    };
    // The row with no parent falls back on the active window, so main has to be active.
    SetActiveWindow(main.Hwnd());
    for (const Case& c : cases) {
        EXPECT_EQ(CeBaseDialog::ModalOwner(c.parent), c.owner);
        Recording dialog(kPlain);
        // DoModal does not return until the dialog ends, so the command that ends it comes from a
        // step that runs in the meantime.
        const INT_PTR result = RunWithSteps([&] { return dialog.DoModal(nullptr, c.parent); },
                                            {[&] { dialog.PostMessageW(WM_COMMAND, IDOK, 0); }});
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dialog.owner, c.owner);
        EXPECT_NE(dialog.first, nullptr);
        EXPECT_EQ(dialog.final, dialog.first) << "OnFinalMessage got the old handle";
        // The object has let go of its handle by now, which is why OnFinalMessage is given the
        // window as an argument.
        EXPECT_EQ(dialog.Hwnd(), nullptr);
    }
}

TEST_F(DialogTest, OkAndCancelEndAModalDialogOnly) {
    struct Case {
        WORD id;
        INT_PTR result;
    };
    const Case cases[] = {{IDOK, IDOK}, {IDCANCEL, IDCANCEL}};
    for (const Case& c : cases) {
        Recording dialog(kPlain);
        EXPECT_EQ(RunWithSteps([&] { return dialog.DoModal(); },
                               {[&] { dialog.PostMessageW(WM_COMMAND, c.id, 0); }}),
                  c.result);
        EXPECT_TRUE(dialog.commands.empty()) << "OK and Cancel are not passed on";
    }

    Recording modeless(kPlain);
    ASSERT_TRUE(modeless.Create());
    for (const Case& c : cases) {
        // SendMessageW returns after the command is handled, so the check below sees its full
        // effect.
        modeless.SendMessageW(WM_COMMAND, c.id, 0);
        EXPECT_TRUE(modeless.IsWindow()) << "a modeless dialog stays";
    }
    EXPECT_TRUE(modeless.commands.empty());
}

TEST_F(DialogTest, CommandsDuringInitialisationAreDropped) {
    Recording dialog(kPlain);
    dialog.sendDuringInit = {WM_COMMAND, WM_NOTIFY};
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(dialog.commands.empty());
    // Zeros, not 33 and 44: the handlers of Recording were not reached.
    EXPECT_EQ(dialog.initAnswers, (std::vector<LRESULT>{0, 0}));

    // Afterwards they arrive; a handled result goes to DWL_MSGRESULT and the procedure answers
    // TRUE.
    EXPECT_EQ(CeBaseDialog::DlgProc(dialog.Hwnd(), WM_COMMAND, 500, 0), TRUE);
    EXPECT_EQ(GetWindowLongW(dialog.Hwnd(), DWL_MSGRESULT), 33);
    // The lParam of 0 gives a null NMHDR, which Recording's handler never looks at; 7 is passed as
    // the control id.
    EXPECT_EQ(CeBaseDialog::DlgProc(dialog.Hwnd(), WM_NOTIFY, 7, 0), TRUE);
    EXPECT_EQ(GetWindowLongW(dialog.Hwnd(), DWL_MSGRESULT), 44);
    // One entry for each of the two calls above, so nothing held back during initialisation was
    // delivered late.
    EXPECT_EQ(dialog.commands, (std::vector<std::string>{"command 500", "notify 7"}));
}

TEST_F(DialogTest, ColourMessagesAnswerDirectly) {
    Recording dialog(kPlain);
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(CeBaseDialog::DlgProc(dialog.Hwnd(), WM_CTLCOLORSTATIC, 0, 0), FALSE)
        << "the default leaves it to the dialog manager";
    dialog.staticBrush = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // Cleared first, so the check for 0 below proves that the brush is returned by the procedure
    // itself and not stored as a message result.
    SetWindowLongW(dialog.Hwnd(), DWL_MSGRESULT, 0);
    EXPECT_EQ(CeBaseDialog::DlgProc(dialog.Hwnd(), WM_CTLCOLORSTATIC, 0, 0),
              reinterpret_cast<INT_PTR>(dialog.staticBrush));
    EXPECT_EQ(GetWindowLongW(dialog.Hwnd(), DWL_MSGRESULT), 0);
}

TEST_F(DialogTest, TheShellHandlesActivationAndFullScreenSettingChanges) {
    struct Case {
        DWORD flags;
        UINT message;
        INT_PTR handled;
    };
    // WM_ACTIVATE is handled whatever the flags. WM_SETTINGCHANGE needs the full-screen sizing
    // flag; another shell flag such as SHIDIF_DONEBUTTON is not enough.
    const Case cases[] = {
        {0, WM_ACTIVATE, TRUE},
        {SHIDIF_SIZEDLGFULLSCREEN, WM_ACTIVATE, TRUE},
        {0, WM_SETTINGCHANGE, FALSE},
        {SHIDIF_DONEBUTTON, WM_SETTINGCHANGE, FALSE},
        {SHIDIF_SIZEDLGFULLSCREEN, WM_SETTINGCHANGE, TRUE},
    };
    for (const Case& c : cases) {
        Recording dialog(kPlain);
        // Set before Create, so the flags are in place when the dialog initialises.
        dialog.SetSHInitFlags(c.flags);
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(CeBaseDialog::DlgProc(dialog.Hwnd(), c.message, 0, 0), c.handled)
            << c.message << " with flags " << c.flags;
    }
}

TEST_F(DialogTest, ALabelPassesTheFocusToTheNextControl) {
    Recording dialog(kPlain);
    ASSERT_TRUE(dialog.Create());
    dialog.ShowWindow(SW_SHOW);
    HWND label = ::GetWindow(dialog.GetDlgItem(kEdit), GW_HWNDPREV);
    ASSERT_NE(label, nullptr);
    ::SetFocus(dialog.GetDlgItem(11));
    // The focus was put on control 11, so reaching the edit field is a real change. The command
    // has id 0xFFFF, notification 0 and the label's handle in lParam.
    dialog.SendMessageW(WM_COMMAND, MAKEWPARAM(0xFFFF, 0), reinterpret_cast<LPARAM>(label));
    ce::headless::RunUntilIdle();
    EXPECT_EQ(GetFocus(), dialog.GetDlgItem(kEdit));
    // The notification code was 0, so Recording would have stored the command had it been passed
    // on.
    EXPECT_TRUE(dialog.commands.empty());
}

TEST_F(DialogTest, AMissingTemplateShowsNothing) {
    Recording dialog(999u);
    EXPECT_FALSE(dialog.Create());
    EXPECT_EQ(dialog.DoModal(), -1);
    // No window was made by either call, so OnFirstMessage did not run.
    EXPECT_EQ(dialog.first, nullptr);
}

TEST_F(DialogTest, PagesTakeTheVisibleDesktopKeepingTheirCorner) {
    for (const char* profile : {"qvga", "qvga-131", "vga"}) {
        SCOPED_TRACE(profile);
        // Replaces the device that SetUp started, so every profile begins with a new screen.
        ce::headless::Start(profile);
        // A base dialog from the same template, which shows the corner and client size the page
        // would have without its own sizing.
        Recording plain(kPlain);
        ASSERT_TRUE(plain.Create());
        RECT before{};
        plain.GetWindowRect(&before);
        RECT client{};
        plain.GetClientRect(&client);

        CeDialog page(kPlain);
        ASSERT_TRUE(page.Create());
        SIPINFO sip{};
        // The structure's size must be filled in before the call.
        sip.cbSize = sizeof sip;
        ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0));
        const CeRect desktop(sip.rcVisibleDesktop);
        ASSERT_GT(desktop.Width(), 0);
        // One less than the desktop in each direction: a desktop 240 wide would give 239.
        EXPECT_EQ(page.VirtualWidth(), desktop.Width() - 1);
        EXPECT_EQ(page.VirtualHeight(), desktop.Height() - 1);
        RECT window{};
        page.GetWindowRect(&window);
        EXPECT_EQ(CeRect(window), CeRect(before.left, before.top, before.left + desktop.Width() - 1,
                                         before.top + desktop.Height() - 1));
        // The client size is the template's and not that of the enlarged window.
        EXPECT_EQ(page.ClientWidth(), client.right) << "as the template made it";
        EXPECT_EQ(page.ClientHeight(), client.bottom);

        // With shell flags the shell sizes the page and nothing else does.
        CeDialog full(kPlain);
        full.SetSHInitFlags(SHIDIF_SIZEDLGFULLSCREEN);
        ASSERT_TRUE(full.Create());
        // Zero shows that the page's own sizing was skipped.
        EXPECT_EQ(full.VirtualWidth(), 0);
        EXPECT_EQ(full.VirtualHeight(), 0);
    }
}

// The screen's pixels.
std::vector<std::uint32_t> ScreenPixels() {
    const auto& screen = ce::headless::Screen();
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < screen.height; ++y) {
        // Copies width pixels from each row, so the result stays valid when the screen is drawn on
        // or the device is started again.
        pixels.insert(pixels.end(), screen.Row(y), screen.Row(y) + screen.width);
    }
    return pixels;
}

// Throws from the handler of a command.
class Crashing : public CeBaseDialog {
  public:
    using CeBaseDialog::CeBaseDialog;
    int OnCommand(WPARAM wParam, LPARAM, bool&) override {
        if (LOWORD(wParam) == 500) {
            throw std::runtime_error("broken");
        }
        return 0;
    }
};

TEST_F(DialogTest, AnExceptionInAHandlerNamesTheDialog) {
    // What the crash shows, then the box the message should make over the same dialog.
    ce::headless::SetLocalOffsetMinutes(-30);
    std::vector<std::uint32_t> shown;
    MSG last{};
    {
        // The inner scope destroys this dialog before the second picture is set up.
        Crashing dialog(kPlain);
        framework_test::RunWithSteps(
            [&] {
                EXPECT_TRUE(dialog.Create());
                dialog.ShowWindow(SW_SHOW);
                dialog.PostMessageW(WM_COMMAND, 500, 0);
                // The handler throws inside DispatchMessageW. The loop must still go on to a
                // WM_QUIT, where GetMessageW returns 0 and leaves that message in last.
                while (GetMessageW(&last, nullptr, 0, 0)) {
                    DispatchMessageW(&last);
                }
                return 0;
            },
            {[&] {
                EXPECT_EQ(framework_test::TheBox().caption, u"Software Error");
                // Taken while the box is still open; the Return key then closes it.
                shown = ScreenPixels();
                ce::headless::Key(VK_RETURN);
            }});
    }
    EXPECT_EQ(last.message, WM_QUIT);
    EXPECT_EQ(last.wParam, 0u);

    // A new device gives both pictures the same starting screen.
    ce::headless::Start("qvga");
    std::vector<std::uint32_t> expected;
    // Made from the same template as the crashing dialog, so what lies under the box matches too.
    Recording plain(kPlain);
    framework_test::RunWithSteps(
        [&] {
            EXPECT_TRUE(plain.Create());
            plain.ShowWindow(SW_SHOW);
            return MessageBoxW(nullptr,
                               u"Plain at 08:56:53 had an internal crash. Now closing program.",
                               u"Software Error", MB_ICONERROR);
        },
        {[&] {
            expected = ScreenPixels();
            ce::headless::Key(VK_RETURN);
        }});
    EXPECT_TRUE(shown == expected);
}

}  // namespace
