/*
 * Reads markup in one forward pass and produces the flat list of pieces that the layout consumes.
 * MarkupReader holds the position in the source and decides what stands there: a tag, a character
 * reference or plain text. It reports characters, style changes and breaks to DocumentBuilder,
 * which folds white space, keeps the nesting counters and starts a new text piece when the style
 * changes. No tree is built, so badly nested tags only move counters. PlainTextAsMarkup goes the
 * other way and escapes text so that the same reader shows it literally.
 */
#include "html/markup.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace ce::html {
namespace {

constexpr int kMaxListDepth = 6;  // deeper lists stay at this indent, so text keeps its room
constexpr char16_t kReplacement = u'\uFFFD';

// The no-break space is left out on purpose: it must pass through folding and reach the layout as
// a character of its word.
bool IsSpace(char32_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}
bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsAsciiDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
char16_t Lower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}
// Control characters show nothing; the white-space ones fold like spaces.
bool IsInvisibleControl(char32_t c) {
    return (c < 0x20 && !IsSpace(c)) || (c >= 0x7F && c < 0xA0);
}

struct NamedEntity {
    std::u16string_view name;
    char16_t value;
};
// Names are compared exactly, so only the spellings listed are known. Each value is one UTF-16
// unit; a character beyond 0xFFFF would not fit the field.
constexpr std::array<NamedEntity, 29> kEntities{{
    {u"amp", u'&'},         {u"AMP", u'&'},
    {u"lt", u'<'},          {u"LT", u'<'},
    {u"gt", u'>'},          {u"GT", u'>'},
    {u"quot", u'"'},        {u"QUOT", u'"'},
    {u"apos", u'\''},       {u"nbsp", kNoBreakSpace},
    {u"copy", u'\u00A9'},   {u"reg", u'\u00AE'},
    {u"trade", u'\u2122'},  {u"mdash", u'\u2014'},
    {u"ndash", u'\u2013'},  {u"hellip", u'\u2026'},
    {u"bull", u'\u2022'},   {u"middot", u'\u00B7'},
    {u"laquo", u'\u00AB'},  {u"raquo", u'\u00BB'},
    {u"lsquo", u'\u2018'},  {u"rsquo", u'\u2019'},
    {u"ldquo", u'\u201C'},  {u"rdquo", u'\u201D'},
    {u"deg", u'\u00B0'},    {u"times", u'\u00D7'},
    {u"divide", u'\u00F7'}, {u"euro", u'\u20AC'},
    {u"sect", u'\u00A7'},
}};

// Builds the pieces while the reader walks the source.
class DocumentBuilder {
  public:
    // Adds one code point to the text. A space is kept only when no space or break came just
    // before it, and that memory spans style changes: a space on both sides of a closing bold tag
    // shows once, in the bold style.
    void Character(char32_t c) {
        if (IsSpace(c)) {
            if (!lastWasSpace_) {
                Append(u" ");
                lastWasSpace_ = true;
            }
            return;
        }
        if (IsInvisibleControl(c)) {
            return;
        }
        // Numbers past the Unicode range and single surrogates can come from numeric references;
        // neither can be written as valid UTF-16.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c == 0) {
            c = kReplacement;
        }
        if (c > 0xFFFF) {
            // For example 0x1F600 leaves v = 0xF600, whose upper bits 0x3D give 0xD83D and whose
            // lower ten bits 0x200 give 0xDE00.
            const char32_t v = c - 0x10000;
            const char16_t pair[2] = {static_cast<char16_t>(0xD800 + (v >> 10)),
                                      static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
            Append(std::u16string_view(pair, 2));
        } else {
            const char16_t one = static_cast<char16_t>(c);
            Append(std::u16string_view(&one, 1));
        }
        lastWasSpace_ = false;
    }

    // Pushes a piece without text. White space right after it folds away, so the line breaks and
    // indents of the source between block tags do not show.
    void Break(Piece::Kind kind) {
        Piece piece;
        piece.kind = kind;
        piece.depth = Depth();
        pieces_.push_back(std::move(piece));
        lastWasSpace_ = true;
    }

