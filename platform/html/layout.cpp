/*
 * Turns the parsed pieces into positioned lines in one pass. LayOut feeds each piece to a
 * LineBuilder, which gathers characters into a pending word and sends that word to the open line
 * only when a space or a break ends it, since the style may change inside a word. A closed line
 * gets its top and height and moves the vertical pen down; Finish closes what is still open and
 * hands the page over. Tops count from the start of the page, so scrolling needs no new layout.
 */
#include "html/layout.h"

#include <algorithm>

namespace ce::html {
namespace {

constexpr int kIndent96 = 14;  // one list level

struct Segment {
    TextStyle style;
    std::u16string text;
};

class LineBuilder {
  public:
    // A width too small for the margins is raised so that one pixel stays between them; the split
    // of long words relies on a line having some room.
    LineBuilder(int width, const PageMargins& margins, TextMeasure& measure)
        : width_(std::max(width, margins.left + margins.right + 1)),
          margins_(margins),
          measure_(measure),
          indent_(measure.Fonts().Scale(kIndent96)),
          y_(margins.top) {}

    void Take(const Piece& piece) {
        switch (piece.kind) {
            case Piece::Kind::Text:
                depth_ = piece.depth;
                Text(piece);
                break;
            case Piece::Kind::LineBreak:
                // The word is placed while depth_ still holds the indent it was read under; the
                // piece's own depth counts for what follows.
                EndWord();
                EndLine(piece.style);
                depth_ = piece.depth;
                break;
            case Piece::Kind::NewLine:
                NewLine();
                depth_ = piece.depth;
                break;
            case Piece::Kind::Paragraph:
                NewLine();
                // A flag and not a distance, so several paragraph breaks in a row make one gap.
                // EndLine adds it above the next line, so a break at the very end adds no height.
                gapPending_ = !page_.lines.empty();
                depth_ = piece.depth;
                break;
            case Piece::Kind::ListItem:
                NewLine();
                depth_ = piece.depth;
                line_.bullet = true;
                // The bullet hangs in the indent left of the text: with a left margin of 4 and an
                // indent of 14, depth 1 puts the text at 18 and the bullet at 18 - 14 + 3 = 7.
                line_.bulletX = Left() - indent_ + indent_ / 4;
                break;
        }
    }

    PageLayout Finish() {
        NewLine();
        page_.height = y_ + margins_.bottom;
        return std::move(page_);
    }

  private:
    int Left() const {
        const int room = width_ - margins_.left - margins_.right;
        return margins_.left + std::min(depth_ * indent_, room / 2);
    }
    int Right() const { return width_ - margins_.right; }
    bool HasText() const { return !line_.fragments.empty(); }

    // Leaves the last word pending on return, because the next piece may continue it in another
    // style and both parts must then wrap together.
    void Text(const Piece& piece) {
        const std::u16string& text = piece.text;
        std::size_t at = 0;
        while (at < text.size()) {
            if (text[at] == u' ') {
                EndWord();
                spaceBefore_ = HasText();
                spaceStyle_ = piece.style;
                ++at;
                continue;
            }
            std::size_t end = text.find(u' ', at);
            if (end == std::u16string::npos) {
                end = text.size();
            }
            std::u16string run = text.substr(at, end - at);
            // These become plain spaces only after the text was cut at spaces; any earlier they
            // would break the line.
            std::replace(run.begin(), run.end(), kNoBreakSpace, u' ');
            if (!word_.empty() && word_.back().style == piece.style) {
                word_.back().text += run;
            } else {
                word_.push_back({piece.style, std::move(run)});
            }
            at = end;
        }
    }

    void NewLine() {
        EndWord();
        if (HasText() || line_.bullet) {
            EndLine(TextStyle{});
        }
    }

    // Places the word gathered so far, on this line when it fits, else on the next.
    void EndWord() {
        if (word_.empty()) {
            return;
        }
        int width = 0;
        for (const Segment& segment : word_) {
            width += measure_.Width(segment.style, segment.text);
        }
        int gap = 0;
        if (HasText() && spaceBefore_) {
            gap = measure_.Width(spaceStyle_, u" ");
        }
        // With the pen at 80, a gap of 3 and a word of 20, a right edge of 96 is passed at 103:
        // the word moves down and the gap is dropped.
        if (HasText() && x_ + gap + width > Right()) {
            EndLine(TextStyle{});
            gap = 0;
        }
        if (!HasText()) {
            x_ = Left();
        }
        if (x_ + gap + width <= Right()) {
            for (const Segment& segment : word_) {
                Place(segment.style, segment.text, gap);
                gap = 0;
            }
        } else {
            SplitLongWord();
        }
        word_.clear();
        spaceBefore_ = false;
    }

