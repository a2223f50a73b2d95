/*
 * Parses resource statements from a token list in one pass and encodes each resource as bytes
 * appended to the result. Statement picks a parser by keyword; the parsers read through small
 * token helpers and hand their finished bytes to Add. Defined names and strings are collected
 * along the way: a name must be defined before it is used, while strings are encoded only at the
 * end, because those of one bundle may be scattered over the source. The first failure writes the
 * error text and returns false through every caller, so the result may then be partly filled.
 */
#include "compiler.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "bytes/byte_io.h"
#include "ce/resources.h"
#include "png_image.h"
#include "res/formats.h"
#include "res/menubar_resource.h"

namespace rescomp {
namespace {

namespace fmt = ce::res::format;

// A resource name or type as written: a number (or defined name) or a quoted text.
struct Name {
    // When the text is empty the number counts, so a quoted name must never be empty; ResourceName
    // sees to that.
    std::uint16_t id = 0;
    std::u16string text;
};

// Good for a single run. It keeps references to the caller's tokens, result and error text, so
// these must outlive it. Methods that return bool have set the error text whenever they return
// false.
class Compiler {
  public:
    Compiler(const std::vector<Token>& tokens, CompileResult& result, std::string& error)
        : tokens_(tokens), result_(result), error_(error) {}

    // The token list must finish with an End token, because Peek reads the current position
    // without a bounds check. Raw files and string bundles are added before CheckUnique so that
    // they are compared with the resources from the source as well.
    bool Run(const std::vector<RawFile>& rawFiles) {
        while (Peek().kind != TokenKind::End) {
            if (!Statement()) {
                return false;
            }
        }
        for (const RawFile& raw : rawFiles) {
            std::vector<std::uint8_t> bytes;
            if (!ReadFile(raw.path, bytes, "")) {
                return false;
            }
            Add({0, raw.type}, {raw.id, {}}, std::move(bytes));
        }
        AddStringBundles();
        result_.symbols = symbols_;
        return CheckUnique();
    }

