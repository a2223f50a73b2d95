// The compiled layouts of menu bars, dialog templates, bitmaps and icons, and their readers'
// refusal of damaged bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ce/resources.h"
#include "res/dialog_template.h"
#include "res/icon.h"
#include "res/image_resource.h"
#include "res/menubar_resource.h"
#include "res/resource_table.h"

namespace {

// Checks compiled resources at two levels: the raw bytes found in the resource table, and the
// structures the parsers make of them. Bytes copies an entry into a vector the test owns, so that
// a test can cut, lengthen or alter it and hand it back to ParseMenuBar, ParseDialogTemplate or
// ParseImage. A missing entry gives an empty vector, which then fails the size check or the parse
// instead of crashing. Icons are reached through handles, by way of LoadIconImage or LoadIconW and
// then FindIcon.
std::vector<unsigned char> Bytes(LPCWSTR name, LPCWSTR type) {
    const ce::res::ResourceEntry* entry = ce::res::FindEntry(nullptr, name, type);
    if (!entry) {
        return {};
    }
    const auto bytes = ce::res::EntryBytes(*entry);
    return {bytes.begin(), bytes.end()};
}

// Words are stored low byte first: FE FF reads as 0xFFFE. Using at() makes an offset past the end
// throw instead of reading stray memory.
std::uint16_t WordAt(const std::vector<unsigned char>& bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes.at(offset) | (bytes.at(offset + 1) << 8));
}

TEST(MenuBarResource, HoldsTheMenuIdAndSevenWordsPerButton) {
    const std::vector<unsigned char> bytes = Bytes(MAKEINTRESOURCEW(300), RT_RCDATA);
    const std::vector<std::uint16_t> expected = {
        200,    2,                               // menu id, button count
        0xFFFE, 120, 0x04, 0x10, 1,  0, 0xFFFF,  // text button, no popup
        0xFFFE, 100, 0x04, 0x18, 16, 0, 0,       // text button opening popup 0
    };
    // Two header words and two buttons of seven words make 16 words, or 32 bytes, with no padding
    // or trailer.
    ASSERT_EQ(bytes.size(), expected.size() * 2);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(WordAt(bytes, 2 * i), expected[i]) << "word " << i;
    }
    // Byte 20 is word 10: two header words, seven for the first button, then the second button's
    // leading 0xFFFE.
    EXPECT_EQ(WordAt(bytes, 20), 100);  // the second button's command, where the menu bar reads it

    const auto bar = ce::res::ParseMenuBar(bytes);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->menuId, 200);
    ASSERT_EQ(bar->buttons.size(), 2u);
    EXPECT_EQ(bar->buttons[1].popup, 0);
    EXPECT_EQ(bar->buttons[1].stringId, 16);
}

TEST(MenuBarResource, ImageButtonsAndSeparators) {
    const auto bar = ce::res::ParseMenuBar(Bytes(MAKEINTRESOURCEW(301), RT_RCDATA));
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->buttons.size(), 2u);
    EXPECT_EQ(bar->buttons[0].image, 2);
    EXPECT_EQ(bar->buttons[0].style, ce::res::kMenuBarStyleButton);
    EXPECT_EQ(bar->buttons[1].style, ce::res::kMenuBarStyleSeparator);
    // A separator opens nothing, so it carries the no-popup mark; popup 0 would be a real index.
    EXPECT_EQ(bar->buttons[1].popup, ce::res::kMenuBarNoPopup);
}

TEST(MenuBarResource, DamagedBytesAreRefused) {
    std::vector<unsigned char> bytes = Bytes(MAKEINTRESOURCEW(300), RT_RCDATA);
    // The cuts are an empty resource, one that ends inside the four-byte header, and one that
    // splits the last word.
    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, bytes.size() - 1}) {
        EXPECT_FALSE(ce::res::ParseMenuBar({bytes.data(), cut})) << cut;
    }
    // Byte 2 is the low byte of the button count. Three buttons need 2 + 3 * 7 = 23 words, or 46
    // bytes, and only 32 are there.
    bytes[2] = 3;  // claims a button more than it holds
    EXPECT_FALSE(ce::res::ParseMenuBar(bytes));
}

