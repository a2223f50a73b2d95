// The user-interface resources the program loads, as compiled into a deliverable's table.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ce/resources.h"
#include "res/accelerators.h"
#include "res/icon.h"
#include "res/image_resource.h"
#include "res/menu.h"
#include "res/menubar_resource.h"
#include "res/resource_table.h"

namespace {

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
    const Case cases[] = {
        {1, u"Fortalis"},
        {110, u"Sorry\u2026"},
        {111,
         u"You lose.\nPlease tap \"New Game\" to start a new deal, \"Restart\" to try again "
         u"with the same deal or \"Undo\" to cancel the previous move."},
        {115, u"Game Rules"},
        {116, u"About"},
        {117, u"Statistics"},
        {3000, u"No Undo"},
        {3001, u"Undo not available."},
        {3002, u"Sorry\u2026"},
        {3003,
         u"Your time is up.\nPlease tap \"New Game\" to start a new deal or \"Restart\" to "
         u"try again with the same deal."},
        {3004, u"Confirmation"},
        {3005, u"Are you sure you want to clear best times for the current solitaire?"},
        {3011, u"Options"},
        {3012, u"Game"},
        {3013, u"Interface"},
        {3014, u"Best Times"},
        {3015, u"Congratulations!"},
        {3018, u"Are you sure you want to clear statistics for the current solitaire?"},
        {3019, u"Warning"},
        {3020,
         u"The last program session was finished abnormally. Do you want to reset all your "
         u"preferences to defaults?"},
        {3021, u"Skins"},
        {3022, u"Application Corrupted"},
        {3023, u"The application is corrupted. Please, reinstall it."},
        {3024, u"Congratulations!"},
        {3025, u"You win.\nPlease tap \"New Game\" to start a new deal."},
        {3026, u"No Skins"},
        {3027, u"No skins found. Please, reinstall the application or copy some skins to "},
        {3028, u"Advanced"},
        {40001, u"Help"},
        {40002, u"Undo"},
        {40003, u"Show Next Move"},
        {40004, u"Menu"},
        {40005, u"New Game"},
        {40006, u"Restart"},
        {40008, u"Close"},
        {40010, u"Clear"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(String(c.id), c.text);
    }
}

TEST(UiResources, HelpTextsOfTheOptionsPages) {
    const std::u16string advanced = String(118);
    const std::u16string withoutSoftkeys = String(119);
    EXPECT_TRUE(String(113).starts_with(u"<b>Timed Game</b><br>"));
    EXPECT_TRUE(String(114).ends_with(u"in the game field bottom right corner."));
    EXPECT_TRUE(advanced.ends_with(u"Otherwise main menu will be an icon based."));
    // 119 is 118 without its last paragraph.
    EXPECT_TRUE(withoutSoftkeys.ends_with(u"for Keyboard playing method."));
    EXPECT_EQ(advanced.substr(0, withoutSoftkeys.size()), withoutSoftkeys);
    EXPECT_TRUE(advanced.substr(withoutSoftkeys.size()).starts_with(u"<br><br><b>Softkey Menu"));
}

// One line per popup item: "text id", or "-" for a separator.
std::vector<std::string> PopupItems(UINT menuId) {
    std::vector<std::string> lines;
    HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(menuId));
    HMENU popup = GetSubMenu(menu, 0);
    if (!popup) {
        return lines;
    }
    for (const ce::res::MenuItem& item : ce::res::FindMenu(popup)->items) {
        std::string text;
        for (char16_t c : item.text) {
            text += c == u'\u2026' ? std::string("...") : std::string(1, static_cast<char>(c));
        }
        lines.push_back((item.flags & MF_SEPARATOR) ? "-" : text + " " + std::to_string(item.id));
    }
    DestroyMenu(menu);
    return lines;
}