  private:
    // ----- tokens
    const Token& Peek() const { return tokens_[pos_]; }
    // Never steps past the last token, so Peek stays valid after any number of calls. Code that
    // raises pos_ directly does so only after matching a token that is not End.
    const Token& Next() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
    bool IsWord(const char* word) const {
        return Peek().kind == TokenKind::Word && Peek().word == word;
    }
    bool IsPunct(char c) const { return Peek().kind == TokenKind::Punct && Peek().word[0] == c; }
    // Moves on only when the word matches, so parsers can try one keyword after another and leave
    // an unmatched token for the next test.
    bool Accept(const char* word) {
        if (IsWord(word)) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Returns false so that a caller can report and leave in one statement. The place given is the
    // current token; FailAt is for a place that has already been passed.
    bool Fail(const std::string& why) { return FailAt(Peek().where, why); }
    bool FailAt(const std::string& where, const std::string& why) {
        error_ = where + ": " + why;
        return false;
    }
    bool Expect(const char* word) {
        return Accept(word) || Fail(std::string("expected '") + word + "'");
    }

    // A number, a defined name, or several joined by '|'.
    bool Value(std::int64_t& value) {
        // Parts are combined with a bitwise or: 0x10 | 0x01 gives 0x11. The sum is kept in 64 bits
        // and not checked for size here, which is left to Ranged.
        value = 0;
        for (;;) {
            const Token& token = Peek();
            if (token.kind == TokenKind::Number) {
                value |= token.number;
            } else if (token.kind == TokenKind::Word && symbols_.count(token.word)) {
                // Only names defined earlier in the token list are known at this point.
                value |= symbols_[token.word];
            } else if (token.kind == TokenKind::Word) {
                return Fail("'" + token.word + "' is not defined");
            } else {
                return Fail("expected a number");
            }
            ++pos_;
            if (!IsPunct('|')) {
                return true;
            }
            ++pos_;
        }
    }
    bool Ranged(std::int64_t low, std::int64_t high, std::int64_t& value) {
        // Taken before Value moves on, so the message points at the number itself. The limits
        // apply to the combined value, not to its separate parts.
        const std::string where = Peek().where;
        if (!Value(value)) {
            return false;
        }
        if (value < low || value > high) {
            error_ = where + ": " + std::to_string(value) + " is out of range";
            return false;
        }
        return true;
    }
    bool U16(std::uint16_t& value) {
        std::int64_t v;
        if (!Ranged(0, 0xFFFF, v)) {
            return false;
        }
        value = static_cast<std::uint16_t>(v);
        return true;
    }
    bool I16(std::int16_t& value) {
        std::int64_t v;
        if (!Ranged(-0x8000, 0x7FFF, v)) {
            return false;
        }
        value = static_cast<std::int16_t>(v);
        return true;
    }
    // Accepts both signed and unsigned spellings of 32 bits: -1 and 0xFFFFFFFF are stored as the
    // same bits.
    bool U32(std::uint32_t& value) {
        std::int64_t v;
        if (!Ranged(-0x80000000LL, 0xFFFFFFFFLL, v)) {
            return false;
        }
        value = static_cast<std::uint32_t>(v);
        return true;
    }
    bool Text(std::u16string& text) {
        if (Peek().kind != TokenKind::Text) {
            return Fail("expected a quoted text");
        }
        text = Next().text;
        return true;
    }
    bool Path(std::filesystem::path& path) {
        // A relative path is resolved against the folder carried by its own token, so this must be
        // read before Text moves on. An absolute path replaces the folder when the two are joined.
        const std::filesystem::path dir = Peek().dir;
        std::u16string text;
        if (!Text(text)) {
            return false;
        }
        std::string utf8;
        for (char16_t c : text) {
            // Each UTF-16 unit becomes one byte below, which is right only for ASCII.
            if (c > 0x7F) {
                return Fail("file names must be ASCII");
            }
            utf8.push_back(static_cast<char>(c));
        }
        path = dir / utf8;
        return true;
    }
    // Quoted text gives a text name; anything else must be a number or defined name from 0 to
    // 65535.
    bool ResourceName(Name& name) {
        if (Peek().kind == TokenKind::Text) {
            name.text = Next().text;
            return !name.text.empty() || Fail("a name must not be empty");
        }
        return U16(name.id);
    }

    // ----- statements
    bool Statement() {
        if (Accept("define")) {
            return Define();
        }
        if (Accept("string")) {
            return StringEntry();
        }
        if (Accept("strings")) {
            // A missing 'end' cannot loop forever: at the End token StringEntry finds no number
            // and fails. The other lists that run to 'end' stop in the same way.
            while (!Accept("end")) {
                if (!StringEntry()) {
                    return false;
                }
            }
            return true;
        }
        if (Accept("menu")) {
            return MenuResource();
        }
        if (Accept("menubar")) {
            return MenuBar();
        }
        if (Accept("accelerators")) {
            return Accelerators();
        }
        if (Accept("bitmap")) {
            return Bitmap();
        }
        if (Accept("icon")) {
            return IconGroup();
        }
        if (Accept("dialog")) {
            return Dialog();
        }
        if (Accept("data")) {
            return Data();
        }
        return Fail("expected a resource statement");
    }

    // The value may use earlier names: after A is 1, B defined as A | 2 is 3. Defining a name
    // again replaces its value for the statements that follow.
    bool Define() {
        if (Peek().kind != TokenKind::Word) {
            return Fail("expected a name to define");
        }
        const std::string name = Next().word;
        std::int64_t value;
        if (!Value(value)) {
            return false;
        }
        symbols_[name] = value;
        return true;
    }

    bool StringEntry() {
        const std::string where = Peek().where;
        std::uint16_t id;
        std::u16string text;
        if (!U16(id) || !Text(text)) {
            return false;
        }
        // An unused slot of a bundle is written as empty text, so an empty string could not be
        // told from a missing one. The upper limit is what a 16-bit length can hold.
        if (text.empty() || text.size() > 0xFFFF) {
            return FailAt(where, "a string must hold 1 to 65535 characters");
        }
        // The map keeps one text per id over the whole source, so a repeat is caught even when the
        // two entries stand in different blocks.
        if (!strings_.emplace(id, text).second) {
            return FailAt(where, "string " + std::to_string(id) + " is defined twice");
        }
        return true;
    }

    // An item list up to its 'end', written as count + items.
    bool MenuItems(byte_io::ByteWriter& out, int depth) {
        // Also bounds the recursion, since each popup calls this method one level deeper. The
        // outermost list is level 0.
        if (depth > fmt::kMaxMenuDepth) {
            return Fail("popups nest too deeply");
        }
        // The count stands before the items but is known only at 'end', so the items are gathered
        // here first.
        byte_io::ByteWriter body;
        std::uint16_t count = 0;
        while (!Accept("end")) {
            ++count;
            if (Accept("separator")) {
                // A separator is written with the same three fields as an item, namely flags, id
                // and text, so the layout does not vary.
                body.U16(MF_SEPARATOR);
                body.U16(0);
                body.Text({});
                continue;
            }
            const bool popup = Accept("popup");
            if (!popup && !Expect("item")) {
                return false;
            }
            std::u16string text;
            std::uint16_t id = 0;
            // The source gives a popup a text but no id; its id field is written as 0.
            if (!Text(text) || (!popup && !U16(id))) {
                return false;
            }
            std::uint16_t flags = popup ? MF_POPUP : 0;
            // The state words may come in any order and number, and each adds its flag.
            for (;;) {
                if (Accept("grayed")) {
                    flags |= MF_GRAYED;
                } else if (Accept("disabled")) {
                    flags |= MF_DISABLED;
                } else if (Accept("checked")) {
                    flags |= MF_CHECKED;
                } else {
                    break;
                }
            }
            body.U16(flags);
            body.U16(id);
            body.Text(text);
            // The popup's own list, with its count, directly follows its header in the same
            // buffer. The inner call consumes the inner 'end', so this loop sees only its own.
            if (popup && !MenuItems(body, depth + 1)) {
                return false;
            }
        }
        out.U16(count);
        out.Bytes(body.Take());
        return true;
    }

    bool MenuResource() {
        Name name;
        byte_io::ByteWriter out;
        if (!ResourceName(name) || !MenuItems(out, 0)) {
            return false;
        }
        Add({fmt::kTypeMenu, {}}, name, out.Take());
        return true;
    }

    // Refers to its menu by number only and does not check that such a menu exists. The buttons
    // are collected before writing because their count comes first.
    bool MenuBar() {
        Name name;
        std::uint16_t menuId = 0;
        if (!ResourceName(name) || !Expect("menu") || !U16(menuId)) {
            return false;
        }
        std::vector<ce::res::MenuBarButton> buttons;
        while (!Accept("end")) {
            ce::res::MenuBarButton button{};
            if (Accept("separator")) {
                button = {0,
                          0,
                          ce::res::kMenuBarStateEnabled,
                          ce::res::kMenuBarStyleSeparator,
                          0,
                          ce::res::kMenuBarNoPopup};
                buttons.push_back(button);
                continue;
            }
            if (!Expect("button") || !U16(button.command)) {
                return false;
            }
            // Zero can be a real image or popup number, so their absence is marked by separate
            // values, and these must be set before the options are read.
            button.image = ce::res::kMenuBarNoImage;
            button.state = ce::res::kMenuBarStateEnabled;
            button.popup = ce::res::kMenuBarNoPopup;
            // Kept apart from the button so that a written style, even 0, replaces the computed
            // default completely. The default waits until all options are read, as it depends on
            // the image and popup: a button with a popup and no image gets both the auto-size and
            // the drop-down style.
            std::optional<std::uint16_t> style;
            // Options come in any order until a word that is none of them; a repeated one
            // overrides the earlier.
            for (bool more = true; more;) {
                bool ok = true;
                if (Accept("image")) {
                    ok = U16(button.image);
                } else if (Accept("string")) {
                    ok = U16(button.stringId);
                } else if (Accept("popup")) {
                    ok = U16(button.popup);
                } else if (Accept("state")) {
                    ok = U16(button.state);
                } else if (Accept("style")) {
                    std::uint16_t value;
                    ok = U16(value);
                    style = value;
                } else {
                    more = false;
                }
                if (!ok) {
                    return false;
                }
            }
            // Text buttons size to their caption; a button with a popup drops it down.
            button.style = style.value_or(static_cast<std::uint16_t>(
                (button.image == ce::res::kMenuBarNoImage ? ce::res::kMenuBarStyleAutoSize : 0) |
                (button.popup != ce::res::kMenuBarNoPopup ? ce::res::kMenuBarStyleDropDown : 0)));
            buttons.push_back(button);
        }
        byte_io::ByteWriter out;
        out.U16(menuId);
        out.U16(static_cast<std::uint16_t>(buttons.size()));
        for (const auto& b : buttons) {
            // Each button takes seven words, the sixth of them always 0. Two buttons therefore
            // make 14 words after the menu id and the count.
            for (std::uint16_t word :
                 {b.image, b.command, b.state, b.style, b.stringId, std::uint16_t{0}, b.popup}) {
                out.U16(word);
            }
        }
        // Stored under the general raw-data type, so it shares names with data resources of that
        // type and a clash is reported by CheckUnique.
        Add({fmt::kTypeRcData, {}}, name, out.Take());
        return true;
    }

    // Each key is followed by its command and then by optional modifiers. No count is written,
    // only the entries one after another.
    bool Accelerators() {
        Name name;
        if (!ResourceName(name)) {
            return false;
        }
        byte_io::ByteWriter out;
        int count = 0;
        while (!Accept("end")) {
            if (!Expect("key")) {
                return false;
            }
            std::uint16_t key = 0;
            std::u16string keyText;
            if (Peek().kind == TokenKind::Text) {
                // Length is counted in UTF-16 units, so a character that needs a surrogate pair is
                // refused.
                if (!Text(keyText) || keyText.size() != 1) {
                    return Fail("a key text is one character");
                }
                key = keyText[0];
            } else if (!U16(key)) {
                return false;
            }
            std::uint16_t command;
            if (!U16(command)) {
                return false;
            }
            std::uint16_t flags = 0;
            for (;;) {
                if (Accept("virtkey")) {
                    flags |= FVIRTKEY;
                } else if (Accept("noinvert")) {
                    flags |= FNOINVERT;
                } else if (Accept("shift")) {
                    flags |= FSHIFT;
                } else if (Accept("control")) {
                    flags |= FCONTROL;
                } else if (Accept("alt")) {
                    flags |= FALT;
                } else {
                    break;
                }
            }
            // A virtual key named by its letter is the upper-case letter's code.
            if ((flags & FVIRTKEY) && !keyText.empty() && key >= u'a' && key <= u'z') {
                // With virtkey, "n" (0x6E) becomes 0x4E, the code of the N key. Without virtkey
                // the case is kept, because the entry then stands for a character.
                key = static_cast<std::uint16_t>(key - u'a' + u'A');
            }
            // Four words for each entry: flags, key, command and a closing 0.
            out.U16(flags);
            out.U16(key);
            out.U16(command);
            out.U16(0);
            ++count;
        }
        if (count == 0) {
            return Fail("an accelerator table needs at least one key");
        }
        Add({fmt::kTypeAccelerator, {}}, name, out.Take());
        return true;
    }

    // Adds the path to the result's inputs only once the image has been read.
    bool LoadPng(const std::filesystem::path& path, RgbaImage& image) {
        std::string why;
        if (!ReadPng(path, image, why)) {
            return Fail(why);
        }
        result_.inputs.push_back(path);
        return true;
    }

    // Encodes width and height, then one 32-bit value per pixel with red in bits 16 to 23, green
    // below it and blue lowest. Alpha is not stored, so it has to be settled here.
    bool Bitmap() {
        Name name;
        std::filesystem::path path;
        if (!ResourceName(name) || !Path(path)) {
            return false;
        }
        // Transparent pixels either blend over a colour or become exactly a key colour.
        std::uint32_t colour = 0xFFFFFF;
        // With neither 'key' nor 'over', the picture is blended over white.
        bool keyed = false;
        if (Accept("key")) {
            keyed = true;
            if (!U32(colour)) {
                return false;
            }
        } else if (Accept("over") && !U32(colour)) {
            return false;
        }
        RgbaImage image;
        if (!LoadPng(path, image)) {
            return false;
        }
        byte_io::ByteWriter out;
        out.U32(static_cast<std::uint32_t>(image.width));
        out.U32(static_cast<std::uint32_t>(image.height));
        // The image holds four bytes per pixel: red, green, blue, alpha.
        for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
            const std::uint32_t a = image.rgba[i + 3];
            std::uint32_t rgb = 0;
            for (int c = 0; c < 3; ++c) {
                const std::uint32_t src = image.rgba[i + static_cast<std::size_t>(c)];
                // The shift is 16, 8 and 0 for red, green and blue, which picks the matching part
                // of the colour.
                const std::uint32_t under = (colour >> (16 - 8 * c)) & 0xFF;
                std::uint32_t v;
                if (keyed) {
                    // A keyed picture has no half-transparent pixels: an alpha of 128 or more
                    // keeps the drawn colour, and less gives the key.
                    v = a >= 0x80 ? src : under;
                } else {
                    // Adding 127 before dividing by 255 rounds to the nearest value. A source of
                    // 200 with alpha 128 over 255 is (25600 + 32385 + 127) / 255, which gives 227.
                    v = (src * a + under * (255 - a) + 127) / 255;
                }
                rgb |= v << (16 - 8 * c);
            }
            // A drawn pixel that happens to equal the key would vanish: nudge it.
            if (keyed && a >= 0x80 && rgb == colour) {
                // Flips the lowest bit of blue: a drawn 0xFF00FF under that same key is stored as
                // 0xFF00FE.
                rgb ^= 0x000001;
            }
            out.U32(rgb);
        }
        Add({fmt::kTypeBitmap, {}}, name, out.Take());
        return true;
    }