    void Bold(bool open) { Count(bold_, open); }
    void Italic(bool open) { Count(italic_, open); }
    void Underline(bool open) { Count(underline_, open); }
    void Heading(int level) { heading_ = level; }
    void List(bool open) {
        // The outermost list is set off by paragraph gaps at both ends, while a nested one only
        // starts a new line. The kind depends on the depth before the change and the piece's depth
        // on the one after, hence the order: opening a first list gives a Paragraph of depth 1,
        // closing it one of depth 0.
        Break(listDepth_ == 0 || (!open && listDepth_ == 1) ? Piece::Kind::Paragraph
                                                            : Piece::Kind::NewLine);
        Count(listDepth_, open);
        pieces_.back().depth = Depth();
    }
    void ListItem() {
        Break(Piece::Kind::ListItem);
        pieces_.back().depth = std::max(Depth(), 1);
    }

    std::vector<Piece> Finish() { return std::move(pieces_); }

  private:
    // Counting instead of a flag keeps text bold until the outer of two nested bold tags closes.
    // The floor at zero makes a stray closing tag harmless to the next opening one.
    static void Count(int& counter, bool open) {
        counter = open ? counter + 1 : std::max(counter - 1, 0);
    }
    // Only the reported depth is capped; listDepth_ keeps the true count so that closing tags
    // still match their lists.
    int Depth() const { return std::min(listDepth_, kMaxListDepth); }
    TextStyle Style() const {
        return TextStyle{bold_ > 0 || heading_ > 0, italic_ > 0, underline_ > 0, heading_};
    }

    void Append(std::u16string_view text) {
        const TextStyle style = Style();
        // The depth needs no comparison, because listDepth_ changes only in List, which puts a
        // break between the two texts.
        if (pieces_.empty() || pieces_.back().kind != Piece::Kind::Text ||
            !(pieces_.back().style == style)) {
            Piece piece;
            piece.style = style;
            piece.depth = Depth();
            pieces_.push_back(std::move(piece));
        }
        pieces_.back().text += text;
    }

    std::vector<Piece> pieces_;
    bool lastWasSpace_ = true;  // nothing on the line yet: leading white space shows nothing
    int bold_ = 0;
    int italic_ = 0;
    int underline_ = 0;
    int heading_ = 0;
    int listDepth_ = 0;
};

class MarkupReader {
  public:
    explicit MarkupReader(std::u16string_view source) : s_(source) {}

    // Each branch moves at_ forward by at least one unit, which is what ends the loop on malformed
    // input.
    std::vector<Piece> Read() {
        while (at_ < s_.size()) {
            const char16_t c = s_[at_];
            if (c == u'<' && StartsMarkup()) {
                Markup();
            } else if (c == u'&') {
                Entity();
            } else {
                out_.Character(NextCodePoint());
            }
        }
        return out_.Finish();
    }

  private:
    // A code point of the source; a lone surrogate becomes the replacement character.
    char32_t NextCodePoint() {
        const char16_t c = s_[at_++];
        if (c >= 0xD800 && c <= 0xDBFF && at_ < s_.size() && s_[at_] >= 0xDC00 &&
            s_[at_] <= 0xDFFF) {
            const char16_t low = s_[at_++];
            return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (low - 0xDC00);
        }
        return (c >= 0xD800 && c <= 0xDFFF) ? kReplacement : c;
    }

    // Tells a tag from a less-than sign in running text: "a < b" and "<3" stay text, and so does
    // "</" without a letter after it. A true result also promises Markup a character after the
    // '<'.
    bool StartsMarkup() const {
        if (at_ + 1 >= s_.size()) {
            return false;
        }
        const char16_t next = s_[at_ + 1];
        if (next == u'/') {
            return at_ + 2 < s_.size() && IsAsciiLetter(s_[at_ + 2]);
        }
        return IsAsciiLetter(next) || next == u'!' || next == u'?';
    }

