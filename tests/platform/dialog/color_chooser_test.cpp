// The colour chooser: picking by stylus and keys, cancelling, the starting colour, the modal
// loop over a disabled owner.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ce/windows.h"
#include "device/device.h"
#include "device/headless.h"
#include "dialog/color_layout.h"

namespace {

namespace headless = ce::headless;
using ce::chooser::BasicColours;

// One showing of the chooser from a program with a main window as its owner.
struct Showing {
    // The request handed to ChooseColorW. ShowChooser's caller fills the size, flags and starting
    // colour, the program adds the owner and the custom colours, and the picked colour comes back
    // in rgbResult.
    CHOOSECOLORW choice{};
    std::array<COLORREF, 16> custom{};
    // Starts as neither TRUE nor FALSE, so a chooser call that did not return cannot pass for an
    // answer.
    BOOL answer = -1;
    HWND owner = nullptr;
    bool ownerEnabledAfter = false;
};
// The program's entry point has a fixed signature with no room for a context argument, so the
// current Showing reaches it through this pointer. It is set only while ShowChooser runs.
Showing* showing = nullptr;

// Plays the part of an application: it makes a visible owner window, opens the chooser over it and
// stores what the test will check. It reads `showing`, so it must be started through ShowChooser.
int WINAPI ChooserProgram(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = u"ChooserOwner";
    RegisterClassW(&wc);
    // Stored before the chooser opens, because the user actions run during ChooseColorW and look
    // at this handle.
    showing->owner = CreateWindowExW(0, u"ChooserOwner", u"Owner", WS_VISIBLE, 0, 0, CW_USEDEFAULT,
                                     CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    showing->choice.hwndOwner = showing->owner;
    showing->choice.lpCustColors = showing->custom.data();
    // Blocks in the chooser's own message loop until the user answers or the program is closed.
    // The test's actions are carried out during this call.
    showing->answer = ChooseColorW(&showing->choice);
    // Closing the program takes the owner away while the chooser is up.
    showing->ownerEnabledAfter =
        !IsWindow(showing->owner) || IsWindowEnabled(showing->owner) != FALSE;
    // When the program was closed the owner may be gone already; the call then merely fails.
    DestroyWindow(showing->owner);
    return 0;
}

// Where the chooser's parts are on the screen: it covers the work area.
RECT WorkArea() {
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// Computes the layout with the same function the chooser code offers, from the current work area
// and dpi. LayOutChooser gets only a width and a height, so its result starts at 0,0 and is moved
// by the work area's corner to give screen coordinates for taps and pixel checks.
ce::chooser::ChooserLayout ScreenLayout() {
    const RECT area = WorkArea();
    auto l = ce::chooser::LayOutChooser(area.right - area.left, area.bottom - area.top,
                                        ce::device::CurrentProfile().dpi);
    // The list holds pointers because a braced list of the RECTs themselves would hold copies, and
    // moving those would leave the layout unchanged.
    for (RECT* r :
         {&l.title, &l.basicLabel, &l.customLabel, &l.previewLabel, &l.preview, &l.ok, &l.cancel}) {
        OffsetRect(r, area.left, area.top);
    }
    for (RECT& r : l.cells) {
        OffsetRect(&r, area.left, area.top);
    }
    // The rule is kept as a height only, so it needs just the vertical shift.
    l.ruleY += area.top;
    return l;
}

// Halves round down for coordinates on the screen: edges 10 and 21 give 15, which is still inside
// the rectangle.
POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

void TapAt(const RECT& r) {
    const POINT p = Centre(r);
    headless::Tap(p.x, p.y);
}
// Cells are numbered from 0, row by row, with the custom colours after the 48 basic ones. The
// layout is worked out anew for each tap, so it follows the device that is running at that moment.
void TapCell(int cell) {
    TapAt(ScreenLayout().cells[static_cast<std::size_t>(cell)]);
}

// Runs the chooser, one user action per idle moment; after them the program is closed.
void ShowChooser(Showing& s, std::vector<std::function<void()>> actions) {
    // `s` must outlive the run, since the program writes its results through this pointer.
    // Clearing it afterwards keeps it from pointing at a Showing that has gone out of scope.
    showing = &s;
    headless::RunProgram(ChooserProgram, std::move(actions));
    showing = nullptr;
}

class ColorChooserTest : public ::testing::Test {
  protected:
    void SetUp() override { headless::Start("qvga"); }
    // LayoutFitsEveryScreen switches profiles and ends on another one, so each test hands the
    // device back as qvga.
    void TearDown() override { headless::Start("qvga"); }
};

TEST_F(ColorChooserTest, AnswersByStylusAndKeys) {
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF blue = RGB(0, 0, 255);
    const COLORREF custom3 = RGB(10, 20, 30);
    const COLORREF odd = RGB(1, 2, 3);
    // Both helpers return an action to be run later. The inner lambda copies its argument, because
    // the outer call has long returned when the action runs.
    auto key = [](WORD vk) { return [vk] { headless::Key(vk); }; };
    auto tapCell = [](int cell) { return [cell] { TapCell(cell); }; };
    auto tapOk = [] { TapAt(ScreenLayout().ok); };
    auto tapCancel = [] { TapAt(ScreenLayout().cancel); };
    struct Case {
        const char* what;
        DWORD flags;
        COLORREF initial;
        std::vector<std::function<void()>> actions;
        BOOL answer;
        // Compared only when the answer is TRUE; after a cancel the test expects `initial`
        // instead.
        COLORREF result;
    };
    // Rows hold eight cells. From cell 0, Right, Right and Down go 0, 1, 2, 10. Seven Downs reach
    // cell 56 in the last custom row, the eighth moves to the buttons, and Right goes from OK to
    // Cancel. From the cells, one Tab reaches OK and a second reaches Cancel. In the last case the
    // actions run out while the chooser is still up, so the program is closed over it.
    const std::vector<Case> cases = {
        {"tap a basic colour, then OK", 0, 0, {tapCell(8), tapOk}, TRUE, red},
        {"tap a custom colour, then OK", 0, 0, {tapCell(48 + 3), tapOk}, TRUE, custom3},
        {"a second tap changes the choice", 0, 0, {tapCell(8), tapCell(28), tapOk}, TRUE, blue},
        {"arrows from the starting colour, then Enter",
         CC_RGBINIT | CC_PREVENTFULLOPEN | CC_ANYCOLOR,
         BasicColours()[0],
         {key(VK_RIGHT), key(VK_RIGHT), key(VK_DOWN), key(VK_RETURN)},
         TRUE,
         BasicColours()[10]},
        {"arrows stop at the edges",
         CC_RGBINIT,
         BasicColours()[0],
         {key(VK_UP), key(VK_LEFT), key(VK_RETURN)},
         TRUE,
         BasicColours()[0]},
        {"OK keeps the starting colour",
         CC_RGBINIT | CC_FULLOPEN | CC_SOLIDCOLOR,
         blue,
         {tapOk},
         TRUE,
         blue},
        {"a colour outside the palette stays until another is picked",
         CC_RGBINIT,
         odd,
         {key(VK_RETURN)},
         TRUE,
         odd},
        {"without CC_RGBINIT the start is black", 0, blue, {key(VK_RETURN)}, TRUE, RGB(0, 0, 0)},
        {"Tab to Cancel and Enter",
         CC_RGBINIT,
         blue,
         {tapCell(8), key(VK_TAB), key(VK_TAB), key(VK_RETURN)},
         FALSE,
         blue},
        {"Cancel by tap", CC_RGBINIT, blue, {tapCell(8), tapCancel}, FALSE, blue},
        {"down from the last row reaches the buttons; Space presses Cancel",
         CC_RGBINIT,
         BasicColours()[0],
         {key(VK_DOWN), key(VK_DOWN), key(VK_DOWN), key(VK_DOWN), key(VK_DOWN), key(VK_DOWN),
          key(VK_DOWN), key(VK_DOWN), key(VK_RIGHT), key(VK_SPACE)},
         FALSE,
         BasicColours()[0]},
        {"IDOK from outside, as the taskbar's ok sends it",
         0,
         0,
         {tapCell(8), [] { PostMessageW(GetActiveWindow(), WM_COMMAND, IDOK, 0); }},
         TRUE,
         red},
        {"Escape cancels", CC_RGBINIT, blue, {tapCell(8), key(VK_ESCAPE)}, FALSE, blue},
        {"a tap that slides off OK does nothing",
         CC_RGBINIT,
         blue,
         {[] {
              // The stylus goes down on OK and is lifted 100 pixels higher. Had that pressed OK,
              // the answer would be TRUE; the chooser has to be still open for Escape to cancel
              // it.
              const POINT p = Centre(ScreenLayout().ok);
              headless::Drag(p.x, p.y, p.x, p.y - 100, 2);
          },
          key(VK_ESCAPE)},
         FALSE,
         blue},
        {"closing the program cancels", CC_RGBINIT, blue, {tapCell(8)}, FALSE, blue},
    };
    for (const Case& c : cases) {
        // A fresh Showing per case, so that no answer or colour carries over from the one before.
        Showing s;
        s.custom.fill(RGB(0, 0, 0));
        // The one custom colour that is not black. Cell 48 + 3 = 51 must deliver it, and the check
        // after the run shows that the chooser left the caller's array entry as it was.
        s.custom[3] = custom3;
        s.choice.lStructSize = sizeof(CHOOSECOLORW);
        s.choice.Flags = c.flags;
        s.choice.rgbResult = c.initial;
        ShowChooser(s, c.actions);
        EXPECT_EQ(s.answer, c.answer) << c.what;
        // Cancelling must leave rgbResult untouched even if a cell was tapped first: with blue as
        // the start and red tapped, Escape still gives blue.
        EXPECT_EQ(s.choice.rgbResult, c.answer ? c.result : c.initial) << c.what;
        EXPECT_EQ(s.custom[3], custom3) << c.what;
        EXPECT_TRUE(s.ownerEnabledAfter) << c.what;
    }
}

// Two actions look at the chooser from inside its modal loop. The first checks the starting state
// with blue chosen and taps red; the second checks that the preview followed and presses OK.
TEST_F(ColorChooserTest, ModalOverADisabledOwnerAndMarksTheColour) {
    Showing s;
    s.choice.lStructSize = sizeof(CHOOSECOLORW);
    s.choice.Flags = CC_RGBINIT;
    s.choice.rgbResult = RGB(0, 0, 255);
    bool ownerDisabled = false;
    bool chooserActive = false;
    ShowChooser(s, {[&] {
                        // Has to be read while the chooser is up, since the owner is enabled again
                        // by the time ShowChooser returns.
                        ownerDisabled = !IsWindowEnabled(s.owner);
                        const auto layout = ScreenLayout();
                        // Cell 28 is blue, in row 3 and column 4 (3 * 8 + 4). Cell 27 is its left
                        // neighbour in the same row, so the same height serves for both pixel
                        // checks.
                        const RECT cell = layout.cells[28];
                        const POINT c = Centre(cell);
                        // The chosen cell is framed in black, a neighbour is not.
                        EXPECT_EQ(headless::Pixel(cell.left - 2 * layout.line, c.y), 0x000000u);
                        const RECT other = layout.cells[27];
                        EXPECT_EQ(headless::Pixel(other.left - 2 * layout.line, c.y), 0xFFFFFFu);
                        // Pixel gives red in the high byte and blue in the low one, the reverse of
                        // a COLORREF: RGB(0, 0, 255) is 0xFF0000 as a COLORREF but reads 0x0000FF
                        // here.
                        EXPECT_EQ(headless::Pixel(c.x, c.y), 0x0000FFu);
                        const POINT preview = Centre(layout.preview);
                        EXPECT_EQ(headless::Pixel(preview.x, preview.y), 0x0000FFu);
                        TapCell(8);
                    },
                    [&] {
                        const auto layout = ScreenLayout();
                        const POINT preview = Centre(layout.preview);
                        EXPECT_EQ(headless::Pixel(preview.x, preview.y), 0xFF0000u)
                            << "shows the pick";
                        chooserActive = GetActiveWindow() != s.owner;
                        TapAt(layout.ok);
                    }});
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(chooserActive);
    EXPECT_TRUE(s.ownerEnabledAfter);
    EXPECT_EQ(s.answer, TRUE);
    EXPECT_EQ(s.choice.rgbResult, RGB(255, 0, 0));
}

// Three requests are turned away: a wrong structure size, no array for the custom colours, and no
// request at all.
TEST_F(ColorChooserTest, RefusesAnUnusableRequest) {
    std::array<COLORREF, 16> custom{};
    CHOOSECOLORW wrongSize{};
    wrongSize.lStructSize = 12;
    wrongSize.lpCustColors = custom.data();
    CHOOSECOLORW noCustom{};
    noCustom.lStructSize = sizeof(CHOOSECOLORW);
    // The cast gives the null entry the same type as the other two; a bare nullptr would stop the
    // compiler from deducing the list's element type.
    for (CHOOSECOLORW* choice : {&wrongSize, &noCustom, static_cast<CHOOSECOLORW*>(nullptr)}) {
        // Reset each time, so that the error seen below comes from this call and not from the
        // previous refusal.
        SetLastError(0);
        EXPECT_FALSE(ChooseColor(choice));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
}

TEST_F(ColorChooserTest, LayoutFitsEveryScreen) {
    for (const char* profile : {"qvga", "qvga-131", "vga"}) {
        headless::Start(profile);
        const auto layout = ScreenLayout();
        const RECT all = WorkArea();
        // Makes sure the area the parts are held against is a real one: on a screen 320 pixels
        // high it must be taller than 240.
        EXPECT_GT(all.bottom - all.top, headless::Screen().height * 3 / 4);
        std::vector<RECT> parts(layout.cells.begin(), layout.cells.end());
        parts.insert(parts.end(), {layout.title, layout.basicLabel, layout.customLabel,
                                   layout.previewLabel, layout.preview, layout.ok, layout.cancel});
        for (const RECT& r : parts) {
            RECT inside{};
            // The part common to a rectangle and the work area equals the rectangle only when it
            // lies wholly inside.
            IntersectRect(&inside, &r, &all);
            EXPECT_TRUE(EqualRect(&inside, &r)) << profile << " " << r.left << "," << r.top;
        }
        for (std::size_t i = 0; i < layout.cells.size(); ++i) {
            // Hit testing must be the inverse of the layout: the centre of cell i has to lead back
            // to i, for basic and custom cells alike.
            EXPECT_EQ(ce::chooser::CellAt(layout, Centre(layout.cells[i])), static_cast<int>(i));
        }
        RECT overlap{};
        EXPECT_FALSE(IntersectRect(&overlap, &layout.ok, &layout.cancel));
        EXPECT_FALSE(IntersectRect(&overlap, &layout.preview, &layout.ok));
        // The last cell is in the lowest row, so OK starting at or below its bottom edge keeps the
        // button clear of the whole grid.
        EXPECT_GE(layout.ok.top, layout.cells.back().bottom);
    }
}

// The chooser as it looks, saved for a look on each screen.
TEST(ColorChooserPictures, OnEachScreen) {
    // Creates missing parent directories too and does no harm when the directory exists.
    std::filesystem::create_directories(PICTURES_DIR);
    for (const char* profile : {"qvga", "qvga-131", "vga"}) {
        // This test has no fixture, so it starts each device itself and puts qvga back at the end.
        headless::Start(profile);
        Showing s;
        s.choice.lStructSize = sizeof(CHOOSECOLORW);
        s.choice.Flags = CC_RGBINIT | CC_PREVENTFULLOPEN | CC_ANYCOLOR;
        s.choice.rgbResult = RGB(0, 128, 0);
        s.custom.fill(RGB(0, 0, 0));
        s.custom[0] = RGB(0, 96, 48);
        s.custom[1] = RGB(200, 180, 120);
        ShowChooser(
            s, {[&] {
                // Saved from inside the action, while the chooser is still drawn; the qvga run
                // writes chooser-qvga.png. Escape then ends the modal loop, hence the FALSE answer
                // below.
                EXPECT_TRUE(headless::SavePng(std::filesystem::path(PICTURES_DIR) /
                                              ("chooser-" + std::string(profile) + ".png")));
                headless::Key(VK_ESCAPE);
            }});
        EXPECT_EQ(s.answer, FALSE);
    }
    headless::Start("qvga");
}

}  // namespace
