// Reading markup into a flat run of styled text and block breaks, the viewer's document.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ce::html {

struct TextStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int heading = 0;  // 0: body text; 1 to 3: headings, largest first

    bool operator==(const TextStyle&) const = default;
};

// One piece of the document, in reading order.
struct Piece {
    enum class Kind {
        Text,       // `text` in `style`; white space already folded to single spaces
        LineBreak,  // ends the line (an empty line when nothing precedes it)
        NewLine,    // ends the line unless nothing is on it yet
        Paragraph,  // ends the paragraph: a gap follows unless the page starts or one did
        ListItem,   // a new line with a bullet, `depth` levels in
    };
    Kind kind = Kind::Text;
    TextStyle style;
    std::u16string text;
    int depth = 0;  // list nesting of what follows: its lines are indented this many levels
};

// Stands for a space that neither folds nor breaks a line, inside folded text.
constexpr char16_t kNoBreakSpace = u'\u00A0';

// Reads `source` as markup. Never fails: unknown tags and attributes are dropped, a `<` that
// starts no tag and an `&` that starts no known entity are text, the contents of comments,
// scripts, styles and the title are left out, and unbalanced closing tags are ignored.
std::vector<Piece> ParseMarkup(std::u16string_view source);

// `text` as markup that shows it unchanged: `&`, `<` and `>` escaped, line breaks as <br>, and
// runs of spaces kept with non-breaking ones.
std::u16string PlainTextAsMarkup(std::u16string_view text);

}  // namespace ce::html
