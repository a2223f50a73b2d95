// The byte layouts of the compiled resources, shared by the resource compiler (which writes
// them) and the loaders (which read them). Every field is little-endian; a "text" is a 16-bit
// length followed by that many UTF-16 code units.
//
// RT_STRING       bundle (id / 16) + 1 holds strings 16·(bundle − 1) … +15; per slot: length,
//                 the code units, one 0 unit (not counted). Stored as char16_t units.
// RT_MENU         item list: count, then per item flags (MF_*), id, text, and for MF_POPUP the
//                 popup's own item list.
// RT_RCDATA       menu-bar resources: menu id, button count, then per button seven words
//                 (image, command, state, style, string id, reserved 0, popup index).
// RT_ACCELERATOR  per entry four words: flags (FVIRTKEY …), key, command, 0.
// RT_BITMAP       width (u32), height (u32), then width × height pixels 0x00RRGGBB (u32), top row
//                 first.
// RT_ICON         as RT_BITMAP with pixels 0xAARRGGBB, alpha 0x00 (transparent) or 0xFF.
// RT_GROUP_ICON   count, then per image width, height, RT_ICON id (16 bits each).
// RT_DIALOG       style (u32), extended style (u32), x, y, cx, cy (i16, dialog units), font
//                 point size, font weight, font face (text), caption (text), control count;
//                 per control style, extended style, x, y, cx, cy, id (u16), class (text),
//                 text (text).
#pragma once

#include <cstdint>

namespace ce::res::format {

// Resource types by number, as the RT_* names of ce/resources.h carry them.
constexpr std::uint16_t kTypeBitmap = 2;
constexpr std::uint16_t kTypeIcon = 3;
constexpr std::uint16_t kTypeMenu = 4;
constexpr std::uint16_t kTypeDialog = 5;
constexpr std::uint16_t kTypeString = 6;
constexpr std::uint16_t kTypeAccelerator = 9;
constexpr std::uint16_t kTypeRcData = 10;
constexpr std::uint16_t kTypeGroupIcon = 14;

constexpr int kStringsPerBundle = 16;
constexpr std::uint16_t StringBundleId(std::uint32_t stringId) {
    return static_cast<std::uint16_t>((stringId >> 4) + 1);
}

constexpr int kMenuBarHeaderBytes = 4;
constexpr int kMenuBarButtonWords = 7;
constexpr int kAcceleratorEntryBytes = 8;
constexpr int kImageHeaderBytes = 8;
// Deepest popup nesting a menu resource may have.
constexpr int kMaxMenuDepth = 8;

}  // namespace ce::res::format
