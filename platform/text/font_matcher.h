// Chooses the font file for a face name, weight and slant through fontconfig.
#pragma once

#include <string>
#include <string_view>

namespace ce::text {

struct FontFileChoice {
    std::string path;               // empty when the host has no usable font at all
    int index = 0;                  // face index inside the file
    std::string family;             // the family actually chosen
    bool synthesizeBold = false;    // bold asked for, but the file is a lighter face
    bool synthesizeItalic = false;  // italic asked for, but the file is upright
};

// "Tahoma" resolves to the wine package's Tahoma when it is installed; any face the host does not
// have resolves to DejaVu Sans. An empty name means the device's interface face, Tahoma.
// Answers are cached; the same request always gives the same file.
const FontFileChoice& MatchFontFile(std::u16string_view face, int weight, bool italic);

}  // namespace ce::text