TEST(UiResources, PopupMenus) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(PopupItems(107),
              (Lines{"New Game 40005", "Restart Game 40006", "Redo 40031", "Game Number... 40032",
                     "Solve 40033", "-", "Best Times... 40009", "Statistics... 40018", "-",
                     "Options... 40007", "Skins... 40019", "-", "About... 40011"}));
    EXPECT_EQ(PopupItems(129),
              (Lines{"New Game 40005", "Restart Game 40006", "Redo 40031", "Game Number... 40032",
                     "Solve 40033", "Show Next Move 40003", "Game Rules... 40001", "-",
                     "Best Times... 40009", "Statistics... 40018", "-", "Options... 40007",
                     "Skins... 40019", "-", "About... 40011"}));
    EXPECT_EQ(PopupItems(108), (Lines{"Help... 9", "-", "Cancel 2"}));
    EXPECT_EQ(PopupItems(131), (Lines{"Restart 40006", "Undo 40002"}));
}

struct Button {
    std::uint16_t command;
    std::uint16_t image;
    std::uint16_t popup;
};

TEST(UiResources, MenuBars) {
    constexpr std::uint16_t text = ce::res::kMenuBarNoImage;
    constexpr std::uint16_t none = ce::res::kMenuBarNoPopup;
    constexpr std::uint16_t separator = 0;
    struct Case {
        UINT id;
        std::uint16_t menu;
        std::vector<Button> buttons;
    };
    const Case cases[] = {
        {107,
         107,
         {{40002, 0, none},
          {40003, 1, none},
          {separator, 0, none},
          {40001, 2, none},
          {separator, 0, none},
          {40004, 3, 0}}},
        {109, 108, {{1, text, none}, {40004, text, 0}}},
        {124, 0, {{1, text, none}}},
        {125, 0, {{1, text, none}, {2, text, none}}},
        {126, 0, {{40005, text, none}, {40006, text, none}}},
        {127, 131, {{40005, text, none}, {40004, text, 0}}},
        {128, 0, {{2, text, none}, {40010, text, none}}},
        {130, 129, {{40002, text, none}, {40004, text, 0}}},
        {132, 0, {{40005, text, none}}},
        {133, 0, {{40002, text, none}, {2, text, none}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ce::res::ResourceEntry* entry =
            ce::res::FindEntry(nullptr, MAKEINTRESOURCEW(c.id), RT_RCDATA);
        ASSERT_NE(entry, nullptr);
        const auto bytes = ce::res::EntryBytes(*entry);
        if (c.buttons.size() > 1) {
            // The menu bar wrapper reads the second button's command at byte 20.
            EXPECT_EQ(bytes[20] | (bytes[21] << 8), c.buttons[1].command);
        }
        const auto bar = ce::res::ParseMenuBar(bytes);
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->menuId, c.menu);
        ASSERT_EQ(bar->buttons.size(), c.buttons.size());
        for (std::size_t i = 0; i < c.buttons.size(); ++i) {
            SCOPED_TRACE(i);
            const ce::res::MenuBarButton& b = bar->buttons[i];
            EXPECT_EQ(b.command, c.buttons[i].command);
            EXPECT_EQ(b.image, c.buttons[i].image);
            EXPECT_EQ(b.popup, c.buttons[i].popup);
            if (b.style == ce::res::kMenuBarStyleSeparator) {
                continue;
            }
            // Every caption or tool tip exists, and every popup is in the bar's menu.
            EXPECT_FALSE(String(b.stringId).empty());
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
    HACCEL table = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(2));
    const auto* entries = ce::res::FindAccelerators(table);
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].flags, FVIRTKEY | FCONTROL | FNOINVERT);
    EXPECT_EQ((*entries)[0].key, 'A');
    EXPECT_EQ((*entries)[0].command, 40011);
    EXPECT_EQ((*entries)[1].flags, FVIRTKEY | FCONTROL | FNOINVERT);
    EXPECT_EQ((*entries)[1].key, 'Y');
    EXPECT_EQ((*entries)[1].command, 40031);
}

