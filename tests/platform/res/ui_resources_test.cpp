// The user-interface resources the program loads, as compiled into a deliverable's table.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ce/controls.h"
#include "ce/dialog.h"
#include "ce/resources.h"
#include "ce/shell.h"
#include "ce/window.h"
#include "res/accelerators.h"
#include "res/icon.h"
#include "res/image_resource.h"
#include "res/menu.h"
#include "res/menubar_resource.h"
#include "res/resource_table.h"
#include "resources/ids.h"

// The scripts write the device's styles and standard ids again (they cannot read its headers);
// these pin every copy the device also defines to the device's value.
#define PATIORA_SAME_AS_DEVICE(name) static_assert(resource_ids::name == name, #name)
// Each of these lines becomes a compile-time assertion that names the constant when the values
// differ. The device names must be real constants: a macro would be expanded inside the argument,
// and resource_ids::1 does not compile. Add a line here when the scripts start to use another
// style or id that the device defines.
PATIORA_SAME_AS_DEVICE(IDOK);
PATIORA_SAME_AS_DEVICE(IDCANCEL);
PATIORA_SAME_AS_DEVICE(WS_POPUP);
PATIORA_SAME_AS_DEVICE(WS_CHILD);
PATIORA_SAME_AS_DEVICE(WS_VISIBLE);
PATIORA_SAME_AS_DEVICE(WS_DISABLED);
PATIORA_SAME_AS_DEVICE(WS_CLIPSIBLINGS);
PATIORA_SAME_AS_DEVICE(WS_CLIPCHILDREN);
PATIORA_SAME_AS_DEVICE(WS_CAPTION);
PATIORA_SAME_AS_DEVICE(WS_BORDER);
PATIORA_SAME_AS_DEVICE(WS_VSCROLL);
PATIORA_SAME_AS_DEVICE(WS_HSCROLL);
PATIORA_SAME_AS_DEVICE(WS_SYSMENU);
PATIORA_SAME_AS_DEVICE(WS_GROUP);
PATIORA_SAME_AS_DEVICE(WS_TABSTOP);
PATIORA_SAME_AS_DEVICE(WS_EX_CLIENTEDGE);
PATIORA_SAME_AS_DEVICE(WS_EX_CONTROLPARENT);
PATIORA_SAME_AS_DEVICE(DS_SETFONT);
PATIORA_SAME_AS_DEVICE(DS_MODALFRAME);
PATIORA_SAME_AS_DEVICE(DS_CONTROL);
PATIORA_SAME_AS_DEVICE(DS_CENTER);
PATIORA_SAME_AS_DEVICE(BS_PUSHBUTTON);
PATIORA_SAME_AS_DEVICE(BS_DEFPUSHBUTTON);
PATIORA_SAME_AS_DEVICE(BS_CHECKBOX);
PATIORA_SAME_AS_DEVICE(BS_AUTOCHECKBOX);
PATIORA_SAME_AS_DEVICE(BS_OWNERDRAW);
PATIORA_SAME_AS_DEVICE(BS_NOTIFY);
PATIORA_SAME_AS_DEVICE(SS_LEFT);
PATIORA_SAME_AS_DEVICE(SS_CENTER);
PATIORA_SAME_AS_DEVICE(SS_RIGHT);
PATIORA_SAME_AS_DEVICE(SS_BITMAP);
PATIORA_SAME_AS_DEVICE(SS_NOPREFIX);
PATIORA_SAME_AS_DEVICE(SS_NOTIFY);
PATIORA_SAME_AS_DEVICE(SS_CENTERIMAGE);
PATIORA_SAME_AS_DEVICE(ES_LEFT);
PATIORA_SAME_AS_DEVICE(ES_AUTOHSCROLL);
PATIORA_SAME_AS_DEVICE(ES_READONLY);
PATIORA_SAME_AS_DEVICE(ES_NUMBER);
PATIORA_SAME_AS_DEVICE(CBS_DROPDOWNLIST);
PATIORA_SAME_AS_DEVICE(LBS_NOTIFY);
PATIORA_SAME_AS_DEVICE(LBS_SORT);
PATIORA_SAME_AS_DEVICE(LBS_HASSTRINGS);
PATIORA_SAME_AS_DEVICE(LBS_NOINTEGRALHEIGHT);
PATIORA_SAME_AS_DEVICE(LVS_REPORT);
PATIORA_SAME_AS_DEVICE(LVS_SINGLESEL);
PATIORA_SAME_AS_DEVICE(LVS_NOSORTHEADER);
PATIORA_SAME_AS_DEVICE(TCS_BOTTOM);
// Written out because the two names differ, which the macro cannot express. The bitmap test below
// counts drawn pixels against the platform's key, so both sides must agree on the colour.
static_assert(resource_ids::MENU_IMAGE_KEY == ce::res::kMenuBarImageKey);
#undef PATIORA_SAME_AS_DEVICE

