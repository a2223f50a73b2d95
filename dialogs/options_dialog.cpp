/*
 * Builds a three-page settings dialog over a Preferences record. CreatePages makes the pages,
 * InitPages places the controls, fills the lists and shows the stored values, and ApplyPages reads
 * the controls back into the record. The card back and the background colour have no control that
 * holds their value, so InterfacePage keeps them as members until ApplyPages fetches them. Changes
 * that affect the picture set refreshNeeded, while work outside the record goes through
 * OptionsHost, whose calls rely on the matching preference being stored first.
 */
#include "dialogs/options_dialog.h"

#include <array>
#include <memory>

#include "ce/color_dialog.h"
#include "ce/controls.h"
#include "ce/dialog.h"
#include "ce/gdi.h"
#include "ce/shell.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/html_dialog.h"
#include "framework/display_metrics.h"
#include "resources/ids.h"
#include "skins/card_image_set.h"
#include "util/device.h"

namespace dialogs {
namespace {

// Runs parallel to kPageTemplates: 0 is the game page, 1 the interface page, 2 the advanced page.
// PlaceControls, LoadValues, ApplyPages and HelpStringId use these positions as plain numbers, so
// a reordering must reach them too.
constexpr std::array<UINT, 3> kPageTitles{
    resource_ids::IDS_GAME_PAGE, resource_ids::IDS_INTERFACE_PAGE, resource_ids::IDS_ADVANCED_PAGE};
constexpr std::array<UINT, 3> kPageTemplates{
    resource_ids::IDD_GAME_PAGE, resource_ids::IDD_INTERFACE_PAGE, resource_ids::IDD_ADVANCED_PAGE};

// The stored limit for each list position, parallel to kTimeTexts: position 2 reads "5 min" and
// stores 5.
constexpr std::array<std::uint32_t, 4> kTimeLimits{1, 3, 5, 10};
constexpr std::array<const char16_t*, 4> kTimeTexts{u"1 min", u"3 min", u"5 min", u"10 min"};
constexpr std::array<const char16_t*, 5> kGameTexts{u"Classic", u"Penny's Web", u"Selective",
                                                    u"Strs & Alleys", u"Stronghold"};
// The list position is itself the stored gameType, so a change in the number of types must stop
// the build until the texts follow.
static_assert(kGameTexts.size() == records::Preferences::kGameTypes);
// The list position is stored as playMode, so reordering these texts would change the meaning of
// settings already saved. The same holds for kNavigationTexts and keyboardNavAlg.
constexpr std::array<const char16_t*, 3> kPlayModeTexts{u"Tapping", u"Drag and Drop", u"Keyboard"};
constexpr std::array<const char16_t*, 2> kNavigationTexts{u"Card-wise", u"Pile-wise"};

// The custom colours of the colour chooser start black every time.
constexpr int kCustomColors = 16;
// CC_RGBINIT makes the chooser start from rgbResult, the colour held so far; CC_PREVENTFULLOPEN
// disables the part where custom colours are defined.
constexpr DWORD kChooserFlags = CC_RGBINIT | CC_PREVENTFULLOPEN | CC_ANYCOLOR;

// A negative width or height keeps the control's present size. GetWindowRect answers in screen
// coordinates, which does no harm here because just the differences are used. A control the page
// lacks is skipped.
void Move(HWND page, int id, int x, int y, int width = -1, int height = -1) {
    HWND control = GetDlgItem(page, id);
    if (!control) {
        return;
    }
    if (width < 0 || height < 0) {
        RECT rect{};
        GetWindowRect(control, &rect);
        width = rect.right - rect.left;
        height = rect.bottom - rect.top;
    }
    MoveWindow(control, x, y, width, height, TRUE);
}

// Positions in the list double as stored values, so these combo boxes must not sort: with
// CBS_SORT, CB_ADDSTRING would no longer append in the order of the array.
template <std::size_t N>
void Fill(HWND page, int id, const std::array<const char16_t*, N>& texts) {
    for (const char16_t* text : texts) {
        SendDlgItemMessageW(page, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
}

// The selection, or `none` when nothing is selected.
std::uint32_t Selection(HWND page, int id, std::uint32_t none) {
    const LRESULT selected = SendDlgItemMessageW(page, id, CB_GETCURSEL, 0, 0);
    return selected == CB_ERR ? none : static_cast<std::uint32_t>(selected);
}

// An index beyond the end of the list clears the selection, and Selection then answers with its
// fallback.
void Select(HWND page, int id, LRESULT index) {
    SendDlgItemMessageW(page, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// An indeterminate box counts as 0, since only BST_CHECKED gives 1.
std::uint8_t Checked(HWND page, int id) {
    return IsDlgButtonChecked(page, id) == BST_CHECKED ? 1 : 0;
}

void Check(HWND page, int id, bool on) {
    CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED);
}

// y less `k` pixels at an intermediate scale.
int Up(int y, int k) {
    return IsIntermediateScale() ? y - k : y;
}

}  // namespace

// The comparison is exact: a scale of 1.5 answers false, and then LoadValues and ApplyPages both
// leave softkeyMenu alone.
bool MenuFormChoosable() {
    return g_HIDPI_PIFontScale == 1.0 || g_HIDPI_PIFontScale == 2.0;
}

// ---- InterfacePage

InterfacePage::InterfacePage(TabbedDialog& host, OptionsHost& options, int cardBack, COLORREF color)
    : DialogPage(resource_ids::IDD_INTERFACE_PAGE, host),
      options_(options),
      cardBack_(cardBack),
      color_(color) {}

// Clicks on the two drawn buttons change only the page's own members; the preferences stay as they
// are until ApplyPages reads CardBack() and Color().
int InterfacePage::OnCommand(WPARAM wParam, LPARAM lParam, bool& handled) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == resource_ids::IDC_CARD_BACK) {
        handled = true;
        CardImageSet* images = options_.CardImages();
        const int backs = images ? images->BackCount() : 0;
        // A skin without backs has nothing to cycle through. A design the skin lacks shows as
        // design 0, so the cycle goes on from there.
        if (backs > 0) {
            // With 4 backs, design 3 goes on to 0, and a stored 7 counts as design 0 and goes on
            // to 1.
            const int shown = cardBack_ >= 0 && cardBack_ < backs ? cardBack_ : 0;
            cardBack_ = (shown + 1) % backs;
            ::InvalidateRect(GetDlgItem(resource_ids::IDC_CARD_BACK), nullptr, TRUE);
            ::UpdateWindow(GetDlgItem(resource_ids::IDC_CARD_BACK));
        }
        return 0;
    }
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == resource_ids::IDC_BACKGROUND) {
        handled = true;
        ChooseBackground();
        return 0;
    }
    return DialogPage::OnCommand(wParam, lParam, handled);
}

void InterfacePage::ChooseBackground() {
    // The chooser writes into this array, so it has to live until ChooseColorW returns.
    std::array<COLORREF, kCustomColors> custom{};
    CHOOSECOLORW choice{};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = hwnd_;
    choice.hInstance = util::InstanceHandle();
    choice.rgbResult = color_;
    choice.lpCustColors = custom.data();
    choice.Flags = kChooserFlags;
    // Cancelling the chooser answers FALSE, and the colour held so far remains.
    if (ChooseColorW(&choice)) {
        color_ = choice.rgbResult;
        ::InvalidateRect(GetDlgItem(resource_ids::IDC_BACKGROUND), nullptr, TRUE);
    }
}

// An owner-drawn button sends WM_DRAWITEM to its parent, which is this page. The window styles set
// in PlaceControls are what make these messages arrive.
LRESULT InterfacePage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    if (message == WM_DRAWITEM && lParam) {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item.CtlID == static_cast<UINT>(resource_ids::IDC_CARD_BACK) ||
            item.CtlID == static_cast<UINT>(resource_ids::IDC_BACKGROUND)) {
            handled = true;
            Draw(item);
            return TRUE;
        }
    }
    return DialogPage::OnMessage(message, wParam, lParam, handled);
}