    // Each image becomes an icon resource of its own, and the named group lists their sizes and
    // numbers. The list has no 'end'; it stops at the first token that is not quoted text.
    bool IconGroup() {
        Name name;
        if (!ResourceName(name)) {
            return false;
        }
        byte_io::ByteWriter group;
        std::vector<std::pair<int, int>> sizes;
        std::vector<std::uint16_t> ids;
        while (Peek().kind == TokenKind::Text) {
            std::filesystem::path path;
            RgbaImage image;
            if (!Path(path) || !LoadPng(path, image)) {
                return false;
            }
            byte_io::ByteWriter out;
            out.U32(static_cast<std::uint32_t>(image.width));
            out.U32(static_cast<std::uint32_t>(image.height));
            for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
                // Alpha is cut to fully clear or fully solid: 0x7F becomes 0x00 and 0x80 becomes
                // 0xFF. The colour of a clear pixel is kept.
                const std::uint32_t alpha = image.rgba[i + 3] >= 0x80 ? 0xFF : 0x00;
                out.U32((alpha << 24) | (std::uint32_t{image.rgba[i]} << 16) |
                        (std::uint32_t{image.rgba[i + 1]} << 8) | image.rgba[i + 2]);
            }
            // The counter runs on over all groups, so images of different icons never share a
            // number. The first is 1.
            const std::uint16_t iconId = ++iconImages_;
            Add({fmt::kTypeIcon, {}}, {iconId, {}}, out.Take());
            sizes.emplace_back(image.width, image.height);
            ids.push_back(iconId);
        }
        if (ids.empty()) {
            return Fail("an icon needs at least one image file");
        }
        // The group is the count, then width, height and image number for each file in source
        // order.
        group.U16(static_cast<std::uint16_t>(ids.size()));
        for (std::size_t i = 0; i < ids.size(); ++i) {
            group.U16(static_cast<std::uint16_t>(sizes[i].first));
            group.U16(static_cast<std::uint16_t>(sizes[i].second));
            group.U16(ids[i]);
        }
        Add({fmt::kTypeGroupIcon, {}}, name, group.Take());
        return true;
    }