    // At '<' that starts markup: a comment, a declaration or a tag.
    void Markup() {
        if (s_.substr(at_, 4) == u"<!--") {
            // The search starts behind the opening dashes so that they cannot serve as the closing
            // ones too. A comment that is never closed hides the rest of the source.
            const std::size_t end = s_.find(u"-->", at_ + 4);
            at_ = end == std::u16string_view::npos ? s_.size() : end + 3;
            return;
        }
        ++at_;
        bool closing = false;
        if (s_[at_] == u'/') {
            closing = true;
            ++at_;
        }
        std::u16string name;
        // Digits belong to the name for the sake of headings. A declaration such as a doctype
        // gives an empty name here, which matches nothing in Tag after its text was skipped.
        while (at_ < s_.size() && (IsAsciiLetter(s_[at_]) || IsAsciiDigit(s_[at_]))) {
            name += Lower(s_[at_++]);
        }
        SkipToTagEnd();
        Tag(name, closing);
    }

    // Past the '>' that ends the tag, stepping over quoted attribute values; an unfinished tag
    // takes the rest of the source with it.
    void SkipToTagEnd() {
        // Holds the quote character that is open, or 0. A '>' between quotes belongs to the
        // attribute value, and the other kind of quote inside it has no effect.
        char16_t quote = 0;
        while (at_ < s_.size()) {
            const char16_t c = s_[at_++];
            if (quote) {
                if (c == quote) {
                    quote = 0;
                }
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                return;
            }
        }
    }

    // Leaves out everything up to the closing tag of `name` (script, style, title).
    void SkipRawText(std::u16string_view name) {
        while (at_ < s_.size()) {
            const std::size_t open = s_.find(u"</", at_);
            if (open == std::u16string_view::npos) {
                break;
            }
            std::size_t i = open + 2;
            std::size_t k = 0;
            while (k < name.size() && i < s_.size() && Lower(s_[i]) == name[k]) {
                ++i;
                ++k;
            }
            // The name must end here: "</scripts" does not close a script, while "</script >"
            // does. `name` comes from Markup in lower case, so only the source side is converted.
            if (k == name.size() && (i == s_.size() || !IsAsciiLetter(s_[i]))) {
                at_ = i;
                SkipToTagEnd();
                return;
            }
            at_ = open + 2;
        }
        at_ = s_.size();
    }

    // Most block tags break on opening and closing alike. That costs nothing extra in the layout,
    // where a NewLine on an empty line does nothing and neighbouring Paragraphs share one gap.
    void Tag(const std::u16string& name, bool closing) {
        using Kind = Piece::Kind;
        if (name == u"b" || name == u"strong") {
            out_.Bold(!closing);
        } else if (name == u"i" || name == u"em" || name == u"cite" || name == u"var" ||
                   name == u"dfn") {
            out_.Italic(!closing);
        } else if (name == u"u" || name == u"ins") {
            out_.Underline(!closing);
        } else if (name == u"br") {
            out_.Break(Kind::LineBreak);
        } else if (name == u"p" || name == u"hr" || name == u"blockquote" || name == u"pre") {
            out_.Break(Kind::Paragraph);
        } else if (name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6') {
            out_.Break(Kind::Paragraph);
            // The break comes before the level changes. Levels 4 to 6 are shown as 3, the smallest
            // heading style there is.
            out_.Heading(closing ? 0 : std::min(name[1] - u'0', 3));
        } else if (name == u"ul" || name == u"ol" || name == u"dl") {
            out_.List(!closing);
        } else if (name == u"li" || name == u"dt" || name == u"dd") {
            if (closing) {
                out_.Break(Kind::NewLine);
            } else {
                out_.ListItem();
            }
        } else if (name == u"div" || name == u"center" || name == u"table" || name == u"tr" ||
                   name == u"address") {
            out_.Break(Kind::NewLine);
        } else if (name == u"td" || name == u"th") {
            // Cells of a row run on in one line with a space between; folding reduces the closing
            // and the next opening tag to a single one.
            out_.Character(u' ');
        } else if (!closing && (name == u"script" || name == u"style" || name == u"title" ||
                                name == u"textarea" || name == u"xmp")) {
            SkipRawText(name);
        }
        // Everything else (html, head, body, a, span, font, img, ...) shows nothing itself.
    }

