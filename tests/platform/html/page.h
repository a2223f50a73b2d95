// Viewer pages for tests: markup laid out on the headless device, read back as lines of text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "html/layout.h"

namespace html_test {

// The layout of `markup` at `width` pixels, with the viewer's fonts and 4-pixel margins.
ce::html::PageLayout LayOutMarkup(std::u16string_view markup, int width);

// The text of each line: fragments joined, with a space where there is a gap between them.
std::vector<std::u16string> LineTexts(const ce::html::PageLayout& page);

// Both together.
std::vector<std::u16string> Lines(std::u16string_view markup, int width = 240);

}  // namespace html_test
