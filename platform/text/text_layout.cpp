/*
 * Turns a string and DT_ flags into positioned lines for painting or measuring. LayOutText decodes
 * the text, resolves '&' prefixes into marked cells, splits these into paragraphs, wraps them if
 * asked, and only then aligns each line. The underline mark travels with its character through
 * splitting and wrapping, and becomes an index when MakeLine builds the line. Wrapping and line
 * building both take their advances from Measurer, so they agree on tab widths.
 */
#include "text/text_layout.h"

#include <algorithm>

#include "ce/font.h"
#include "core/utf8.h"

namespace ce::text {
namespace {

constexpr char32_t kEllipsis[] = U"...";
constexpr int kTabColumns = 8;  // a tab stop every eight average characters

struct Cell {
    char32_t c;
    bool underlined;
};
using Cells = std::vector<Cell>;

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

// '&&' shows one '&'; '&x' shows x underlined; a lone '&' at the end shows nothing.
Cells ApplyPrefixes(const std::u32string& text, bool prefixes) {
    Cells cells;
    cells.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (prefixes && text[i] == U'&') {
            // The '&' is consumed together with the character after it, so that character cannot
            // open a prefix itself: '&&&a' gives an '&' and then an underlined a.
            if (++i >= text.size()) {
                break;
            }
            const bool mark = text[i] != U'&' && text[i] != U'\n' && text[i] != U'\r';
            cells.push_back({text[i], mark});
        } else {
            cells.push_back({text[i], false});
        }
    }
    return cells;
}

std::vector<Cells> SplitParagraphs(const Cells& cells, bool singleLine) {
    std::vector<Cells> paragraphs(1);
    if (singleLine) {
        paragraphs[0] = cells;
        return paragraphs;
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const char32_t c = cells[i].c;
        if (c == U'\r' || c == U'\n') {
            if (c == U'\r' && i + 1 < cells.size() && cells[i + 1].c == U'\n') {
                ++i;
            }
            // A break at the very end opens no paragraph: 'a' and one break make one paragraph,
            // 'a' and two breaks make two, the second empty.
            if (i + 1 < cells.size()) {
                paragraphs.emplace_back();
            }
        } else {
            paragraphs.back().push_back(cells[i]);
        }
    }
    return paragraphs;
}

class Measurer {
  public:
    Measurer(FontInstance& font, bool expandTabs)
        : font_(font), tabStop_(expandTabs ? kTabColumns * font.Metrics().aveCharWidth : 0) {}

    // The advance of `c` when the line so far is `x` wide.
    int Advance(char32_t c, int x) const {
        if (c == U'\t' && tabStop_ > 0) {
            // The tab reaches to the next stop: with stops every 48, x = 50 gives 46 and x = 48
            // gives a full 48. A tabStop_ of 0 means tabs are not expanded and never gets as far
            // as the modulo.
            return tabStop_ - x % tabStop_;
        }
        return font_.Advance(c);
    }