    // At '&': a character reference, or a plain '&' when it is none.
    void Entity() {
        const std::size_t start = at_ + 1;
        if (start < s_.size() && s_[start] == u'#') {
            NumericEntity(start + 1);
            return;
        }
        std::size_t end = start;
        // The limit is longer than the longest known name, so it loses no entity and keeps the
        // look-ahead short.
        while (end < s_.size() && end - start < 8 &&
               (IsAsciiLetter(s_[end]) || IsAsciiDigit(s_[end]))) {
            ++end;
        }
        if (end < s_.size() && s_[end] == u';') {
            const std::u16string_view name = s_.substr(start, end - start);
            for (const NamedEntity& entity : kEntities) {
                if (entity.name == name) {
                    out_.Character(entity.value);
                    at_ = end + 1;
                    return;
                }
            }
        }
        // Only the '&' itself is consumed; the letters after it are then read as ordinary text, so
        // an unknown or unfinished reference appears as it was written.
        out_.Character(u'&');
        ++at_;
    }

    // After "&#": decimal digits or 'x' and hex digits, then an optional ';'.
    void NumericEntity(std::size_t i) {
        const bool hex = i < s_.size() && (s_[i] == u'x' || s_[i] == u'X');
        if (hex) {
            ++i;
        }
        std::uint32_t value = 0;
        std::size_t digits = 0;
        while (i < s_.size()) {
            const char16_t c = s_[i];
            int digit = -1;
            if (IsAsciiDigit(c)) {
                digit = c - u'0';
            } else if (hex && Lower(c) >= u'a' && Lower(c) <= u'f') {
                digit = Lower(c) - u'a' + 10;
            }
            if (digit < 0) {
                break;
            }
            // The value sticks at 0x110000, just past the last code point, so a long row of digits
            // can't wrap around to a valid character; even times 16 it fits 32 bits. Character
            // then shows the replacement. In normal use "x41" gives 4 * 16 + 1 = 65.
            value = std::min<std::uint32_t>(value * (hex ? 16 : 10) + digit, 0x110000);
            ++digits;
            ++i;
        }
        if (digits == 0) {
            out_.Character(u'&');
            ++at_;
            return;
        }
        if (i < s_.size() && s_[i] == u';') {
            ++i;
        }
        // The position moves only once digits were found; until then at_ still stands at the '&',
        // which the branch above relies on.
        at_ = i;
        out_.Character(value);
    }

    std::u16string_view s_;
    std::size_t at_ = 0;
    DocumentBuilder out_;
};

}  // namespace

std::vector<Piece> ParseMarkup(std::u16string_view source) {
    return MarkupReader(source).Read();
}

std::u16string PlainTextAsMarkup(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size() + text.size() / 8);
    // True at the start and after a line break too, where a plain space would fold away. So "a",
    // two spaces and "b" become "a", a space, a no-break space and "b"; a tab counts as one space.
    bool afterSpace = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        switch (c) {
            case u'&':
                out += u"&amp;";
                break;
            case u'<':
                out += u"&lt;";
                break;
            case u'>':
                out += u"&gt;";
                break;
            case u'\r':
                if (i + 1 < text.size() && text[i + 1] == u'\n') {
                    break;  // the line feed that follows makes the break
                }
                [[fallthrough]];
            case u'\n':
                out += u"<br>";
                break;
            case u' ':
            case u'\t':
                // A first space may fold with nothing; the ones after it must stay.
                out += afterSpace ? u"&nbsp;" : u" ";
                afterSpace = true;
                // Skips the assignment after the switch, which would clear the flag just set.
                continue;
            default:
                out += c;
                break;
        }
        afterSpace = c == u'\r' || c == u'\n';
    }
    return out;
}

}  // namespace ce::html
