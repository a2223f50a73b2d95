// The options: placement, loading, applying in order, the card-back cycle, help, OK and Cancel.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dialogs/options_dialog.h"
#include "framework/display_metrics.h"
#include "harness.h"
#include "records/preferences.h"
#include "resources/ids.h"
#include "skins/card_image_set.h"
#include "skins/skin_writer.h"

namespace {

using namespace dialogs_test;
using dialogs::OptionsDialog;

// The card metrics' large card on each screen class.
SIZE LargeCard() {
    return g_bIsVGA ? SIZE{50, 66} : SIZE{25, 33};
}

// The main window's side of the options: records what it is asked, with a skin of three backs.
class FakeHost : public dialogs::OptionsHost {
  public:
    void SwitchGameType(std::uint32_t oldType, std::uint32_t newType) override {
        // Kept as (old, new), so a test can check both how many switches were asked for and in
        // which direction.
        switches.emplace_back(oldType, newType);
    }
    void SwitchMenuForm(bool softkey) override { menuForms.push_back(softkey); }
    void ApplyPlayOptions() override { ++playOptionsApplied; }
    void SavePreferences() override { ++saves; }
    CardImageSet* CardImages() override {
        // Built on the first request and kept for later ones. The fixture constructs the host
        // before SetUp starts the device, so building the images in a constructor would ask for a
        // screen DC and for g_bIsVGA before either is ready.
        if (!images_) {
            const SIZE card = LargeCard();
            skins::CardPictures pictures;
            pictures.faces.assign(52, skins::Picture(card.cx, card.cy, 0xFFFFFF));
            pictures.marks.assign(70, skins::Pack(skins::Picture(card.cx, card.cy, 0x00FF00)));
            // Three plain colours, so that one pixel tells which design a button shows: design 0
            // is 0xC00000, which the placement test looks for. The number of backs also sets the
            // length of the card-back cycle.
            for (std::uint32_t colour : {0xC00000u, 0x0000C0u, 0x008000u}) {
                pictures.backs.emplace_back(card.cx, card.cy, colour);
                pictures.optionBacks.emplace_back(card.cx, card.cy, colour);
            }
            images_ = std::make_unique<CardImageSet>();
            HDC screen = GetDC(nullptr);
            images_->Create({skins::CardSizeKind::Large, card.cx, card.cy}, pictures, screen);
            ReleaseDC(nullptr, screen);
        }
        return images_.get();
    }
    SIZE LargeCardSize() override { return LargeCard(); }

    std::vector<std::pair<std::uint32_t, std::uint32_t>> switches;
    std::vector<bool> menuForms;
    int playOptionsApplied = 0;
    int saves = 0;

