// Dialog templates (RT_DIALOG): the dialog's frame and its controls, in dialog units.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ce/types.h"

namespace ce::res {

struct DialogControl {
    std::uint32_t style;
    std::uint32_t exStyle;
    std::int16_t x, y, cx, cy;
    std::uint16_t id;
    std::u16string className;
    std::u16string text;
};

struct DialogTemplate {
    std::uint32_t style;
    std::uint32_t exStyle;
    std::int16_t x, y, cx, cy;
    std::uint16_t fontPointSize;  // 0: the device's dialog font
    std::uint16_t fontWeight;
    std::u16string fontFace;
    std::u16string caption;
    std::vector<DialogControl> controls;
};

// Reads a compiled template; nullopt when the bytes are short or have bytes left over.
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const unsigned char> bytes);

// Finds and reads template `name` of `instance`; nullopt with the last error set when it is
// missing (the lookup's error) or damaged (ERROR_RESOURCE_DATA_NOT_FOUND).
std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE instance, LPCWSTR name);

}  // namespace ce::res
