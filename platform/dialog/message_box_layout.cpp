/*
 * Works out a message box from top to bottom: title band, icon beside text, a centred row of
 * buttons, and last the window's height. MessageBoxButtons picks the buttons first, because their
 * labels decide the width of the row, and LayOutMessageBox then fills in the rectangles. The
 * window is in screen coordinates and the parts inside it in client coordinates, which ButtonAt
 * uses to find the button under a point.
 */
#include "dialog/message_box_layout.h"

#include <algorithm>

#include "ce/dialog.h"
#include "ce/font.h"
#include "ce/gdi.h"
#include "dialog/dialog_units.h"

namespace ce::dialog {
namespace {

constexpr UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;

// A memory DC with the font selected for as long as the object lives. The order of the fields
// matters: `dc` is initialized before `old`, which selects into it. The font stays the caller's
// and must outlive the object.
struct Measure {
    HDC dc;
    HGDIOBJ old;
    explicit Measure(HFONT font) : dc(CreateCompatibleDC(nullptr)), old(SelectObject(dc, font)) {}
    ~Measure() {
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    int LineHeight() const {
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        // At least 1, because the layout divides by the line height.
        return std::max<int>(tm.tmHeight, 1);
    }
    int Width(std::u16string_view text) const {
        SIZE size{};
        GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
};

}  // namespace

MessageBoxLayout MessageBoxButtons(UINT type) {
    MessageBoxLayout layout;
    auto add = [&](int id, const char16_t* label) { layout.buttons.push_back({id, label, {}}); };
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            add(IDOK, u"OK");
            add(IDCANCEL, u"Cancel");
            layout.escapeId = IDCANCEL;
            break;
        case MB_YESNOCANCEL:
            add(IDYES, u"Yes");
            add(IDNO, u"No");
            add(IDCANCEL, u"Cancel");
            layout.escapeId = IDCANCEL;
            break;
        case MB_YESNO:
            add(IDYES, u"Yes");
            add(IDNO, u"No");
            layout.escapeId = IDNO;
            break;
        default:
            add(IDOK, u"OK");
            layout.escapeId = IDOK;
            break;
    }
    // The default button is a number in bits 8 and up: MB_DEFBUTTON2 is 0x100, giving index 1. An
    // index past the last button, such as the third of OK and Cancel, falls back to the first.
    const int wanted = static_cast<int>((type & MB_DEFMASK) >> 8);
    layout.defaultButton = wanted < static_cast<int>(layout.buttons.size()) ? wanted : 0;
    return layout;
}

MessageBoxLayout LayOutMessageBox(UINT type, std::u16string_view text, HFONT textFont,
                                  HFONT titleFont, const RECT& screen) {
    MessageBoxLayout layout = MessageBoxButtons(type);
    const int width = screen.right - screen.left;
    const int screenHeight = screen.bottom - screen.top;
    const int border = std::max(Scale96(1), 1);
    const int pad = Scale96(8);
    layout.border = border;

    // The temporary lasts only for this statement, so the title font is free again afterwards.
    const int titleLine = Measure(titleFont).LineHeight();
    layout.title = {border, border, width - border, border + titleLine + Scale96(8)};

    Measure measure(textFont);
    const int line = measure.LineHeight();
    const bool hasIcon = (type & MB_ICONMASK) != 0;
    const int iconSize = Scale96(32);
    const int contentTop = layout.title.bottom + pad;
    int textLeft = border + pad;
    if (hasIcon) {
        layout.icon = {textLeft, contentTop, textLeft + iconSize, contentTop + iconSize};
        textLeft = layout.icon.right + pad;
    }
    // Starts with no height; DT_CALCRECT wraps the text to this width and moves the bottom down.
    // Empty text keeps the height at 0.
    RECT textRect{textLeft, contentTop, width - border - pad, contentTop};
    if (!text.empty()) {
        DrawTextW(measure.dc, text.data(), static_cast<int>(text.size()), &textRect,
                  kTextFormat | DT_CALCRECT);
    }
    // Measuring may have changed the right edge to fit the text, so the full width is put back for
    // painting.
    textRect.right = width - border - pad;
    // A short text stands level with the middle of the icon.
    const int textHeight = textRect.bottom - textRect.top;
    // A 13-pixel line beside a 32-pixel icon moves down by (32 - 13) / 2 = 9.
    if (hasIcon && textHeight < iconSize) {
        OffsetRect(&textRect, 0, (iconSize - textHeight) / 2);
    }

    const int buttonHeight = line + Scale96(10);
    const int gap = Scale96(8);
    int rowWidth = 0;
    std::vector<int> widths;
    for (const MessageBoxButton& b : layout.buttons) {
        // Short labels share a minimum width; longer ones widen their button, with 10 pixels on
        // either side at 96 dpi.
        widths.push_back(std::max(Scale96(64), measure.Width(b.label) + Scale96(20)));
        rowWidth += widths.back();
    }
    // There is at least one button, so the unsigned subtraction cannot wrap.
    rowWidth += gap * static_cast<int>(layout.buttons.size() - 1);

    // The box never grows past the screen: a text too long for it loses its last lines.
    const int available =
        std::max(screenHeight - (contentTop + pad + buttonHeight + pad + border), line);
    // Cuts to whole lines, so that none is sliced through: with 100 pixels available and a line of
    // 13, 100 / 13 × 13 = 91 remain. At least one line is kept.
    if (textRect.bottom - contentTop > available) {
        textRect.bottom = contentTop + available / line * line;
    }
    // Without an icon its bottom is 0, so the text alone decides; with one, the buttons stay below
    // the taller of the two.
    const int contentHeight = std::max(textRect.bottom, layout.icon.bottom) - contentTop;
    layout.text = textRect;
    const int buttonTop = contentTop + contentHeight + pad;
    int x = (width - rowWidth) / 2;
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        layout.buttons[i].rect = {x, buttonTop, x + widths[i], buttonTop + buttonHeight};
        x += widths[i] + gap;
    }
    const int height = std::min(buttonTop + buttonHeight + pad + border, screenHeight);
    const int top = screen.top + (screenHeight - height) / 2;
    layout.window = {screen.left, top, screen.right, top + height};
    return layout;
}

int ButtonAt(const MessageBoxLayout& layout, POINT client) {
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        // The right and bottom edges are outside a button, and a point in the gap between two hits
        // neither.
        if (PtInRect(&layout.buttons[i].rect, client)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace ce::dialog