  private:
    std::unique_ptr<CardImageSet> images_;
};

// Page numbers as Page(), SelectPage() and CurrentPage() count them; kFace is also the index of
// the second tab.
constexpr int kGame = 0, kFace = 1, kAdvanced = 2;

// Answers the index of the selected entry, or CB_ERR (-1) when the list has no selection, which
// the out-of-range test relies on.
LRESULT Selected(OptionsDialog& dialog, int page, int id) {
    return SendDlgItemMessageW(dialog.Page(page).Hwnd(), id, CB_GETCURSEL, 0, 0);
}

// CB_SETCURSEL selects without sending CBN_SELCHANGE to the page, so OK has to read the list
// itself for a choice made here to count.
void Choose(OptionsDialog& dialog, int page, int id, int index) {
    SendDlgItemMessageW(dialog.Page(page).Hwnd(), id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

bool Checked(OptionsDialog& dialog, int page, int id) {
    return IsDlgButtonChecked(dialog.Page(page).Hwnd(), id) == BST_CHECKED;
}

// A tap on a button: check boxes toggle, the page hears of it.
void Click(OptionsDialog& dialog, int page, int id) {
    SendMessageW(GetDlgItem(dialog.Page(page).Hwnd(), id), BM_CLICK, 0, 0);
}

// The control's place within its page.
POINT PlaceOf(OptionsDialog& dialog, int page, int id) {
    // GetWindowRect works in screen coordinates. Mapping the corner back into the page's client
    // area makes the result independent of where the frame stands, so it can be compared with the
    // scaled layout numbers.
    RECT rect = ScreenRect(GetDlgItem(dialog.Page(page).Hwnd(), id));
    POINT at{rect.left, rect.top};
    ScreenToClient(dialog.Page(page).Hwnd(), &at);
    return at;
}

// The parameter is the name of the device profile. gtest builds a new fixture for each test, so
// settings and host records do not carry over between tests, though they do between the cases of a
// loop inside one test.
class OptionsTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        StartDevice(GetParam());
        // Values that the lists can show: a time limit of 3, for instance, is entry 1 of its list.
        // The test that presses OK without changes compares the settings before and after, and a
        // value without an entry would come back as a different one.
        prefs_.timedGame = 1;
        prefs_.timeLimit = 3;
        prefs_.gameType = 0;
        prefs_.playMode = 1;
        prefs_.keyboardNavAlg = 1;
    }

    // Runs the options; `inside` looks and acts while they are open, then `close` is sent.
    int Run(OptionsDialog& dialog, const std::function<void()>& inside, UINT close) {
        // The main window is made inside the body because the program has to be running by then.
        // The closing command is a step of its own, so the loop handles whatever `inside` caused
        // before the dialog is told to close. RunWithSteps returns after the dialog has ended,
        // which keeps the references captured here valid.
        return RunWithSteps([&] { return dialog.RunModal(CreateMainWindow()); },
                            {inside, [close] { Command(close); }});
    }

    // The profile is part of the name, as in "options_game_qvga", so that runs on different
    // profiles do not overwrite each other's pictures.
    std::string Picture(const char* name) const { return std::string(name) + "_" + GetParam(); }

    records::Preferences prefs_;
    FakeHost host_;
};

// One run through the three pages: the first step checks values and places on all of them, though
// just the first is showing, and the later steps look at what is painted once a page has been
// selected.
TEST_P(OptionsTest, PagesShowTheSettingsInTheirPlaces) {
    prefs_.showTimer = 1;
    prefs_.animation = 0;
    prefs_.advPileView = 1;
    prefs_.softkeyMenu = 1;
    prefs_.bgColor = 0x00804000;
    OptionsDialog dialog(prefs_, host_);
    // Filled in the first step and read in the second, so it has to outlive both.
    RECT backRect{};
    RunWithSteps(
        [&] { return dialog.RunModal(CreateMainWindow()); },
        {[&] {
             EXPECT_EQ(ItemText(ActiveFrame(), resource_ids::IDC_FRAME_TITLE), u"Options");
             EXPECT_EQ(dialog.CurrentPage(), 0);
             EXPECT_TRUE(Checked(dialog, kGame, resource_ids::IDC_TIMED_GAME));
             EXPECT_EQ(Selected(dialog, kGame, resource_ids::IDC_TIME_LIMIT), 1);
             EXPECT_EQ(Selected(dialog, kGame, resource_ids::IDC_GAME_TYPE), 0);
             EXPECT_FALSE(Checked(dialog, kGame, resource_ids::IDC_WINNABLE_ONLY))
                 << "Winnable deals only: off";
             EXPECT_TRUE(Checked(dialog, kGame, resource_ids::IDC_WARN_LOST))
                 << "Warn when the deal is lost: on";
             // Both below the game type, inside the page.
             RECT page{};
             GetClientRect(dialog.Page(kGame).Hwnd(), &page);
             const RECT warn =
                 ScreenRect(GetDlgItem(dialog.Page(kGame).Hwnd(), resource_ids::IDC_WARN_LOST));
             // The expected places are layout units put through ScaleY, not pixels, so the same
             // numbers serve the different profiles.
             EXPECT_EQ(PlaceOf(dialog, kGame, resource_ids::IDC_WINNABLE_ONLY).y, ScaleY(95));
             EXPECT_EQ(PlaceOf(dialog, kGame, resource_ids::IDC_WARN_LOST).y, ScaleY(120));
             EXPECT_LE(
                 PlaceOf(dialog, kGame, resource_ids::IDC_WARN_LOST).x + (warn.right - warn.left),
                 page.right);
             EXPECT_LE(
                 PlaceOf(dialog, kGame, resource_ids::IDC_WARN_LOST).y + (warn.bottom - warn.top),
                 page.bottom);
             EXPECT_EQ(Selected(dialog, kFace, resource_ids::IDC_PLAY_MODE), 1);
             EXPECT_TRUE(Checked(dialog, kFace, resource_ids::IDC_SHOW_TIMER));
             EXPECT_FALSE(Checked(dialog, kAdvanced, resource_ids::IDC_ANIMATION));
             EXPECT_TRUE(Checked(dialog, kAdvanced, resource_ids::IDC_ADVANCED_PILE_VIEW));
             EXPECT_EQ(Selected(dialog, kAdvanced, resource_ids::IDC_NAVIGATION), 1);
             // On the intermediate scale the softkey-menu box is hidden and unchecked, although
             // the stored setting is 1.
             const bool intermediate = IsIntermediateScale();
             // The control's own style is read because IsWindowVisible also asks the parents, and
             // the advanced page is hidden while the first page shows.
             const LONG_PTR softkeyStyle = GetWindowLongW(
                 GetDlgItem(dialog.Page(kAdvanced).Hwnd(), resource_ids::IDC_SOFTKEY_MENU),
                 GWL_STYLE);
             EXPECT_EQ((softkeyStyle & WS_VISIBLE) != 0, !intermediate);
             EXPECT_EQ(Checked(dialog, kAdvanced, resource_ids::IDC_SOFTKEY_MENU), !intermediate);

             // On the intermediate scale the game type list sits 2 pixels above its scaled place;
             // further down, the background list sits 7 pixels above its own.
             const int k = intermediate ? 2 : 0;
             EXPECT_EQ(PlaceOf(dialog, kGame, resource_ids::IDC_GAME_TYPE).x, ScaleX(90));
             EXPECT_EQ(PlaceOf(dialog, kGame, resource_ids::IDC_GAME_TYPE).y, ScaleY(65) - k);
             const POINT back = PlaceOf(dialog, kFace, resource_ids::IDC_CARD_BACK);
             EXPECT_EQ(back.x, ScaleX(90));
             // Kept in screen coordinates, which is what the pixel check in the next step needs.
             backRect =
                 ScreenRect(GetDlgItem(dialog.Page(kFace).Hwnd(), resource_ids::IDC_CARD_BACK));
             EXPECT_EQ(backRect.right - backRect.left, LargeCard().cx);
             EXPECT_EQ(backRect.bottom - backRect.top, LargeCard().cy);
             EXPECT_EQ(PlaceOf(dialog, kFace, resource_ids::IDC_BACKGROUND).y,
                       g_bIsVGA ? ScaleY(80) : ScaleY(85) - (intermediate ? 7 : 0));
             EXPECT_EQ(PlaceOf(dialog, kAdvanced, resource_ids::IDC_NAVIGATION).y,
                       intermediate ? ScaleY(75) : ScaleY(100));

             SaveScreen(Picture("options_game"));
             // Selected at the end of the step: the next step runs when the loop is idle again, so
             // the page has been painted before its pixel is read and its picture saved.
             dialog.SelectPage(kFace);
         },
         [&] {
             // The first back design fills the card-back button.
             EXPECT_EQ(ce::headless::Pixel(backRect.left + 2, backRect.top + 2), 0xC00000u);
             SaveScreen(Picture("options_interface"));
             dialog.SelectPage(kAdvanced);
         },
         [&] {
             SaveScreen(Picture("options_advanced"));
             Command(IDCANCEL);
         }});
    EXPECT_EQ(host_.saves, 0);
}

TEST_P(OptionsTest, TappingATabShowsItsPageAndTheCurrentTabDoesNothing) {
    OptionsDialog dialog(prefs_, host_);
    std::vector<int> pages;
    RunWithSteps([&] { return dialog.RunModal(CreateMainWindow()); },
                 {[&] {
                      // The tab control gives the rectangle of tab 1 in its own client
                      // coordinates. The tap needs the screen position of its centre, hence the
                      // halving and the ClientToScreen call.
                      RECT item{};
                      SendMessageW(dialog.TabControl(), TCM_GETITEMRECT, 1,
                                   reinterpret_cast<LPARAM>(&item));
                      POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
                      ClientToScreen(dialog.TabControl(), &at);
                      ce::headless::Tap(at.x, at.y);
                  },
                  [&] {
                      pages.push_back(dialog.CurrentPage());
                      EXPECT_TRUE(IsWindowVisible(dialog.Page(kFace).Hwnd()));
                      EXPECT_FALSE(IsWindowVisible(dialog.Page(kGame).Hwnd()));
                      // Selecting the page that already shows must leave it current, so the same
                      // number is recorded twice.
                      dialog.SelectPage(kFace);
                      pages.push_back(dialog.CurrentPage());
                      Command(IDCANCEL);
                  }});
    EXPECT_EQ(pages, (std::vector<int>{kFace, kFace}));
}

TEST_P(OptionsTest, OkWithoutChangesStoresTheSameAndRefreshesNothing) {
    // Copied before the dialog runs, because the dialog writes its results into prefs_ itself.
    const records::Preferences before = prefs_;
    OptionsDialog dialog(prefs_, host_);
    EXPECT_EQ(Run(
                  dialog, [] {}, IDOK),
              IDOK);
    EXPECT_EQ(prefs_, before);
    EXPECT_FALSE(prefs_.refreshNeeded);
    EXPECT_TRUE(host_.switches.empty());
    EXPECT_TRUE(host_.menuForms.empty());
    // OK applies the play options and saves once even when nothing was changed. The menu form and
    // the game type are passed to the host just when they differ.
    EXPECT_EQ(host_.playOptionsApplied, 1);
    EXPECT_EQ(host_.saves, 1);
}

TEST_P(OptionsTest, StoredValuesOutOfRange) {
    // `shown` is the list's selection while the dialog is open, `stored` checks the setting after
    // OK, and `refresh` is the expected refreshNeeded. The function pointers take lambdas without
    // captures.
    struct Case {
        const char* name;
        void (*set)(records::Preferences&);
        int page, list;
        LRESULT shown;
        bool (*stored)(const records::Preferences&);
        bool refresh;
    };
    // Game type 7 shows as entry 0 and is stored as 0. The other three leave their list without a
    // selection, and OK then stores a fallback: 10 for the time limit, 1 for the play mode, 1 for
    // the navigation. The corrected game type and play mode ask for a refresh, the time limit and
    // the navigation do not.
    const Case cases[] = {
        {"time limit 2", [](records::Preferences& p) { p.timeLimit = 2; }, kGame,
         resource_ids::IDC_TIME_LIMIT, CB_ERR,
         [](const records::Preferences& p) { return p.timeLimit == 10; }, false},
        {"game type 7", [](records::Preferences& p) { p.gameType = 7; }, kGame,
         resource_ids::IDC_GAME_TYPE, 0,
         [](const records::Preferences& p) { return p.gameType == 0; }, true},
        {"play mode 5", [](records::Preferences& p) { p.playMode = 5; }, kFace,
         resource_ids::IDC_PLAY_MODE, CB_ERR,
         [](const records::Preferences& p) { return p.playMode == 1; }, true},
        {"navigation 3", [](records::Preferences& p) { p.keyboardNavAlg = 3; }, kAdvanced,
         resource_ids::IDC_NAVIGATION, CB_ERR,
         [](const records::Preferences& p) { return p.keyboardNavAlg == 1; }, false},
    };
    for (const Case& c : cases) {
        // Starts from the defaults, so the one value set by the case is what decides the outcome
        // and no refreshNeeded is left over from the case before.
        prefs_ = records::Preferences{};
        c.set(prefs_);
        OptionsDialog dialog(prefs_, host_);
        // Neither an index nor CB_ERR (-1), so a step that did not run cannot pass for an empty
        // selection.
        LRESULT shown = -2;
        Run(
            dialog, [&] { shown = Selected(dialog, c.page, c.list); }, IDOK);
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_TRUE(c.stored(prefs_)) << c.name;
        EXPECT_EQ(prefs_.refreshNeeded, c.refresh) << c.name;
    }
}

TEST_P(OptionsTest, ChangesAreAppliedAndCancelForgetsThem) {
    struct Case {
        const char* name;
        void (*change)(OptionsDialog&);
        UINT close;
        bool refresh;
        std::uint32_t gameType;
    };
    // Pairs the same change with OK and with Cancel for the game type and the card back: OK keeps
    // it and asks for a refresh, Cancel leaves both alone. The navigation case is the one closed
    // with OK that expects no refresh.
    const Case cases[] = {
        {"game type", [](OptionsDialog& d) { Choose(d, kGame, resource_ids::IDC_GAME_TYPE, 2); },
         IDOK, true, 2},
        {"game type cancelled",
         [](OptionsDialog& d) { Choose(d, kGame, resource_ids::IDC_GAME_TYPE, 2); }, IDCANCEL,
         false, 0},
        {"navigation while tapping",
         [](OptionsDialog& d) { Choose(d, kAdvanced, resource_ids::IDC_NAVIGATION, 0); }, IDOK,
         false, 0},
        {"show timer", [](OptionsDialog& d) { Click(d, kFace, resource_ids::IDC_SHOW_TIMER); },
         IDOK, true, 0},
        {"card back", [](OptionsDialog& d) { Click(d, kFace, resource_ids::IDC_CARD_BACK); }, IDOK,
         true, 0},
        {"card back cancelled",
         [](OptionsDialog& d) { Click(d, kFace, resource_ids::IDC_CARD_BACK); }, IDCANCEL, false,
         0},
    };
    for (const Case& c : cases) {
        prefs_ = records::Preferences{};
        // Play mode 0 is what the navigation case depends on: there a navigation choice is stored
        // without a refresh.
        prefs_.playMode = 0;
        // The host is shared by the cases, so the switch recorded by the first would otherwise
        // fail the later ones.
        host_.switches.clear();
        OptionsDialog dialog(prefs_, host_);
        const records::Preferences before = prefs_;
        Run(
            dialog, [&] { c.change(dialog); }, c.close);
        EXPECT_EQ(prefs_.refreshNeeded, c.refresh) << c.name;
        EXPECT_EQ(prefs_.gameType, c.gameType) << c.name;
        if (c.close == IDCANCEL) {
            EXPECT_EQ(prefs_, before) << c.name;
        }
        // Just the first case ends with a game type other than 0. Choosing entry 2 from type 0 has
        // to reach the host as one switch, (0, 2).
        if (c.gameType != 0) {
            // Stops the test here if the count is wrong, since the next line indexes the vector.
            ASSERT_EQ(host_.switches.size(), 1u);
            EXPECT_EQ(host_.switches[0], (std::pair<std::uint32_t, std::uint32_t>{0, 2}));
        } else {
            EXPECT_TRUE(host_.switches.empty()) << c.name;
        }
    }
}

// The boxes start as winnable-only off and warning on, so one click on each turns 0 into 1 and 1
// into 0. Both are saved, yet neither needs the game redrawn, so refreshNeeded stays false.
TEST_P(OptionsTest, TheSolverBoxesAreStoredWithoutARefresh) {
    OptionsDialog dialog(prefs_, host_);
    Run(
        dialog,
        [&] {
            Click(dialog, kGame, resource_ids::IDC_WINNABLE_ONLY);
            Click(dialog, kGame, resource_ids::IDC_WARN_LOST);
        },
        IDOK);
    EXPECT_EQ(prefs_.winnableOnly, 1);
    EXPECT_EQ(prefs_.warnLost, 0);
    EXPECT_FALSE(prefs_.refreshNeeded);
    EXPECT_EQ(host_.saves, 1);
}

TEST_P(OptionsTest, CardBackCyclesThroughTheSkinsBacks) {
    struct Case {
        std::uint32_t stored;
        std::vector<int> seen;
    };
    // A design the skin lacks shows as design 0, and the cycle goes on from there.
    const Case cases[] = {
        {1, {2, 0, 1}},
        {7, {1, 2, 0}},
        {0x7FFFFFFF, {1, 2, 0}},
        {0xFFFFFFFF, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        prefs_.cardBack = c.stored;
        // A case that ends on another design leaves the flag set, which would spoil the check of
        // the next one.
        prefs_.refreshNeeded = false;
        OptionsDialog dialog(prefs_, host_);
        std::vector<int> seen;
        Run(
            dialog,
            [&] {
                // Page() answers the common page type; the cast holds because kFace is the
                // interface page, and CardBack() exists there.
                auto& page = static_cast<dialogs::InterfacePage&>(dialog.Page(kFace));
                for (int i = 0; i < 3; ++i) {
                    Click(dialog, kFace, resource_ids::IDC_CARD_BACK);
                    seen.push_back(page.CardBack());
                }
            },
            IDOK);
        EXPECT_EQ(seen, c.seen) << c.stored;
        EXPECT_EQ(prefs_.cardBack, static_cast<std::uint32_t>(c.seen.back())) << c.stored;
        // Three clicks bring design 1 back to 1, so nothing has changed and no refresh is due; 7
        // ends as 0 and needs one.
        EXPECT_EQ(prefs_.refreshNeeded, prefs_.cardBack != c.stored) << c.stored;
    }
}

TEST_P(OptionsTest, SoftkeyMenuSwitchesTheMenuFormWhereOffered) {
    prefs_.softkeyMenu = 0;
    OptionsDialog dialog(prefs_, host_);
    // BM_CLICK goes straight to the control, so it arrives even where the box is hidden. There the
    // setting has to stay 0 and the host must not be asked for another menu form.
    Run(
        dialog, [&] { Click(dialog, kAdvanced, resource_ids::IDC_SOFTKEY_MENU); }, IDOK);
    if (dialogs::MenuFormChoosable()) {
        EXPECT_EQ(prefs_.softkeyMenu, 1);
        EXPECT_EQ(host_.menuForms, std::vector<bool>{true});
    } else {
        EXPECT_EQ(prefs_.softkeyMenu, 0);
        EXPECT_TRUE(host_.menuForms.empty());
    }
}

TEST_P(OptionsTest, AdvancedPileViewIsStored) {
    prefs_.advPileView = 1;
    OptionsDialog dialog(prefs_, host_);
    Run(
        dialog, [&] { Click(dialog, kAdvanced, resource_ids::IDC_ADVANCED_PILE_VIEW); }, IDOK);
    EXPECT_EQ(prefs_.advPileView, 0);
}

TEST_P(OptionsTest, HelpShowsThePagesTextAndReturnsToTheOptions) {
    OptionsDialog dialog(prefs_, host_);
    HWND optionsFrame = nullptr;
    std::u16string helpTitle;
    bool backInOptions = false;
    RunWithSteps([&] { return dialog.RunModal(CreateMainWindow()); },
                 {[&] {
                      // Remembered so that the last step can tell the return to this very frame
                      // from the opening of a new one.
                      optionsFrame = ActiveFrame();
                      dialog.SelectPage(kAdvanced);
                      // 9 is IDHELP. The help opens in a modal loop of its own on top of the
                      // options, so the next step already runs with the help as the active frame,
                      // and its IDOK closes the help alone.
                      Command(9);
                  },
                  [&] {
                      helpTitle = ItemText(ActiveFrame(), resource_ids::IDC_FRAME_TITLE);
                      SaveScreen(Picture("options_help"));
                      Command(IDOK);
                  },
                  [&] {
                      // Both are needed: the options frame is active again and its menu bar, with
                      // the softkeys, is visible again.
                      backInOptions = ActiveFrame() == optionsFrame &&
                                      IsWindowVisible(dialog.Frame().MenuBar()->GetMenuBarHWND());
                      Command(IDCANCEL);
                  }});
    EXPECT_EQ(helpTitle, u"Help");
    EXPECT_TRUE(backInOptions);
    // The advanced page has a separate text for the intermediate scale, the one on which its
    // softkey-menu box is hidden.
    EXPECT_EQ(OptionsDialog::HelpStringId(kAdvanced), IsIntermediateScale() ? 119u : 118u);
    EXPECT_EQ(OptionsDialog::HelpStringId(kGame), 113u);
}

// The names come from ProfileList, so a test runs once in the "vga" build and twice, as "qvga" and
// "qvga-131", otherwise.
INSTANTIATE_TEST_SUITE_P(Profiles, OptionsTest, Profiles());

}  // namespace
