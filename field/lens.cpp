/*
 * Works out how the cards of a closed-up pile spread around a focused one within the pile's span.
 * BuildLens calls LensGaps once for each possible focus and places that card's band where the card
 * then lies. Lens::Hit turns a point into a focus index, which also selects the gap list.
 */
#include "field/lens.h"

namespace field {

// With n 5, span 40, full step 20 and focus 2, gap 2 opens and the other three get 20 / 3 = 6,
// totalling 38. Gaps 1 and 3 then widen to 20, making 66, and give back 13 each: 6, 7, 20, 7.
std::vector<int> LensGaps(int n, int span, int fullStep, int focus) {
    if (n < 2) {
        return {};
    }
    std::vector<int> gaps(static_cast<std::size_t>(n - 1), 0);
    const int f = focus;
    const int m = f < n - 2 ? n - f - 2 : 0;
    const int e = n - m - 1;
    for (int j = f; j < e; ++j) {
        gaps[static_cast<std::size_t>(j)] = fullStep;
    }
    const int k = f + m;
    const int g = k > 0 ? (span - (e - f) * fullStep) / k : 0;
    for (int j = 0; j < f; ++j) {
        gaps[static_cast<std::size_t>(j)] = g;
    }
    for (int j = e; j <= n - 2; ++j) {
        gaps[static_cast<std::size_t>(j)] = g;
    }
    int total = k * g + (e - f) * fullStep;
    // Widen the gaps next to the open ones, alternately before and after, until the span is
    // filled; then take the excess back from the gaps widened last.
    int last = 0;
    for (int i = 1; total < span; ++i) {
        const bool before = i <= f;
        const bool after = i <= m;
        if (!before && !after) {
            break;
        }
        if (before) {
            gaps[static_cast<std::size_t>(f - i)] = fullStep;
            total += fullStep - g;
        }
        if (after) {
            gaps[static_cast<std::size_t>(f + i)] = fullStep;
            total += fullStep - g;
        }
        last = i;
    }
    // With two cards and the first focused, last stays 0 and both shares come off the focus's own
    // gap: a full step of 20 over a span of 10 ends at 10.
    if (total > span) {
        const int x = total - span;
        const bool before = last <= f;
        const bool after = last <= m;
        if (before && after) {
            gaps[static_cast<std::size_t>(f - last)] -= x / 2;
            gaps[static_cast<std::size_t>(f + last)] -= x - x / 2;
        } else if (before) {
            gaps[static_cast<std::size_t>(f - last)] -= x;
        } else if (after) {
            gaps[static_cast<std::size_t>(f + last)] -= x;
        }
    }
    return gaps;
}

int Lens::Hit(POINT point) const {
    for (int i = static_cast<int>(bands.size()) - 1; i >= 0; --i) {
        const RECT& r = bands[static_cast<std::size_t>(i)];
        if (r.left <= point.x && point.x < r.right && r.top <= point.y && point.y < r.bottom) {
            return i;
        }
    }
    return -1;
}

// Needs n of at least 1, because the last band is adjusted after the loop.
Lens BuildLens(int n, int left, int top, int step, int fullStep, int cardWidth, int cardHeight) {
    Lens lens;
    lens.count = n;
    const int span = (n - 1) * step;
    lens.gaps.reserve(static_cast<std::size_t>(n));
    lens.bands.reserve(static_cast<std::size_t>(n));
    for (int f = 0; f < n; ++f) {
        lens.gaps.push_back(LensGaps(n, span, fullStep, f));
        int y = top;
        for (int j = 0; j < f; ++j) {
            y += lens.gaps.back()[static_cast<std::size_t>(j)];
        }
        lens.bands.push_back(RECT{left, y, left + cardWidth, y + fullStep});
    }
    lens.bands.back().bottom = lens.bands.back().top + cardHeight;
    // Overlapping neighbours are cut to meet at one edge: 0 to 20 and 7 to 27 overlap by 13 and
    // meet at 14.
    for (int i = 1; i < n; ++i) {
        RECT& above = lens.bands[static_cast<std::size_t>(i - 1)];
        RECT& below = lens.bands[static_cast<std::size_t>(i)];
        if (above.bottom > below.top) {
            const int d = above.bottom - below.top;
            above.bottom -= d / 2;
            below.top += d - d / 2;
        }
    }
    return lens;
}

}  // namespace field