    // Settings may come in any order and a repeated one replaces the earlier, while controls add
    // up in source order. The output order is fixed, so everything is held back until 'end'.
    bool Dialog() {
        Name name;
        if (!ResourceName(name)) {
            return false;
        }
        std::uint32_t style = 0, exStyle = 0;
        std::int16_t rect[4] = {0, 0, 0, 0};
        // These stand when no font is given: size 0, normal weight and an empty face name. All
        // three fields are written in any case.
        std::uint16_t pointSize = 0, weight = 400;
        std::u16string face, caption;
        byte_io::ByteWriter controls;
        std::uint16_t count = 0;
        while (!Accept("end")) {
            bool ok = true;
            if (Accept("rect")) {
                ok = I16(rect[0]) && I16(rect[1]) && I16(rect[2]) && I16(rect[3]);
            } else if (Accept("style")) {
                ok = U32(style);
            } else if (Accept("exstyle")) {
                ok = U32(exStyle);
            } else if (Accept("font")) {
                // The weight belongs to the font setting and is read only straight after the face
                // name, as in: font 8 "Tahoma" weight 700.
                ok = U16(pointSize) && Text(face) && (!Accept("weight") || U16(weight));
            } else if (Accept("caption")) {
                ok = Text(caption);
            } else if (Accept("control")) {
                ok = Control(controls);
                ++count;
            } else {
                return Fail("expected rect, style, exstyle, font, caption, control or end");
            }
            if (!ok) {
                return false;
            }
        }
        // The header goes first and ends with the number of controls, which is complete only now.
        byte_io::ByteWriter out;
        out.U32(style);
        out.U32(exStyle);
        for (std::int16_t v : rect) {
            out.I16(v);
        }
        out.U16(pointSize);
        out.U16(weight);
        out.Text(face);
        out.Text(caption);
        out.U16(count);
        out.Bytes(controls.Take());
        Add({fmt::kTypeDialog, {}}, name, out.Take());
        return true;
    }