namespace {

// Reads a string without a copy buffer: size 0 makes LoadStringW store a pointer into the table
// and return the length. The result is built from that length, not from a terminator. An id
// without a string leaves the pointer null and gives an empty result, which the menu bar test uses
// to detect missing captions.
std::u16string String(UINT id) {
    LPCWSTR text = nullptr;
    const int length = LoadStringW(nullptr, id, reinterpret_cast<LPWSTR>(&text), 0);
    return text ? std::u16string(text, static_cast<std::size_t>(length)) : std::u16string();
}

TEST(UiResources, StringTableTexts) {
    struct Case {
        UINT id;
        std::u16string text;
    };
    // Texts are compared in full, including line breaks and the space that ends the no-skins text.
    // The IDM_ rows look strings up under command numbers, so renumbering a command also moves its
    // string.
    const Case cases[] = {
        {resource_ids::IDS_EDITION_NAME, u"Fortalis"},
        {resource_ids::IDS_LOSS_CAPTION, u"Sorry\u2026"},
        {resource_ids::IDS_LOSS_TEXT,
         u"You lose.\nPlease tap \"New Game\" to start a new deal, \"Restart\" to try again "
         u"with the same deal or \"Undo\" to cancel the previous move."},
        {resource_ids::IDS_GAME_RULES_TITLE, u"Game Rules"},
        {resource_ids::IDS_ABOUT_TITLE, u"About"},
        {resource_ids::IDS_STATISTICS_TITLE, u"Statistics"},
        {resource_ids::IDS_NO_UNDO_CAPTION, u"No Undo"},
        {resource_ids::IDS_NO_UNDO_TEXT, u"Undo not available."},
        {resource_ids::IDS_TIME_UP_CAPTION, u"Sorry\u2026"},
        {resource_ids::IDS_TIME_UP_TEXT,
         u"Your time is up.\nPlease tap \"New Game\" to start a new deal or \"Restart\" to "
         u"try again with the same deal."},
        {resource_ids::IDS_CONFIRM_CAPTION, u"Confirmation"},
        {resource_ids::IDS_CLEAR_BEST_TIMES_TEXT,
         u"Are you sure you want to clear best times for the current solitaire?"},
        {resource_ids::IDS_OPTIONS_TITLE, u"Options"},
        {resource_ids::IDS_GAME_PAGE, u"Game"},
        {resource_ids::IDS_INTERFACE_PAGE, u"Interface"},
        {resource_ids::IDS_BEST_TIMES_TITLE, u"Best Times"},
        {resource_ids::IDS_QUALIFY_TITLE, u"Congratulations!"},
        {resource_ids::IDS_CLEAR_STATISTICS_TEXT,
         u"Are you sure you want to clear statistics for the current solitaire?"},
        {resource_ids::IDS_ABNORMAL_END_CAPTION, u"Warning"},
        {resource_ids::IDS_ABNORMAL_END_TEXT,
         u"The last program session was finished abnormally. Do you want to reset all your "
         u"preferences to defaults?"},
        {resource_ids::IDS_SKINS_TITLE, u"Skins"},
        {resource_ids::IDS_CORRUPTED_CAPTION, u"Application Corrupted"},
        {resource_ids::IDS_CORRUPTED_TEXT, u"The application is corrupted. Please, reinstall it."},
        {resource_ids::IDS_WIN_CAPTION, u"Congratulations!"},
        {resource_ids::IDS_WIN_TEXT, u"You win.\nPlease tap \"New Game\" to start a new deal."},
        {resource_ids::IDS_NO_SKINS_CAPTION, u"No Skins"},
        {resource_ids::IDS_NO_SKINS_TEXT,
         u"No skins found. Please, reinstall the application or copy some skins to "},
        {resource_ids::IDS_ADVANCED_PAGE, u"Advanced"},
        {resource_ids::IDM_GAME_RULES, u"Help"},
        {resource_ids::IDM_UNDO, u"Undo"},
        {resource_ids::IDM_NEXT_MOVE, u"Show Next Move"},
        {resource_ids::IDM_MENU, u"Menu"},
        {resource_ids::IDM_NEW_GAME, u"New Game"},
        {resource_ids::IDM_RESTART, u"Restart"},
        {resource_ids::IDM_CLOSE, u"Close"},
        {resource_ids::IDM_CLEAR, u"Clear"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(String(c.id), c.text);
    }
}

TEST(UiResources, HelpTextsOfTheOptionsPages) {
    // Only the start or end of these long texts is pinned, so wording in the middle can change
    // without touching this test, except where the two advanced texts are compared with each
    // other.
    const std::u16string advanced = String(resource_ids::IDS_ADVANCED_PAGE_HELP);
    const std::u16string withoutSoftkeys = String(resource_ids::IDS_ADVANCED_PAGE_HELP_NO_SOFTKEYS);
    EXPECT_TRUE(String(resource_ids::IDS_GAME_PAGE_HELP).starts_with(u"<b>Timed Game</b><br>"));
    EXPECT_TRUE(String(resource_ids::IDS_INTERFACE_PAGE_HELP)
                    .ends_with(u"in the game field bottom right corner."));
    EXPECT_TRUE(advanced.ends_with(u"Otherwise main menu will be an icon based."));
    // At an intermediate scale the advanced page's help lacks its last paragraph.
    EXPECT_TRUE(withoutSoftkeys.ends_with(u"for Keyboard playing method."));
    // The shorter text must be an exact prefix of the longer one, so an edit to the shared part
    // has to be made in both strings.
    EXPECT_EQ(advanced.substr(0, withoutSoftkeys.size()), withoutSoftkeys);
    EXPECT_TRUE(advanced.substr(withoutSoftkeys.size()).starts_with(u"<br><br><b>Softkey Menu"));
}

// A popup item as its text and command; a separator is ("-", 0).
using PopupItem = std::pair<std::string, UINT>;
using PopupLines = std::vector<PopupItem>;

// Flattens the first popup of a menu resource into text and command pairs, in menu order, so that
// whole menus can be compared with one equality check. Nested popups are not followed; only the
// items directly in that popup are listed.
PopupLines PopupItems(UINT menuId) {
    PopupLines lines;
    HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(menuId));
    HMENU popup = GetSubMenu(menu, 0);
    // Without a popup at position 0 the list stays empty, which differs from each list expected
    // below and so fails the comparison instead of reading through a null result.
    if (!popup) {
        return lines;
    }
    for (const ce::res::MenuItem& item : ce::res::FindMenu(popup)->items) {
        std::string text;
        // Narrows the text to plain characters. The ellipsis becomes three dots, so the expected
        // lists write "Options..." for a menu text ending in U+2026. Other characters are simply
        // cast, which keeps only ASCII intact.
        for (char16_t c : item.text) {
            text += c == u'\u2026' ? std::string("...") : std::string(1, static_cast<char>(c));
        }
        // A separator is reduced to one fixed pair, whatever text or id its item carries, so the
        // expected lists can repeat a single constant.
        lines.push_back((item.flags & MF_SEPARATOR) ? PopupItem{"-", 0} : PopupItem{text, item.id});
    }
    // The lines own copies of the texts, so the menu can go before they are returned.
    DestroyMenu(menu);
    return lines;
}

TEST(UiResources, PopupMenus) {
    namespace ids = resource_ids;
    const PopupItem separator{"-", 0};
    // The two main menus share this head and the tail below. Equality is by position, so moving an
    // item in the scripts means moving it here as well.
    const PopupLines top{{"New Game", ids::IDM_NEW_GAME},
                         {"Restart Game", ids::IDM_RESTART},
                         {"Redo", ids::IDM_REDO},
                         {"Game Number...", ids::IDM_GAME_NUMBER},
                         {"Solve", ids::IDM_SOLVE}};
    const PopupLines bottom{separator,
                            {"Best Times...", ids::IDM_BEST_TIMES},
                            {"Statistics...", ids::IDM_STATISTICS},
                            separator,
                            {"Options...", ids::IDM_OPTIONS},
                            {"Skins...", ids::IDM_SKINS},
                            separator,
                            {"About...", ids::IDM_ABOUT}};
    // Five head lines and eight tail lines, separators included, make the 13 items of the icon
    // menu. The softkey menu puts two more between them and has 15.
    PopupLines iconMenu = top;
    iconMenu.insert(iconMenu.end(), bottom.begin(), bottom.end());
    EXPECT_EQ(PopupItems(ids::IDR_ICON_BAR_MENU), iconMenu);
    // The softkey form has no buttons for these two, so its menu holds them.
    PopupLines softkeyMenu = top;
    softkeyMenu.push_back({"Show Next Move", ids::IDM_NEXT_MOVE});
    softkeyMenu.push_back({"Game Rules...", ids::IDM_GAME_RULES});
    softkeyMenu.insert(softkeyMenu.end(), bottom.begin(), bottom.end());
    EXPECT_EQ(PopupItems(ids::IDR_SOFTKEY_BAR_MENU), softkeyMenu);
    EXPECT_EQ(PopupItems(ids::IDR_HELP_CANCEL_MENU),
              (PopupLines{{"Help...", ids::IDM_HELP}, separator, {"Cancel", ids::IDCANCEL}}));
    EXPECT_EQ(PopupItems(ids::IDR_RESTART_UNDO_MENU),
              (PopupLines{{"Restart", ids::IDM_RESTART}, {"Undo", ids::IDM_UNDO}}));
}

// Expected fields of one bar button, compared one by one with the parsed resource. The image is an
// index or kMenuBarNoImage for a caption, and the popup is a submenu index or kMenuBarNoPopup.
// Style and string id are not listed, since the test checks those by rule rather than by value.
struct Button {
    std::uint16_t command;
    std::uint16_t image;
    std::uint16_t popup;
};

TEST(UiResources, MenuBars) {
    constexpr std::uint16_t text = ce::res::kMenuBarNoImage;
    constexpr std::uint16_t none = ce::res::kMenuBarNoPopup;
    // Separators are listed with command 0 and image 0, and they count as buttons: the icon bar
    // has six entries, of which four can be tapped.
    constexpr std::uint16_t separator = 0;
    struct Case {
        UINT id;
        // Menu resource that the bar's popup indexes refer to, or 0 for a bar whose buttons open
        // no popup.
        std::uint16_t menu;
        std::vector<Button> buttons;
    };
    namespace ids = resource_ids;
    const Case cases[] = {
        {ids::IDR_ICON_BAR,
         ids::IDR_ICON_BAR_MENU,
         {{ids::IDM_UNDO, 0, none},
          {ids::IDM_NEXT_MOVE, 1, none},
          {separator, 0, none},
          {ids::IDM_GAME_RULES, 2, none},
          {separator, 0, none},
          {ids::IDM_MENU, 3, 0}}},
        {ids::IDR_OK_MENU_BAR,
         ids::IDR_HELP_CANCEL_MENU,
         {{ids::IDOK, text, none}, {ids::IDM_MENU, text, 0}}},
        {ids::IDR_CLOSE_BAR, 0, {{ids::IDOK, text, none}}},
        {ids::IDR_OK_CANCEL_BAR, 0, {{ids::IDOK, text, none}, {ids::IDCANCEL, text, none}}},
        {ids::IDR_TIME_UP_BAR,
         0,
         {{ids::IDM_NEW_GAME, text, none}, {ids::IDM_RESTART, text, none}}},
        {ids::IDR_LOSS_BAR,
         ids::IDR_RESTART_UNDO_MENU,
         {{ids::IDM_NEW_GAME, text, none}, {ids::IDM_MENU, text, 0}}},
        {ids::IDR_CLOSE_CLEAR_BAR, 0, {{ids::IDCANCEL, text, none}, {ids::IDM_CLEAR, text, none}}},
        {ids::IDR_SOFTKEY_BAR,
         ids::IDR_SOFTKEY_BAR_MENU,
         {{ids::IDM_UNDO, text, none}, {ids::IDM_MENU, text, 0}}},
        {ids::IDR_NEW_GAME_BAR, 0, {{ids::IDM_NEW_GAME, text, none}}},
        {ids::IDR_LOST_DEAL_BAR, 0, {{ids::IDM_UNDO, text, none}, {ids::IDCANCEL, text, none}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Goes to the table entry directly because the raw bytes are needed twice: once for the
        // fixed offset and once for the parser.
        const ce::res::ResourceEntry* entry =
            ce::res::FindEntry(nullptr, MAKEINTRESOURCEW(c.id), RT_RCDATA);
        ASSERT_NE(entry, nullptr);
        const auto bytes = ce::res::EntryBytes(*entry);
        // A bar with one button has no second command to read. With 4 leading bytes and 14 for
        // each button, the second button starts at 4 + 14 = 18 and its command lies 2 bytes
        // further, at 20. The value is joined low byte first.
        if (c.buttons.size() > 1) {
            // The menu bar wrapper reads the second button's command at byte 20.
            EXPECT_EQ(bytes[20] | (bytes[21] << 8), c.buttons[1].command);
        }
        const auto bar = ce::res::ParseMenuBar(bytes);
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->menuId, c.menu);
        // Has to stop the test on a mismatch, because the loop uses one index for both lists.
        ASSERT_EQ(bar->buttons.size(), c.buttons.size());
        for (std::size_t i = 0; i < c.buttons.size(); ++i) {
            SCOPED_TRACE(i);
            const ce::res::MenuBarButton& b = bar->buttons[i];
            EXPECT_EQ(b.command, c.buttons[i].command);
            EXPECT_EQ(b.image, c.buttons[i].image);
            EXPECT_EQ(b.popup, c.buttons[i].popup);
            // Separators have neither caption nor popup, so the string check below does not apply
            // to them.
            if (b.style == ce::res::kMenuBarStyleSeparator) {
                continue;
            }
            // Every caption or tool tip exists, and every popup is in the bar's menu.
            EXPECT_FALSE(String(b.stringId).empty());
            // The popup index is a position in the menu that the bar itself names, so the bar and
            // its menu have to be changed together. A button with a popup must also carry the
            // drop-down style.
            if (b.popup != none) {
                HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(bar->menuId));
                EXPECT_NE(GetSubMenu(menu, b.popup), nullptr);
                DestroyMenu(menu);
                EXPECT_TRUE(b.style & ce::res::kMenuBarStyleDropDown);
            }
        }
    }
}

TEST(UiResources, AcceleratorTable) {
    // Loads the table through the public call and then looks behind the handle, since the entries
    // are easiest to check in parsed form.
    HACCEL table = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(resource_ids::IDR_ACCELERATORS));
    const auto* entries = ce::res::FindAccelerators(table);
    ASSERT_NE(entries, nullptr);
    // Must hold before the entries are indexed; it also means that a new shortcut has to be added
    // to this test.
    ASSERT_EQ(entries->size(), 2u);
    // The flags are compared as a whole, so an added Shift or Alt would fail as well. With
    // FVIRTKEY the key is a virtual-key code, and for letters that equals the capital letter.
    EXPECT_EQ((*entries)[0].flags, FVIRTKEY | FCONTROL | FNOINVERT);
    EXPECT_EQ((*entries)[0].key, 'A');
    EXPECT_EQ((*entries)[0].command, resource_ids::IDM_ABOUT);
    EXPECT_EQ((*entries)[1].flags, FVIRTKEY | FCONTROL | FNOINVERT);
    EXPECT_EQ((*entries)[1].key, 'Y');
    EXPECT_EQ((*entries)[1].command, resource_ids::IDM_REDO);
}

