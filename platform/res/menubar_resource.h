// Menu-bar resources (RT_RCDATA): which menu holds the popups and what each button is.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ce::res {

// Values of the button words.
constexpr std::uint16_t kMenuBarNoImage = 0xFFFE;  // a text button
constexpr std::uint16_t kMenuBarNoPopup = 0xFFFF;
constexpr std::uint16_t kMenuBarStateEnabled = 0x04;
constexpr std::uint16_t kMenuBarStyleButton = 0x00;
constexpr std::uint16_t kMenuBarStyleSeparator = 0x01;
constexpr std::uint16_t kMenuBarStyleDropDown = 0x08;
constexpr std::uint16_t kMenuBarStyleAutoSize = 0x10;

// Pixels of this colour (0x00RRGGBB) in a menu bar's image strip are not drawn.
constexpr std::uint32_t kMenuBarImageKey = 0xFF00FF;

struct MenuBarButton {
    std::uint16_t image;  // index into the bar's image strip, or kMenuBarNoImage
    std::uint16_t command;
    std::uint16_t state;
    std::uint16_t style;
    std::uint16_t stringId;  // caption of a text button, tool tip of an image button; 0 = none
    std::uint16_t popup;     // index of the popup in the bar's menu, or kMenuBarNoPopup
};

struct MenuBarResource {
    std::uint16_t menuId;  // the menu whose popups the buttons open; 0 = none
    std::vector<MenuBarButton> buttons;
};

// Reads the bytes of a menu-bar resource; nullopt when they are short or the size disagrees
// with the button count.
std::optional<MenuBarResource> ParseMenuBar(std::span<const unsigned char> bytes);

}  // namespace ce::res