    // control "CLASS" id "text" x y cx cy [style S] [exstyle E]
    bool Control(byte_io::ByteWriter& out) {
        // Appends one control to the dialog's shared buffer. On failure nothing has been written,
        // since the output starts after all the fields are read.
        std::u16string className, text;
        std::uint16_t id;
        std::int16_t rect[4];
        if (!Text(className) || !U16(id) || !Text(text) || !I16(rect[0]) || !I16(rect[1]) ||
            !I16(rect[2]) || !I16(rect[3])) {
            return false;
        }
        std::uint32_t style = 0, exStyle = 0;
        for (;;) {
            if (Accept("style")) {
                if (!U32(style)) {
                    return false;
                }
            } else if (Accept("exstyle")) {
                if (!U32(exStyle)) {
                    return false;
                }
            } else {
                break;
            }
        }
        // The order differs from the source: styles and rectangle come before the id, and the
        // class comes before the text.
        out.U32(style);
        out.U32(exStyle);
        for (std::int16_t v : rect) {
            out.I16(v);
        }
        out.U16(id);
        out.Text(className);
        out.Text(text);
        return true;
    }

    // data NAME TYPE (file "path" | bytes { … } | words { … })
    bool Data() {
        Name name, type;
        // The source names the resource first and its type second, while Add takes the type first.
        if (!ResourceName(name) || !ResourceName(type)) {
            return false;
        }
        std::vector<std::uint8_t> bytes;
        if (Accept("file")) {
            std::filesystem::path path;
            if (!Path(path) || !ReadFile(path, bytes, Peek().where)) {
                return false;
            }
            result_.inputs.push_back(path);
        } else {
            const bool words = Accept("words");
            if (!words && !Expect("bytes")) {
                return false;
            }
            if (!IsPunct('{')) {
                return Fail("expected '{'");
            }
            ++pos_;
            byte_io::ByteWriter out;
            while (!IsPunct('}')) {
                std::int64_t v;
                // The limit follows the unit, so 256 is accepted among words and refused among
                // bytes. Values stand side by side without commas.
                if (!Ranged(0, words ? 0xFFFF : 0xFF, v)) {
                    return false;
                }
                words ? out.U16(static_cast<std::uint16_t>(v))
                      : out.U8(static_cast<std::uint8_t>(v));
            }
            ++pos_;
            bytes = out.Take();
        }
        // Catches empty braces; an empty file has already been refused by ReadFile.
        if (bytes.empty()) {
            return Fail("a data resource must not be empty");
        }
        Add(type, name, std::move(bytes));
        return true;
    }

