/*
 * Paints a fixed test picture with plain GDI calls, from top to bottom in one pass. PaintScene
 * picks a whole-number scale from the screen's density and passes each design length through it,
 * then draws bands, shapes and text with small helpers that create, use and delete their own GDI
 * objects. The card is built in memory by MakeCard and copied twice with its key colour left out.
 * Later steps draw over earlier ones, so the order of the calls matters.
 */
#include "demo_scene.h"

#include <cstdint>

namespace demo {
namespace {

// Marks the pixels of the card picture that must not reach the screen; the card's own black, red
// and white never equal it.
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kTable = RGB(0, 128, 0);

// Lengths are designed for 96 dpi and scaled to the screen.
struct Scale {
    int factor;
    int operator()(int length) const { return length * factor; }
};

// FillRect leaves out the right and bottom edges, so neighbouring areas can share a coordinate
// without overlapping.
void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// The width is in device pixels and is not scaled here. The old pen goes back into the DC before
// the new one is deleted, because a selected pen must not be deleted.
void Line(HDC dc, int width, COLORREF color, int x0, int y0, int x1, int y1) {
    HPEN pen = CreatePen(PS_SOLID, width, color);
    HGDIOBJ previous = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, previous);
    DeleteObject(pen);
}

void Text(HDC dc, const Scale& s, const char16_t* text, RECT box, COLORREF color) {
    LOGFONTW font{};
    // A negative height asks for the character height without internal leading; a positive one
    // would mean the whole cell and give smaller letters.
    font.lfHeight = -s(13);
    font.lfWeight = FW_BOLD;
    const char16_t face[] = u"Tahoma";
    // The loop stops before the terminator; the zeroed structure already supplies it.
    for (int i = 0; face[i]; ++i) {
        font.lfFaceName[i] = face[i];
    }
    HFONT handle = CreateFontIndirectW(&font);
    HGDIOBJ previous = SelectObject(dc, handle);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    // DT_VCENTER takes effect only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand
    // as a plain character.
    DrawTextW(dc, text, -1, &box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previous);
    DeleteObject(handle);
}

// A card picture made the way a skin's are: 24-bit rows, the key colour outside the card's
// rounded outline, a red diamond on a white face.
HBITMAP MakeCard(int width, int height, int radius) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run top-down, so row y starts at y * stride.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The bitmap owns the memory behind bits. The caller owns the bitmap and must delete it; on
    // failure it gets null.
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) {
        return nullptr;
    }
    // DIB rows are padded to a multiple of four bytes: 26 pixels take 78 bytes and a stride of 80,
    // while 52 pixels take exactly 156.
    const int stride = (width * 3 + 3) / 4 * 4;
    auto* rows = static_cast<std::uint8_t*>(bits);
    const int cx = width / 2, cy = height / 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Distance into the corner square, if the pixel is in one.
            const int dx =
                x < radius ? radius - x : (x >= width - radius ? x - (width - 1 - radius) : 0);
            const int dy =
                y < radius ? radius - y : (y >= height - radius ? y - (height - 1 - radius) : 0);
            COLORREF c;
            // With radius 3, pixel (0, 0) gives 9 + 9 = 18, above 9, and becomes key colour. Pixel
            // (1, 1) gives 4 + 4 = 8, above (3 - 1)² = 4 but not above 9, and becomes black
            // outline. Pixel (2, 2) gives 2 and belongs to the face.
            if (dx * dx + dy * dy > radius * radius) {
                c = kKey;
            } else if (dx * dx + dy * dy > (radius - 1) * (radius - 1) || x == 0 || y == 0 ||
                       x == width - 1 || y == height - 1) {
                c = RGB(0, 0, 0);
            } else {
                const int ax = x > cx ? x - cx : cx - x;
                const int ay = y > cy ? y - cy : cy - y;
                // A diamond reaching about a quarter of the card's size from the centre each way.
                // For 26 by 35 the limit is 910 / 4 = 227, so it spans 6 pixels sideways (6 * 35 =
                // 210) and 8 up or down (8 * 26 = 208).
                c = ax * height + ay * width <= width * height / 4 ? RGB(220, 0, 0)
                                                                   : RGB(255, 255, 255);
            }
            // A 24-bit DIB stores blue, green, red, in that order.
            std::uint8_t* p = rows + y * stride + x * 3;
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    }
    return bitmap;
}

}  // namespace

void PaintScene(HDC dc, const RECT& client) {
    // The factor is 2 from 192 dpi up and 1 below, so 131 dpi still draws at the design size.
    const Scale s{GetDeviceCaps(dc, LOGPIXELSX) >= 192 ? 2 : 1};
    const int width = client.right - client.left;
    const int cardWidth = s(26), cardHeight = s(35);

    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));

    // Title band with right-aligned bold text.
    Fill(dc, 0, 0, width, s(24), GetSysColor(COLOR_HIGHLIGHT));
    Text(dc, s, u"Patiora device", RECT{0, 0, width - s(6), s(24)}, RGB(255, 255, 255));

    // Shapes: a framed grey rectangle, a thick red outline, lines one and three pixels wide.
    SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    Rectangle(dc, s(8), s(32), s(108), s(80));
    HPEN red = CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
    HGDIOBJ previousPen = SelectObject(dc, red);
    // The hollow brush keeps the second rectangle's inside unpainted; the filled grey brush would
    // otherwise still be selected.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, s(120), s(32), s(232), s(80));
    SelectObject(dc, previousPen);
    DeleteObject(red);
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Line(dc, 1, RGB(0, 0, 255), s(12), s(76), s(104), s(36));
    Line(dc, 3, RGB(0, 160, 0), s(128), s(56), s(224), s(56));

    // Colour stripes with a card-sized rectangle inverted across them.
    const COLORREF stripes[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
    for (int i = 0; i < 4; ++i) {
        Fill(dc, s(8) + i * s(56), s(92), s(8) + (i + 1) * s(56), s(140), stripes[i]);
    }
    // Centred on s(120), where the second and third stripes meet, so green turns to magenta on its
    // left half and blue to yellow on its right.
    const RECT inverted{s(120) - cardWidth / 2, s(98), s(120) - cardWidth / 2 + cardWidth,
                        s(98) + cardHeight};
    InvertRect(dc, &inverted);

    // The card picture on the table, plain and highlighted (inverted with the same outline).
    Fill(dc, 0, s(152), width, s(208), kTable);
    if (HBITMAP card = MakeCard(cardWidth, cardHeight, s(3))) {
        HDC cardDc = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(cardDc, card);
        TransparentImage(dc, s(60), s(162), cardWidth, cardHeight, cardDc, 0, 0, cardWidth,
                         cardHeight, kKey);
        const RECT whole{0, 0, cardWidth, cardHeight};
        InvertRect(cardDc, &whole);
        // Inverting also turned the key colour (255, 0, 255) into (0, 255, 0), so the second copy
        // must leave out that colour to keep the same outline.
        TransparentImage(dc, s(150), s(162), cardWidth, cardHeight, cardDc, 0, 0, cardWidth,
                         cardHeight, RGB(0, 255, 0));
        InvertRect(cardDc, &whole);
        // The card has to leave the memory DC before it can be deleted.
        SelectObject(cardDc, previous);
        DeleteDC(cardDc);
        DeleteObject(card);
    }

    Text(dc, s, u"Right-aligned bold Tahoma", RECT{0, s(216), width - s(6), s(240)}, RGB(0, 0, 0));
}

}  // namespace demo
