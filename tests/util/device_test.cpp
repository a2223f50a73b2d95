// The utility layer over the device: string table texts, the instance, the active window.
#include "util/device.h"
#include "ce/windows.h"
#include "device/headless.h"
#include "resources/ids.h"
#include "util/string_table.h"

#include <gtest/gtest.h>

namespace {

// Each load must return the text's length in UTF-16 units as well as fill in the text itself.
TEST(StringTable, LoadsExactTextsOfTheProgramsTable) {
    struct Case {
        UINT id;
        std::u16string text;
    };
    const Case cases[] = {
        {resource_ids::IDS_EDITION_NAME, u"Fortalis"},
        {resource_ids::IDS_ABNORMAL_END_CAPTION, u"Warning"},
        {resource_ids::IDS_CORRUPTED_TEXT, u"The application is corrupted. Please, reinstall it."},
    };
    for (const Case& c : cases) {
        util::SharedStringW text;
        EXPECT_EQ(util::LoadFromStringTable(text, util::InstanceHandle(), c.id),
                  static_cast<int>(c.text.size()));
        EXPECT_EQ(text.View(), c.text) << c.id;
    }
    // The string starts with other text to show that a failed load empties it and does not leave
    // the old value behind.
    util::SharedStringW text(u"left over");
    EXPECT_EQ(util::LoadFromStringTable(text, util::InstanceHandle(), 65000), 0);
    EXPECT_TRUE(text.IsEmpty()) << "an id without a string";
}

// A window procedure that leaves every message to the default one; the class needs some procedure
// to be registered.
LRESULT CALLBACK Plain(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// The focus is put in a child window, yet the answer must be its top-level parent. Both ends are
// checked too: null before any window exists and null once the top window is gone.
TEST(ActiveTopLevelWindow, IsTheTopLevelWindowOfTheActiveOne) {
    ce::headless::Start("qvga");
    WNDCLASSW wc{};
    wc.lpfnWndProc = Plain;
    wc.lpszClassName = u"UtilPlain";
    ASSERT_TRUE(RegisterClassW(&wc));
    EXPECT_EQ(util::ActiveTopLevelWindow(), nullptr) << "nothing active yet";

    HWND top = CreateWindowExW(0, u"UtilPlain", u"Main", WS_VISIBLE, 0, 0, 240, 320, nullptr,
                               nullptr, util::InstanceHandle(), nullptr);
    HWND child = CreateWindowExW(0, u"UtilPlain", u"Field", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50,
                                 top, nullptr, util::InstanceHandle(), nullptr);
    ASSERT_NE(child, nullptr);
    SetActiveWindow(top);
    SetFocus(child);
    EXPECT_EQ(util::ActiveTopLevelWindow(), top);

    // Destroying the parent takes the child with it, so the focused window disappears as well.
    DestroyWindow(top);
    EXPECT_EQ(util::ActiveTopLevelWindow(), nullptr);
    ce::headless::Start("qvga");
}

}  // namespace
