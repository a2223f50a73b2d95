#include "text/font_matcher.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "core/utf8.h"

namespace ce::text {
namespace {

constexpr const char* kInterfaceFace = "Tahoma";
constexpr const char* kFallbackFace = "DejaVu Sans";

// Debian's wine fonts (Tahoma among them) live outside fontconfig's default folders.
constexpr const char* kExtraFontFolders[] = {"/usr/share/wine/fonts"};

// The process's own fontconfig configuration: the host's fonts, and from the extra folders the
// files of the families asked for that the host lacks.
class Configuration {
  public:
    Configuration() : config_(FcInitLoadConfigAndFonts()) {}
    ~Configuration() { FcConfigDestroy(config_); }
    Configuration(const Configuration&) = delete;
    Configuration& operator=(const Configuration&) = delete;

    FcConfig* Get() const { return config_; }

    // Adds the extra folders' files whose names start with `family` in lower case, spaces as
    // underscores ("Tahoma": tahoma.ttf and tahomabd.ttf), once per family; whether any was new.
    // Every file added is read on each start, so only the families in use are.
    bool AddExtraFilesOf(const std::string& family) {
        std::string stem;
        for (const char c : family) {
            stem += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (stem.empty() || !searched_.insert(stem).second) {
            return false;
        }
        bool added = false;
        for (const char* folder : kExtraFontFolders) {
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
                const std::filesystem::path& path = entry.path();
                if ((path.extension() == ".ttf" || path.extension() == ".otf") &&
                    path.filename().string().rfind(stem, 0) == 0) {
                    added |= FcConfigAppFontAddFile(
                                 config_, reinterpret_cast<const FcChar8*>(path.c_str())) == FcTrue;
                }
            }
        }
        return added;
    }

  private:
    FcConfig* config_;
    std::set<std::string> searched_;
};

Configuration& TheConfiguration() {
    static Configuration configuration;
    return configuration;
}

FcConfig* Config() {
    return TheConfiguration().Get();
}

bool HasFamily(FcPattern* font, const std::string& family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) {
            return true;
        }
    }
    return false;
}

// The best file of `family`; `exact` tells whether fontconfig had that family at all.
FontFileChoice Match(const std::string& family, int weight, bool italic, bool& exact) {
    FontFileChoice choice;
    exact = false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(Config(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(Config(), pattern, &result);
    FcPatternDestroy(pattern);
    if (!font) {
        return choice;
    }
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
        choice.path = reinterpret_cast<const char*>(file);
    }
    FcPatternGetInteger(font, FC_INDEX, 0, &choice.index);
    FcChar8* name = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &name) == FcResultMatch) {
        choice.family = reinterpret_cast<const char*>(name);
    }
    // fontconfig marks a face it would have to embolden or slant (and then reports the weight
    // or slant asked for), so both its marks and the face's own style count.
    int fileWeight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &fileWeight);
    int fileSlant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_SLANT, 0, &fileSlant);
    FcBool embolden = FcFalse;
    FcPatternGetBool(font, FC_EMBOLDEN, 0, &embolden);
    FcMatrix* matrix = nullptr;
    const bool sheared = FcPatternGetMatrix(font, FC_MATRIX, 0, &matrix) == FcResultMatch &&
                         matrix && matrix->xy != 0;
    choice.synthesizeBold = weight >= 600 && (fileWeight < FC_WEIGHT_DEMIBOLD || embolden);
    choice.synthesizeItalic = italic && (fileSlant == FC_SLANT_ROMAN || sheared);
    exact = HasFamily(font, family);
    FcPatternDestroy(font);
    return choice;
}

// The weight from which fontconfig takes the bold file over the regular one: half-way between
// its regular and bold weights, which its scale passes at 550 (FcWeightFromOpenType).
constexpr int kFirstBoldWeight = 551;

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The interface face straight from the wine package's two Tahoma files when they are there,
// chosen as fontconfig would choose between them: the bold file from half-way between regular
// and bold on, italic made by slanting. This spares the start the whole fontconfig setup (its
// configuration files and font caches) for the one face the device draws with, and calls no
// fontconfig code at all, whose pages would otherwise become resident for two small answers.
std::optional<FontFileChoice> InterfaceFaceFile(const std::string& family, int weight,
                                                bool italic) {
    if (!EqualIgnoringAsciiCase(family, kInterfaceFace)) {
        return std::nullopt;
    }
    const bool bold = weight >= kFirstBoldWeight;
    FontFileChoice choice;
    choice.path = std::string(kExtraFontFolders[0]) + (bold ? "/tahomabd.ttf" : "/tahoma.ttf");
    std::error_code error;
    if (!std::filesystem::is_regular_file(choice.path, error)) {
        return std::nullopt;
    }
    choice.family = kInterfaceFace;
    choice.synthesizeItalic = italic;
    return choice;
}

}  // namespace

const FontFileChoice& MatchFontFile(std::u16string_view face, int weight, bool italic) {
    static std::map<std::tuple<std::u16string, int, bool>, FontFileChoice> cache;
    const auto key = std::make_tuple(std::u16string(face), weight, italic);
    if (auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    std::string family = face.empty() ? kInterfaceFace : core::EncodeUtf8(core::DecodeUtf16(face));
    if (std::optional<FontFileChoice> direct = InterfaceFaceFile(family, weight, italic)) {
        return cache.emplace(key, std::move(*direct)).first->second;
    }
    bool exact = false;
    FontFileChoice choice = Match(family, weight, italic, exact);
    if (!exact && TheConfiguration().AddExtraFilesOf(family)) {
        choice = Match(family, weight, italic, exact);
    }
    if (!exact) {
        bool fallbackExact = false;
        FontFileChoice fallback = Match(kFallbackFace, weight, italic, fallbackExact);
        if (fallbackExact || choice.path.empty()) {
            choice = fallback;
        }
    }
    return cache.emplace(key, std::move(choice)).first->second;
}

}  // namespace ce::text