    // A word wider than the whole line: as many characters on each line as fit.
    void SplitLongWord() {
        for (const Segment& segment : word_) {
            std::u16string_view rest = segment.text;
            while (!rest.empty()) {
                if (!HasText()) {
                    x_ = Left();
                }
                const int room = Right() - x_;
                // Fit returns at least one character even when none has room. Behind other text
                // such a character goes to the next line; on an empty line it is placed anyway, so
                // each turn that does not shorten `rest` is followed by one that does.
                const std::size_t count = measure_.Fit(segment.style, rest, room);
                const std::u16string_view part = rest.substr(0, count);
                if (HasText() && measure_.Width(segment.style, part) > room) {
                    EndLine(TextStyle{});
                    continue;
                }
                Place(segment.style, part, 0);
                rest.remove_prefix(count);
                if (!rest.empty()) {
                    EndLine(TextStyle{});
                }
            }
        }
    }

    // Puts text at the pen, `gap` (a space's width) after what is there; a run in the style of
    // the fragment before it joins that fragment.
    void Place(const TextStyle& style, std::u16string_view text, int gap) {
        if (HasText()) {
            Fragment& last = line_.fragments.back();
            const bool adjacent = last.x + last.width == x_;
            if (adjacent && last.style == style && (gap == 0 || spaceStyle_ == style)) {
                if (gap > 0) {
                    last.text += u' ';
                }
                last.text += text;
                // The joined text is measured as a whole, since the widths of its parts need not
                // add up to the width it is drawn with.
                last.width = measure_.Width(style, last.text);
                x_ = last.x + last.width;
                return;
            }
        }
        Fragment fragment;
        fragment.x = x_ + gap;
        fragment.style = style;
        fragment.text = std::u16string(text);
        fragment.width = measure_.Width(style, fragment.text);
        x_ = fragment.x + fragment.width;
        line_.fragments.push_back(std::move(fragment));
    }

    // Closes the line; an empty one is as high as text in `emptyStyle`.
    void EndLine(const TextStyle& emptyStyle) {
        int ascent = 0;
        int descent = 0;
        auto include = [&](const TextStyle& style) {
            const TextMeasure::Metrics m = measure_.LineMetrics(style);
            ascent = std::max(ascent, m.ascent);
            // Ascent and descent are maximised apart so that mixed sizes share a baseline: ascent
            // 12 of height 18 beside ascent 20 of height 24 gives 20 + 6 = 26, more than either
            // height.
            descent = std::max(descent, m.height - m.ascent);
        };
        for (const Fragment& fragment : line_.fragments) {
            include(fragment.style);
        }
        if (line_.fragments.empty() || line_.bullet) {
            // The bullet is drawn in the body font, so its line must have room for that too.
            include(line_.fragments.empty() ? emptyStyle : TextStyle{});
        }
        if (gapPending_) {
            y_ += measure_.LineMetrics(TextStyle{}).height * 2 / 3;
            gapPending_ = false;
        }
        line_.top = y_;
        line_.ascent = ascent;
        line_.height = ascent + descent;
        y_ += line_.height;
        page_.lines.push_back(std::move(line_));
        line_ = Line{};
        x_ = Left();
        spaceBefore_ = false;
    }

    int width_;
    PageMargins margins_;
    TextMeasure& measure_;
    int indent_;
    int y_;
    int x_ = 0;
    int depth_ = 0;
    bool gapPending_ = false;
    bool spaceBefore_ = false;
    TextStyle spaceStyle_;
    std::vector<Segment> word_;
    Line line_;
    PageLayout page_;
};

}  // namespace

PageLayout LayOut(const std::vector<Piece>& document, int width, const PageMargins& margins,
                  TextMeasure& measure) {
    LineBuilder builder(width, margins, measure);
    for (const Piece& piece : document) {
        builder.Take(piece);
    }
    return builder.Finish();
}

}  // namespace ce::html