TEST(DialogTemplate, ReadsFrameAndControls) {
    const std::vector<unsigned char> bytes = Bytes(MAKEINTRESOURCEW(600), RT_DIALOG);
    const auto dialog = ce::res::LoadDialogTemplate(nullptr, MAKEINTRESOURCEW(600));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->style, 0x50000000u);
    EXPECT_EQ(dialog->cx, 160);
    EXPECT_EQ(dialog->cy, 120);
    EXPECT_EQ(dialog->fontPointSize, 8);
    EXPECT_EQ(dialog->fontWeight, 700);
    EXPECT_EQ(dialog->fontFace, u"Tahoma");
    EXPECT_EQ(dialog->caption, u"Title");
    ASSERT_EQ(dialog->controls.size(), 2u);
    const ce::res::DialogControl& check = dialog->controls[0];
    EXPECT_EQ(check.className, u"BUTTON");
    EXPECT_EQ(check.id, 5000);
    EXPECT_EQ(check.text, u"Check");
    EXPECT_EQ(check.style, 0x10003u);
    EXPECT_EQ(check.x, 7);
    EXPECT_EQ(check.cx, 80);
    // Positions are signed, so a control may start left of the dialog's origin.
    EXPECT_EQ(dialog->controls[1].x, -1);
    EXPECT_EQ(dialog->controls[1].exStyle, 0u);

    for (std::size_t cut : {std::size_t{0}, std::size_t{10}, bytes.size() - 1}) {
        EXPECT_FALSE(ce::res::ParseDialogTemplate({bytes.data(), cut})) << cut;
    }
    std::vector<unsigned char> longer = bytes;
    // The parser must use up the input exactly; one spare byte after the last control is refused
    // just like a missing one.
    longer.push_back(0);
    EXPECT_FALSE(ce::res::ParseDialogTemplate(longer));
    EXPECT_FALSE(ce::res::LoadDialogTemplate(nullptr, MAKEINTRESOURCEW(601)));
}

TEST(BitmapResource, TransparentPixelsBlendOrBecomeTheKey) {
    const auto blended = ce::res::ParseImage(Bytes(MAKEINTRESOURCEW(500), RT_BITMAP));
    ASSERT_TRUE(blended);
    EXPECT_EQ(blended->width, 3);
    EXPECT_EQ(blended->height, 2);
    // Opaque pixels keep their colour; transparent ones blend over white.
    EXPECT_EQ(blended->pixels, (std::vector<std::uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF,
                                                           0xFFFFFF, 0xFF7F7F}));
    const auto keyed = ce::res::ParseImage(Bytes(MAKEINTRESOURCEW(501), RT_BITMAP));
    ASSERT_TRUE(keyed);
    // With a key colour the clear fifth pixel becomes 0xFF00FF instead of white, and the last
    // pixel is full red with no white mixed in.
    EXPECT_EQ(keyed->pixels, (std::vector<std::uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF,
                                                         0xFF00FF, 0xFF0000}));

    std::vector<unsigned char> bytes = Bytes(MAKEINTRESOURCEW(500), RT_BITMAP);
    // The pixel data must have the full length that the image's size calls for, so one byte less
    // is refused.
    bytes.pop_back();
    EXPECT_FALSE(ce::res::ParseImage(bytes));
}

TEST(Icons, LoadTheImageNearestTheSizeAsked) {
    struct Case {
        int cx;
        int expected;
    };
    // A size between two images takes the larger one: 20 gives 32 although 16 is closer in number.
    // Sizes above the largest image give the largest, and 0 stands for the default of 32.
    for (const Case& c : {Case{16, 16}, Case{20, 32}, Case{32, 32}, Case{64, 32}, Case{0, 32}}) {
        SCOPED_TRACE(c.cx);
        HICON icon = ce::res::LoadIconImage(nullptr, MAKEINTRESOURCEW(101), c.cx, c.cx);
        const ce::res::Icon* image = ce::res::FindIcon(icon);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, c.expected);
        EXPECT_EQ(image->height, c.expected);
    }
}

TEST(Icons, CarryPixelsAndMask) {
    HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(101));
    const ce::res::Icon* image = ce::res::FindIcon(icon);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->mask.size(), 32u * 32u);
    EXPECT_EQ(image->mask[0], 0);             // transparent corner
    // The mask holds one entry per pixel, row by row, so row 16, column 16 of a 32-wide image is
    // at 16 * 32 + 16.
    EXPECT_EQ(image->mask[16 * 32 + 16], 1);  // opaque centre
    EXPECT_EQ(image->pixels[16 * 32 + 16], 0x0A141Eu);
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(101)), icon);  // shared
    // Two loads shared this handle, yet one DestroyIcon ends it: loads of an icon are not counted.
    // The stale handle is then refused by FindIcon and by a second DestroyIcon.
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(ce::res::FindIcon(icon), nullptr);
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(102)), nullptr);
}

}  // namespace