TEST(UiResources, HighResolutionAwareness) {
    HRSRC found = FindResourceW(nullptr, u"HI_RES_AWARE", u"CEUX");
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(SizeofResource(nullptr, found), 2u);
    const auto* bytes =
        static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, found)));
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), 1);
}

std::optional<ce::res::ImagePixels> Bitmap(UINT id) {
    const ce::res::ResourceEntry* entry =
        ce::res::FindEntry(nullptr, MAKEINTRESOURCEW(id), RT_BITMAP);
    return entry ? ce::res::ParseImage(ce::res::EntryBytes(*entry)) : std::nullopt;
}

TEST(UiResources, BitmapsOfTheScreenClass) {
    // Each deliverable carries only its own screen class's pictures.
    const int scale = PATIORA_VGA_TABLE ? 2 : 1;
    const UINT icons = PATIORA_VGA_TABLE ? 501 : 500;
    const UINT logo = PATIORA_VGA_TABLE ? 246 : 245;
    EXPECT_FALSE(Bitmap(PATIORA_VGA_TABLE ? 500 : 501));
    EXPECT_FALSE(Bitmap(PATIORA_VGA_TABLE ? 245 : 246));

    const auto strip = Bitmap(icons);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->width, 4 * 16 * scale);
    EXPECT_EQ(strip->height, 16 * scale);
    // Each icon is drawn on the key colour: its corner is clear, and it covers some ground.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int left = i * 16 * scale;
        EXPECT_EQ(strip->pixels[static_cast<std::size_t>(left)], ce::res::kMenuBarImageKey);
        std::size_t drawn = 0;
        for (int y = 0; y < 16 * scale; ++y) {
            for (int x = left; x < left + 16 * scale; ++x) {
                drawn += strip->pixels[static_cast<std::size_t>(y * strip->width + x)] !=
                         ce::res::kMenuBarImageKey;
            }
        }
        EXPECT_GT(drawn, static_cast<std::size_t>(16 * scale * 16 * scale / 8));
    }

    const auto about = Bitmap(logo);
    ASSERT_TRUE(about);
    EXPECT_EQ(about->width, 64 * scale);
    EXPECT_EQ(about->height, 64 * scale);
}

TEST(UiResources, ProgramIcon) {
    for (int size : {16, 32, 64}) {
        SCOPED_TRACE(size);
        const ce::res::Icon* icon =
            ce::res::FindIcon(ce::res::LoadIconImage(nullptr, MAKEINTRESOURCEW(101), size, size));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->width, size);
        EXPECT_EQ(icon->mask[0], 0);  // the corner is clear
        EXPECT_EQ(icon->mask[static_cast<std::size_t>(size / 2 * size + size / 2)], 1);
    }
}

// The game definitions the build assembled, byte for byte, in id order from 3900.
TEST(UiResources, GameDefinitionsWhenTheBuildMadeThem) {
    std::vector<std::string> paths;
    std::stringstream list(PATIORA_SOLDB_PATHS);
    for (std::string path; std::getline(list, path, '|');) {
        paths.push_back(path);
    }
    ASSERT_EQ(paths.size(), static_cast<std::size_t>(PATIORA_SOLDB_COUNT));
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const UINT id = 3900 + static_cast<UINT>(i);
        SCOPED_TRACE(id);
        std::ifstream in(paths[i], std::ios::binary);
        const std::string expected{std::istreambuf_iterator<char>(in), {}};
        HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), u"SOLDB");
        ASSERT_NE(found, nullptr);
        ASSERT_EQ(SizeofResource(nullptr, found), expected.size());
        const auto* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
        EXPECT_EQ(std::string(bytes, expected.size()), expected);
    }
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(3900 + PATIORA_SOLDB_COUNT), u"SOLDB"),
              nullptr);
}

}  // namespace