TEST(UiResources, HighResolutionAwareness) {
    HRSRC found = FindResourceW(nullptr, u"HI_RES_AWARE", u"CEUX");
    ASSERT_NE(found, nullptr);
    // Asserted first because both bytes are read below.
    ASSERT_EQ(SizeofResource(nullptr, found), 2u);
    const auto* bytes =
        static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, found)));
    // Joins the bytes low first: 01 00 gives 1.
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), 1);
}

// Finds and decodes a bitmap resource. An empty result means that there is no such entry or that
// ParseImage did not accept its bytes.
std::optional<ce::res::ImagePixels> Bitmap(UINT id) {
    const ce::res::ResourceEntry* entry =
        ce::res::FindEntry(nullptr, MAKEINTRESOURCEW(id), RT_BITMAP);
    return entry ? ce::res::ParseImage(ce::res::EntryBytes(*entry)) : std::nullopt;
}

TEST(UiResources, BitmapsOfTheScreenClass) {
    // Each deliverable carries only its own screen class's pictures.
    const int scale = PATIORA_VGA_TABLE ? 2 : 1;
    const UINT icons =
        PATIORA_VGA_TABLE ? resource_ids::IDB_MENU_ICONS_VGA : resource_ids::IDB_MENU_ICONS;
    const UINT logo = PATIORA_VGA_TABLE ? resource_ids::IDB_LOGO_VGA : resource_ids::IDB_LOGO;
    // The ids of the other screen class must yield nothing, so pictures that slip into the wrong
    // table are noticed.
    EXPECT_FALSE(Bitmap(PATIORA_VGA_TABLE ? resource_ids::IDB_MENU_ICONS
                                          : resource_ids::IDB_MENU_ICONS_VGA));
    EXPECT_FALSE(Bitmap(PATIORA_VGA_TABLE ? resource_ids::IDB_LOGO : resource_ids::IDB_LOGO_VGA));

    const auto strip = Bitmap(icons);
    ASSERT_TRUE(strip);
    // Four icons of 16 pixels side by side: 64 by 16 at scale 1 and 128 by 32 at scale 2.
    EXPECT_EQ(strip->width, 4 * 16 * scale);
    EXPECT_EQ(strip->height, 16 * scale);
    // Each icon is drawn on the key colour: its corner is clear, and it covers some ground.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Left edge of icon i. In the top row the column is also the pixel index, so the corner
        // can be read without a row offset.
        const int left = i * 16 * scale;
        EXPECT_EQ(strip->pixels[static_cast<std::size_t>(left)], ce::res::kMenuBarImageKey);
        std::size_t drawn = 0;
        for (int y = 0; y < 16 * scale; ++y) {
            for (int x = left; x < left + 16 * scale; ++x) {
                // Each comparison adds 0 or 1, which counts the pixels that differ from the key
                // colour. Rows follow each other in the array, so pixel (x, y) is at y * width +
                // x.
                drawn += strip->pixels[static_cast<std::size_t>(y * strip->width + x)] !=
                         ce::res::kMenuBarImageKey;
            }
        }
        // At least an eighth of the icon must be exceeded: more than 32 of 256 pixels at scale 1,
        // or 128 of 1024 at scale 2. This catches a blank picture without fixing the drawing.
        EXPECT_GT(drawn, static_cast<std::size_t>(16 * scale * 16 * scale / 8));
    }

    const auto about = Bitmap(logo);
    ASSERT_TRUE(about);
    EXPECT_EQ(about->width, 64 * scale);
    EXPECT_EQ(about->height, 64 * scale);
}

