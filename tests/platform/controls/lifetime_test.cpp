// A parent may destroy a control while handling the control's own notification: the control
// finishes what it was doing without touching freed memory.
#include <gtest/gtest.h>

#include "host.h"

namespace {

using ce::testing::Host;
namespace headless = ce::headless;

TEST(Lifetime, ParentDestroysTheControlInItsNotification) {
    // One way of making a control notify its parent: via is the message that should carry the
    // notification, and act is the input that triggers it. The lambdas capture nothing, which lets
    // them convert to a plain function pointer.
    struct Case {
        const char* name;
        LPCWSTR className;
        DWORD style;
        UINT via;
        void (*act)(HWND control);
    };
    const Case cases[] = {
        {"button tap", WC_BUTTONW, BS_PUSHBUTTON, WM_COMMAND, [](HWND) { headless::Tap(30, 30); }},
        {"check box key", WC_BUTTONW, BS_AUTOCHECKBOX, WM_COMMAND,
         [](HWND c) {
             SetFocus(c);
             headless::Key(VK_SPACE);
         }},
        {"edit typing", WC_EDITW, WS_BORDER | ES_AUTOHSCROLL, WM_COMMAND,
         [](HWND c) {
             SetFocus(c);
             headless::Type(u"ab");
         }},
        {"list box tap", WC_LISTBOXW, LBS_NOTIFY, WM_COMMAND,
         [](HWND c) {
             // destroyOn is already set here, so this relies on LB_ADDSTRING sending the parent no
             // notification.
             SendMessageW(c, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"One"));
             headless::Tap(30, 25);
         }},
        {"combo box key", WC_COMBOBOXW, CBS_DROPDOWNLIST, WM_COMMAND,
         [](HWND c) {
             SendMessageW(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"One"));
             SetFocus(c);
             headless::Key(VK_DOWN);
         }},
        {"list view tap", WC_LISTVIEWW, LVS_REPORT | LVS_NOCOLUMNHEADER, WM_NOTIFY,
         [](HWND c) {
             LVITEMW item{};
             // An item with an empty mask makes a blank row, which is enough for the tap to
             // select.
             SendMessageW(c, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
             headless::Tap(30, 25);
         }},
    };
    for (const Case& c : cases) {
        Host host;
        HWND control = host.Add(c.className, u"", c.style, 20, 20, 150, 60, 3);
        headless::RunUntilIdle();
        // Set only once the control exists and is idle, so nothing it sends while being created
        // can destroy it early.
        host.destroyOn = c.via;
        c.act(control);
        headless::RunUntilIdle();
        // A window that is gone proves that the notification arrived and that the parent acted on
        // it.
        EXPECT_FALSE(IsWindow(control)) << c.name;
    }
}

}  // namespace