  private:
    FontInstance& font_;
    int tabStop_;
};

LaidLine MakeLine(const Measurer& measure, const Cells& cells, std::size_t begin, std::size_t end) {
    LaidLine line;
    for (std::size_t i = begin; i < end; ++i) {
        const int advance = measure.Advance(cells[i].c, line.width);
        if (cells[i].underlined) {
            line.underlined.push_back(line.text.size());
        }
        line.text.push_back(cells[i].c);
        line.advances.push_back(advance);
        line.width += advance;
    }
    return line;
}

// Breaks a paragraph between words so each line fits `maxWidth` where it can; a word wider
// than the line keeps a line of its own. Spaces at a break belong to neither line.
void WrapParagraph(const Measurer& measure, const Cells& cells, int maxWidth,
                   std::vector<LaidLine>& lines) {
    std::size_t start = 0;
    // The body runs at least once, so an empty paragraph still yields one empty line.
    do {
        int x = 0;
        std::size_t i = start;
        std::size_t breakAt = std::string::npos;
        while (i < cells.size()) {
            const char32_t c = cells[i].c;
            const int advance = measure.Advance(c, x);
            if (IsSpace(c)) {
                // Only the first space after a word is a break point, so the line before it ends
                // without spaces. With characters 10 wide and a maxWidth of 50, 'ab cde fg' first
                // breaks when e would reach 60, and gives the lines ab, cde and fg.
                if (i > start && !IsSpace(cells[i - 1].c)) {
                    breakAt = i;
                }
            } else if (x + advance > maxWidth && breakAt != std::string::npos) {
                break;
            }
            x += advance;
            ++i;
        }
        if (i >= cells.size()) {
            // The rest fits or offers no place to break; spaces at the paragraph's end stay in
            // this line and count in its width.
            lines.push_back(MakeLine(measure, cells, start, cells.size()));
            return;
        }
        lines.push_back(MakeLine(measure, cells, start, breakAt));
        start = breakAt;
        while (start < cells.size() && IsSpace(cells[start].c)) {
            ++start;
        }
    } while (start < cells.size());
}

void AddEllipsis(const Measurer& measure, int maxWidth, LaidLine& line) {
    int ellipsisWidth = 0;
    for (const char32_t* c = kEllipsis; *c; ++c) {
        ellipsisWidth += measure.Advance(*c, 0);
    }
    // With a maxWidth of 50, characters 10 wide and an ellipsis of 12, a line of 60 is cut to 30
    // and ends at 42. If nothing fits, the text is emptied and the ellipsis is added all the same.
    while (!line.text.empty() &&
           (line.width + ellipsisWidth > maxWidth || IsSpace(line.text.back()))) {
        line.width -= line.advances.back();
        line.advances.pop_back();
        line.text.pop_back();
    }
    // This has to precede the dots: afterwards the indexes of cut characters would point at them.
    std::erase_if(line.underlined, [&](std::size_t i) { return i >= line.text.size(); });
    for (const char32_t* c = kEllipsis; *c; ++c) {
        const int advance = measure.Advance(*c, line.width);
        line.text.push_back(*c);
        line.advances.push_back(advance);
        line.width += advance;
    }
}

}  // namespace

TextLayout LayOutText(FontInstance& font, std::u16string_view text, const RECT& rect, UINT format) {
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    const int maxWidth = rect.right - rect.left;
    const Measurer measure(font, (format & DT_EXPANDTABS) != 0);

    TextLayout layout;
    const Cells cells = ApplyPrefixes(core::DecodeUtf16(text), (format & DT_NOPREFIX) == 0);
    if (!cells.empty()) {
        for (const Cells& paragraph : SplitParagraphs(cells, singleLine)) {
            if ((format & DT_WORDBREAK) && !singleLine) {
                WrapParagraph(measure, paragraph, maxWidth, layout.lines);
            } else {
                layout.lines.push_back(MakeLine(measure, paragraph, 0, paragraph.size()));
            }
        }
    }

    const FontMetrics& metrics = font.Metrics();
    layout.lineHeight =
        metrics.height + ((format & DT_EXTERNALLEADING) ? metrics.externalLeading : 0);
    layout.height = layout.lineHeight * static_cast<int>(layout.lines.size());
    layout.top = rect.top;
    if (singleLine && (format & DT_VCENTER)) {
        layout.top = rect.top + (rect.bottom - rect.top - layout.height) / 2;
    } else if (singleLine && (format & DT_BOTTOM)) {
        layout.top = rect.bottom - layout.height;
    }
    layout.result = layout.height;
    if (singleLine && (format & (DT_VCENTER | DT_BOTTOM))) {
        layout.result = layout.top - rect.top + layout.height;
    }

    int y = layout.top;
    for (LaidLine& line : layout.lines) {
        // The cut comes before alignment and the widest-line maximum, so both use the shortened
        // width.
        if ((format & DT_END_ELLIPSIS) && line.width > maxWidth) {
            AddEllipsis(measure, maxWidth, line);
        }
        if (format & DT_CENTER) {
            line.x = rect.left + (maxWidth - line.width) / 2;
        } else if (format & DT_RIGHT) {
            line.x = rect.right - line.width;
        } else {
            line.x = rect.left;
        }
        line.y = y;
        y += layout.lineHeight;
        layout.width = std::max(layout.width, line.width);
    }
    return layout;
}

std::vector<int> RunAdvances(FontInstance& font, std::u32string_view text) {
    std::vector<int> advances;
    advances.reserve(text.size());
    for (char32_t c : text) {
        advances.push_back(font.Advance(c));
    }
    return advances;
}

}  // namespace ce::text