TEST(UiResources, ProgramIcon) {
    // Each size must come back exactly as asked, so an image of another size does not pass.
    for (int size : {16, 32, 64}) {
        SCOPED_TRACE(size);
        const ce::res::Icon* icon = ce::res::FindIcon(ce::res::LoadIconImage(
            nullptr, MAKEINTRESOURCEW(resource_ids::IDI_PROGRAM), size, size));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->width, size);
        EXPECT_EQ(icon->mask[0], 0);  // the corner is clear
        // The mask holds one value per pixel, row by row, with 1 where the icon is drawn. For size
        // 16 the middle is at 8 * 16 + 8 = 136.
        EXPECT_EQ(icon->mask[static_cast<std::size_t>(size / 2 * size + size / 2)], 1);
    }
}

// The game definitions the build assembled, byte for byte, in id order from the first.
TEST(UiResources, GameDefinitionsWhenTheBuildMadeThem) {
    // The build passes the source paths as one text separated by '|'. An empty text gives no
    // paths, so the count must be 0, the loop is skipped, and the last check expects even the
    // first id to be absent.
    std::vector<std::string> paths;
    std::stringstream list(PATIORA_SOLDB_PATHS);
    for (std::string path; std::getline(list, path, '|');) {
        paths.push_back(path);
    }
    // Compares the list with the separately passed count, since the last check derives the first
    // unused id from that count.
    ASSERT_EQ(paths.size(), static_cast<std::size_t>(PATIORA_SOLDB_COUNT));
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Ids are handed out by position, so the order of the paths must match the order in which
        // the build numbered the resources.
        const UINT id = resource_ids::IDR_FIRST_GAME_DEFINITION + static_cast<UINT>(i);
        SCOPED_TRACE(id);
        // Binary mode keeps line endings as they are; translating them would break the byte
        // comparison on some systems.
        std::ifstream in(paths[i], std::ios::binary);
        const std::string expected{std::istreambuf_iterator<char>(in), {}};
        HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), u"SOLDB");
        ASSERT_NE(found, nullptr);
        // The sizes must agree before the comparison below reads expected.size() bytes from the
        // resource.
        ASSERT_EQ(SizeofResource(nullptr, found), expected.size());
        const auto* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
        EXPECT_EQ(std::string(bytes, expected.size()), expected);
    }
    // The id right after the last definition must be free, so a surplus definition at the end is
    // noticed.
    EXPECT_EQ(FindResourceW(
                  nullptr,
                  MAKEINTRESOURCEW(resource_ids::IDR_FIRST_GAME_DEFINITION + PATIORA_SOLDB_COUNT),
                  u"SOLDB"),
              nullptr);
}

}  // namespace