void InterfacePage::Draw(const DRAWITEMSTRUCT& item) {
    if (item.CtlID == static_cast<UINT>(resource_ids::IDC_CARD_BACK)) {
        // The white ground is painted first, so without card images the button still shows a plain
        // white area.
        FillRect(item.hDC, &item.rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        if (CardImageSet* images = options_.CardImages()) {
            images->DrawOptionBack(item.hDC, item.rcItem.left, item.rcItem.top, cardBack_);
        }
        return;
    }
    // The colour can change between two paints, so the brush is made for each one and must be
    // deleted again, or every repaint would leak a GDI object.
    HBRUSH brush = CreateSolidBrush(color_);
    FillRect(item.hDC, &item.rcItem, brush);
    DeleteObject(brush);
    CardImageSet::DrawFrame(item.hDC, item.rcItem, 0x000000, 0x000000);
}

// ---- OptionsDialog

OptionsDialog::OptionsDialog(records::Preferences& prefs, OptionsHost& host)
    : TabbedDialog(resource_ids::IDS_OPTIONS_TITLE, FrameBitmapId(), resource_ids::IDR_OK_MENU_BAR,
                   resource_ids::IDR_OK_MENU_BAR),
      prefs_(prefs),
      host_(host) {}

// Runs while the host window exists, which the pages need as their parent.
void OptionsDialog::CreatePages() {
    for (std::size_t i = 0; i < kPageTemplates.size(); ++i) {
        std::unique_ptr<DialogPage> page;
        if (kPageTemplates[i] == resource_ids::IDD_INTERFACE_PAGE) {
            auto created = std::make_unique<InterfacePage>(
                *this, host_, static_cast<int>(prefs_.cardBack), prefs_.bgColor);
            // The raw pointer is taken before the move. The page belongs to the page list of the
            // base class from AddPage on, and interface_ merely looks at it.
            interface_ = created.get();
            page = std::move(created);
        } else {
            page = std::make_unique<DialogPage>(kPageTemplates[i], *this);
        }
        page->CreatePage();
        AddPage(kPageTitles[i], std::move(page));
    }
}

// The order matters: PlaceControls fills the lists, and LoadValues can select an entry only once
// it is there.
void OptionsDialog::InitPages() {
    PlaceControls();
    LoadValues();
}

// Positions are design units put through ScaleX and ScaleY; the small corrections by 1, 2, 7 or 8
// are device pixels, applied after scaling.
void OptionsDialog::PlaceControls() {
    const int x = ScaleX(10);
    const int listX = ScaleX(90);
    HWND game = PageWindow(0);
    HWND face = PageWindow(1);
    HWND advanced = PageWindow(2);

    Move(game, resource_ids::IDC_TIME_LIMIT_LABEL, x, Up(ScaleY(37), 1));
    Move(game, resource_ids::IDC_TIME_LIMIT, listX, Up(ScaleY(35), 1));
    Move(game, resource_ids::IDC_GAME_TYPE_LABEL, x, Up(ScaleY(67), 2));
    Move(game, resource_ids::IDC_GAME_TYPE, listX, Up(ScaleY(65), 2));
    Move(game, resource_ids::IDC_WINNABLE_ONLY, x, ScaleY(95));
    Move(game, resource_ids::IDC_WARN_LOST, x, ScaleY(120));

    Move(face, resource_ids::IDC_PLAY_MODE_LABEL, x, ScaleY(12));
    Move(face, resource_ids::IDC_PLAY_MODE, listX, ScaleY(10));
    Move(face, resource_ids::IDC_CARD_BACK_LABEL, x, Up(ScaleY(42), 1));
    const SIZE card = host_.LargeCardSize();
    // The button takes the size of a large card, because the back is drawn into it from its top
    // left corner.
    Move(face, resource_ids::IDC_CARD_BACK, listX, Up(ScaleY(40), 1), card.cx, card.cy);
    if (HWND button = ::GetDlgItem(face, resource_ids::IDC_CARD_BACK)) {
        // The low four bits of a button style hold its type as one number, not as flags. They are
        // cleared first because an old type of 0x4 combined with BS_OWNERDRAW, 0xB, would give
        // 0xF, another type.
        const LONG_PTR style = ::GetWindowLongW(button, GWL_STYLE);
        ::SetWindowLongW(button, GWL_STYLE, (style & ~LONG_PTR{0xF}) | BS_OWNERDRAW | BS_NOTIFY);
    }
    if (HWND button = ::GetDlgItem(face, resource_ids::IDC_BACKGROUND)) {
        const LONG_PTR style = ::GetWindowLongW(button, GWL_STYLE);
        ::SetWindowLongW(button, GWL_STYLE, (style & ~LONG_PTR{0xF}) | BS_OWNERDRAW);
    }
    // At an intermediate scale the Softkey Menu box is hidden further down, so the navigation rows
    // move up 25 units into its place: 86 becomes 61, 102 becomes 77 and 100 becomes 75.
    Move(advanced, resource_ids::IDC_NAVIGATION_LABEL_1, x,
         IsIntermediateScale() ? ScaleY(61) - 1 : ScaleY(86));
    Move(advanced, resource_ids::IDC_NAVIGATION_LABEL_2, x,
         IsIntermediateScale() ? ScaleY(77) - 1 : ScaleY(102));
    Move(advanced, resource_ids::IDC_NAVIGATION, ScaleX(130),
         IsIntermediateScale() ? ScaleY(75) : ScaleY(100));

    // The background and timer rows sit 5 units higher here than in the other branch, for example
    // 110 against 115, so the two sets of positions have to be adjusted separately.
    if (g_bIsVGA) {
        Move(game, resource_ids::IDC_TIMED_GAME, x, ScaleY(10) - 1);
        Move(advanced, resource_ids::IDC_ANIMATION, x, ScaleY(10) - 1);
        Move(advanced, resource_ids::IDC_ADVANCED_PILE_VIEW, x, ScaleY(35) - 1);
        Move(advanced, resource_ids::IDC_SOFTKEY_MENU, x, ScaleY(60) - 1);
        Move(face, resource_ids::IDC_BACKGROUND_LABEL, x, ScaleY(82) + 1);
        Move(face, resource_ids::IDC_BACKGROUND, listX, ScaleY(80), ScaleX(60), ScaleY(20));
        Move(face, resource_ids::IDC_SHOW_TIMER, x, ScaleY(110) - 1);
    } else {
        Move(game, resource_ids::IDC_TIMED_GAME, x, ScaleY(10));
        Move(advanced, resource_ids::IDC_ANIMATION, x, ScaleY(10));
        Move(advanced, resource_ids::IDC_ADVANCED_PILE_VIEW, x, Up(ScaleY(35), 1));
        Move(advanced, resource_ids::IDC_SOFTKEY_MENU, x, ScaleY(60));
        Move(face, resource_ids::IDC_BACKGROUND_LABEL, x, Up(ScaleY(87), 8));
        Move(face, resource_ids::IDC_BACKGROUND, listX, Up(ScaleY(85), 7), ScaleX(60), ScaleY(20));
        Move(face, resource_ids::IDC_SHOW_TIMER, x, Up(ScaleY(115), 7));
    }
    if (IsIntermediateScale()) {
        ::ShowWindow(::GetDlgItem(advanced, resource_ids::IDC_SOFTKEY_MENU), SW_HIDE);
    }

    Fill(game, resource_ids::IDC_TIME_LIMIT, kTimeTexts);
    Fill(game, resource_ids::IDC_GAME_TYPE, kGameTexts);
    Fill(face, resource_ids::IDC_PLAY_MODE, kPlayModeTexts);
    Fill(advanced, resource_ids::IDC_NAVIGATION, kNavigationTexts);
}

void OptionsDialog::LoadValues() {
    HWND game = PageWindow(0);
    HWND face = PageWindow(1);
    HWND advanced = PageWindow(2);

    Check(game, resource_ids::IDC_TIMED_GAME, prefs_.timedGame != 0);
    // The limit is stored in minutes and has to be turned into a position: 5 selects position 2. A
    // limit that is not in the table selects nothing, and ApplyPages then stores 10.
    for (std::size_t i = 0; i < kTimeLimits.size(); ++i) {
        if (prefs_.timeLimit == kTimeLimits[i]) {
            Select(game, resource_ids::IDC_TIME_LIMIT, static_cast<LRESULT>(i));
        }
    }
    // An unknown type shows as entry 0, and applying the page then counts as a change to type 0.
    Select(game, resource_ids::IDC_GAME_TYPE,
           prefs_.gameType < records::Preferences::kGameTypes ? prefs_.gameType : 0);
    Check(game, resource_ids::IDC_WINNABLE_ONLY, prefs_.winnableOnly != 0);
    Check(game, resource_ids::IDC_WARN_LOST, prefs_.warnLost != 0);
    Select(face, resource_ids::IDC_PLAY_MODE, prefs_.playMode);
    Check(face, resource_ids::IDC_SHOW_TIMER, prefs_.showTimer != 0);
    Check(advanced, resource_ids::IDC_ANIMATION, prefs_.animation != 0);
    Check(advanced, resource_ids::IDC_ADVANCED_PILE_VIEW, prefs_.advPileView != 0);
    if (MenuFormChoosable()) {
        Check(advanced, resource_ids::IDC_SOFTKEY_MENU, prefs_.softkeyMenu != 0);
    }
    Select(advanced, resource_ids::IDC_NAVIGATION, prefs_.keyboardNavAlg);
}

// Stores the controls one by one, comparing first wherever a change has consequences, so that an
// OK without changes does not ask for a refresh or switch the game.
void OptionsDialog::ApplyPages() {
    HWND game = PageWindow(0);
    HWND face = PageWindow(1);
    HWND advanced = PageWindow(2);

    const std::uint32_t gameType = Selection(game, resource_ids::IDC_GAME_TYPE, 0);
    if (gameType != prefs_.gameType) {
        // The old type is kept because SwitchGameType expects the preference to hold the new one
        // already, yet needs the old one to save the game in progress.
        const std::uint32_t oldType = prefs_.gameType;
        prefs_.gameType = gameType;
        prefs_.refreshNeeded = true;
        host_.SwitchGameType(oldType, gameType);
    }
    prefs_.animation = Checked(advanced, resource_ids::IDC_ANIMATION);
    // With nothing selected the mode becomes 1, "Drag and Drop".
    const std::uint32_t playMode = Selection(face, resource_ids::IDC_PLAY_MODE, 1);
    if (playMode != prefs_.playMode) {
        prefs_.playMode = static_cast<std::uint8_t>(playMode);
        prefs_.refreshNeeded = true;
    }
    // interface_ is null until CreatePages has run; without the page the stored colour and card
    // back are kept.
    if (interface_ && interface_->Color() != prefs_.bgColor) {
        prefs_.bgColor = interface_->Color();
        prefs_.refreshNeeded = true;
    }
    if (interface_ && static_cast<std::uint32_t>(interface_->CardBack()) != prefs_.cardBack) {
        prefs_.cardBack = static_cast<std::uint32_t>(interface_->CardBack());
        prefs_.refreshNeeded = true;
    }
    const std::uint8_t showTimer = Checked(face, resource_ids::IDC_SHOW_TIMER);
    if (showTimer != prefs_.showTimer) {
        prefs_.showTimer = showTimer;
        prefs_.refreshNeeded = true;
    }
    // Kept like every other box, so that a change sticks.
    prefs_.advPileView = Checked(advanced, resource_ids::IDC_ADVANCED_PILE_VIEW);
    // Where the form can't be chosen, LoadValues never set the box, so reading it would overwrite
    // the stored choice.
    if (MenuFormChoosable()) {
        const std::uint8_t softkey = Checked(advanced, resource_ids::IDC_SOFTKEY_MENU);
        if (softkey != prefs_.softkeyMenu) {
            prefs_.softkeyMenu = softkey;
            host_.SwitchMenuForm(softkey != 0);
        }
    }
    const std::uint32_t navigation = Selection(advanced, resource_ids::IDC_NAVIGATION, 1);
    if (navigation != prefs_.keyboardNavAlg) {
        prefs_.keyboardNavAlg = static_cast<std::uint8_t>(navigation);
        // The navigation order matters to the field only in keyboard play. playMode already holds
        // the new choice here, so switching both at once is judged by the new mode.
        if (prefs_.playMode == records::kPlayArrowKeys) {
            prefs_.refreshNeeded = true;
        }
    }
    // Must follow the storing of playMode and animation above, since the field takes both from the
    // preferences.
    host_.ApplyPlayOptions();
    prefs_.timedGame = Checked(game, resource_ids::IDC_TIMED_GAME);
    prefs_.winnableOnly = Checked(game, resource_ids::IDC_WINNABLE_ONLY);
    prefs_.warnLost = Checked(game, resource_ids::IDC_WARN_LOST);
    const std::uint32_t limit = Selection(game, resource_ids::IDC_TIME_LIMIT, 3);
    // Without a selection the position is 3, which stores 10 minutes; the bounds check keeps the
    // lookup inside the table.
    prefs_.timeLimit = kTimeLimits[limit < kTimeLimits.size() ? limit : 3];
    // Comes last, so that what is written includes every value stored above.
    host_.SavePreferences();
}

// Any index other than 0 and 1 gets the advanced page's help.
UINT OptionsDialog::HelpStringId(int page) {
    switch (page) {
        case 0:
            return resource_ids::IDS_GAME_PAGE_HELP;
        case 1:
            return resource_ids::IDS_INTERFACE_PAGE_HELP;
        default:
            return IsIntermediateScale() ? resource_ids::IDS_ADVANCED_PAGE_HELP_NO_SOFTKEYS
                                         : resource_ids::IDS_ADVANCED_PAGE_HELP;
    }
}

void OptionsDialog::OnHelp() {
    // The modal help takes the focus away, so the focused control is remembered and gets the focus
    // back if its window still exists. The input panel is hidden both before the help opens and
    // after it closes.
    HWND focus = ::GetFocus();
    SipShowIM(SIPF_OFF);
    HtmlDialog help(resource_ids::IDM_GAME_RULES, HelpStringId(CurrentPage()));
    help.RunModal(hwnd_);
    SipShowIM(SIPF_OFF);
    if (focus && ::IsWindow(focus)) {
        ::SetFocus(focus);
    }
}

}  // namespace dialogs
