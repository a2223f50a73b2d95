/*
 * Lays out markup without a window, on a memory device context, and turns each laid-out line back
 * into a plain string that a test can compare.
 */
#include "page.h"

#include "ce/gdi.h"
#include "device/device.h"

namespace html_test {

ce::html::PageLayout LayOutMarkup(std::u16string_view markup, int width) {
    ce::html::FontSet fonts(ce::device::CurrentProfile().dpi);
    HDC dc = CreateCompatibleDC(nullptr);
    ce::html::PageLayout page;
    {
        // The inner scope ends the measure, which was given the DC, before DeleteDC runs.
        ce::html::TextMeasure measure(dc, fonts);
        const int margin = fonts.Scale(4);
        page = ce::html::LayOut(ce::html::ParseMarkup(markup), width,
                                {margin, margin, margin, margin}, measure);
    }
    DeleteDC(dc);
    return page;
}

std::vector<std::u16string> LineTexts(const ce::html::PageLayout& page) {
    std::vector<std::u16string> out;
    for (const ce::html::Line& line : page.lines) {
        std::u16string text;
        int end = -1;
        for (const ce::html::Fragment& f : line.fragments) {
            // end stays -1 until the first fragment, so the left margin adds no space.
            if (end >= 0 && f.x > end) {
                text += u' ';
            }
            text += f.text;
            end = f.x + f.width;
        }
        out.push_back(text);
    }
    return out;
}

std::vector<std::u16string> Lines(std::u16string_view markup, int width) {
    return LineTexts(LayOutMarkup(markup, width));
}

}  // namespace html_test