    // Reads the whole file. The place is put before the message only when given; raw files pass an
    // empty one, as no source line asked for them.
    bool ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                  const std::string& where) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error_ = (where.empty() ? "" : where + ": ") + path.string() + " cannot be read";
            return false;
        }
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (bytes.empty()) {
            error_ = path.string() + " is empty";
            return false;
        }
        return true;
    }

    // ----- results
    void Add(const Name& type, const Name& name, std::vector<std::uint8_t> bytes,
             bool units16 = false) {
        // Name and type may each be a number or a text, and both forms are carried along. Only the
        // string bundles set units16.
        Resource r;
        r.typeId = type.id;
        r.typeText = type.text;
        r.nameId = name.id;
        r.nameText = name.text;
        r.bytes = std::move(bytes);
        r.units16 = units16;
        result_.resources.push_back(std::move(r));
    }

    // Groups the strings by bundle number and by slot, the remainder of the id. If a bundle holds
    // 16 strings, id 35 goes into slot 3. The maps are sorted, so bundles come out in rising order
    // however the source was arranged.
    void AddStringBundles() {
        std::map<std::uint16_t, std::map<int, std::u16string>> bundles;
        for (const auto& [id, text] : strings_) {
            bundles[fmt::StringBundleId(id)][id % fmt::kStringsPerBundle] = text;
        }
        for (const auto& [bundleId, slots] : bundles) {
            byte_io::ByteWriter out;
            // Every slot is written, used or not, because a string's slot is known only by its
            // position in the bundle.
            for (int slot = 0; slot < fmt::kStringsPerBundle; ++slot) {
                const auto it = slots.find(slot);
                const std::u16string text = it == slots.end() ? std::u16string() : it->second;
                out.Text(text);
                out.U16(0);
            }
            Add({fmt::kTypeString, {}}, {bundleId, {}}, out.Take(), true);
        }
    }

    bool CheckUnique() {
        auto key = [](const Resource& r) {
            // Text names are compared without regard to ASCII case, so "Main" and "MAIN" clash.
            // The number 5 and the text "5" do not, as one has an empty text part and the other
            // does not.
            return std::make_tuple(r.typeText.empty() ? u"" : Upper(r.typeText), r.typeId,
                                   r.nameText.empty() ? u"" : Upper(r.nameText), r.nameId);
        };
        std::vector<decltype(key(result_.resources[0]))> keys;
        for (const Resource& r : result_.resources) {
            keys.push_back(key(r));
        }
        // Sorting brings equal keys together, so comparing neighbours finds any repeat. Only the
        // keys are sorted; the resources keep their order.
        std::sort(keys.begin(), keys.end());
        const auto dup = std::adjacent_find(keys.begin(), keys.end());
        if (dup != keys.end()) {
            error_ = "a resource of type " + Describe(std::get<0>(*dup), std::get<1>(*dup)) +
                     " and name " + Describe(std::get<2>(*dup), std::get<3>(*dup)) +
                     " is defined twice";
            return false;
        }
        return true;
    }
    // Changes ASCII letters only, so accented letters that differ in case still count as
    // different.
    static std::u16string Upper(std::u16string text) {
        for (char16_t& c : text) {
            if (c >= u'a' && c <= u'z') {
                c = static_cast<char16_t>(c - u'a' + u'A');
            }
        }
        return text;
    }
    // For messages only: a number as it is, a text in quotes with each non-ASCII unit shown as
    // '?'.
    static std::string Describe(const std::u16string& text, std::uint16_t id) {
        if (text.empty()) {
            return std::to_string(id);
        }
        std::string out = "\"";
        for (char16_t c : text) {
            out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        }
        return out + "\"";
    }

    const std::vector<Token>& tokens_;
    CompileResult& result_;
    std::string& error_;
    // Index of the next token to read, always within the list.
    std::size_t pos_ = 0;
    std::map<std::string, std::int64_t> symbols_;
    std::map<std::uint16_t, std::u16string> strings_;
    // The number given to the last icon image, or 0 before the first.
    std::uint16_t iconImages_ = 0;
};

}  // namespace

// The result and error are filled in place. On false, use only the error text, as the result may
// hold the resources read before the failure.
bool Compile(const std::vector<Token>& tokens, const std::vector<RawFile>& rawFiles,
             CompileResult& result, std::string& error) {
    Compiler compiler(tokens, result, error);
    return compiler.Run(rawFiles);
}

}  // namespace rescomp
