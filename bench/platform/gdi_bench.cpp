// Drawing speed on the VGA screen (480 x 640): the copy that presents a back buffer, the
// colour-keyed copy of one card (52 x 70), and a whole field composed and presented.
#include <benchmark/benchmark.h>

#include "ce/gdi.h"
#include "device/device.h"
#include "gdi/surface.h"
#include "gdi/window_dc.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 640;
constexpr int kCardWidth = 52;
constexpr int kCardHeight = 70;
constexpr COLORREF kKey = RGB(255, 0, 255);

// A memory DC with its own bitmap.
struct Picture {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
    Picture(int width, int height) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, width, height);
        previous = SelectObject(dc, bitmap);
    }
    ~Picture() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// A card: key colour at the rounded corners, a border, a face inside.
void PaintCard(Picture& card) {
    HBRUSH face = CreateSolidBrush(RGB(250, 250, 240));
    const RECT whole{0, 0, kCardWidth, kCardHeight};
    FillRect(card.dc, &whole, face);
    Rectangle(card.dc, 0, 0, kCardWidth, kCardHeight);
    for (int i = 0; i < 3; ++i) {
        SetPixel(card.dc, i, 0, kKey);
        SetPixel(card.dc, 0, i, kKey);
        SetPixel(card.dc, kCardWidth - 1 - i, kCardHeight - 1, kKey);
        SetPixel(card.dc, kCardWidth - 1, kCardHeight - 1 - i, kKey);
    }
    DeleteObject(face);
}

struct Screen {
    HDC dc;
    Screen() {
        ce::device::ConfigureForTesting(*ce::device::FindProfile("vga"), "/tmp");
        ce::gdi::ResizeScreen(kWidth, kHeight);
        dc = ce::gdi::CreateScreenDC(nullptr, POINT{0, 0}, {RECT{0, 0, kWidth, kHeight}});
    }
    ~Screen() { ce::gdi::ReleaseScreenDC(dc); }
};

void FullScreenBitBlt(benchmark::State& state) {
    Screen screen;
    Picture back(kWidth, kHeight);
    for (auto _ : state) {
        BitBlt(screen.dc, 0, 0, kWidth, kHeight, back.dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(FullScreenBitBlt);

void CardTransparentImage(benchmark::State& state) {
    Picture back(kWidth, kHeight);
    Picture card(kCardWidth, kCardHeight);
    PaintCard(card);
    for (auto _ : state) {
        TransparentImage(back.dc, 100, 200, kCardWidth, kCardHeight, card.dc, 0, 0, kCardWidth,
                         kCardHeight, kKey);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(CardTransparentImage);

// The highlighted form: invert the card, keyed copy with the inverted key, invert it back.
void HighlightedCard(benchmark::State& state) {
    Picture back(kWidth, kHeight);
    Picture card(kCardWidth, kCardHeight);
    PaintCard(card);
    const RECT whole{0, 0, kCardWidth, kCardHeight};
    for (auto _ : state) {
        InvertRect(card.dc, &whole);
        TransparentImage(back.dc, 100, 200, kCardWidth, kCardHeight, card.dc, 0, 0, kCardWidth,
                         kCardHeight, RGB(0, 255, 0));
        InvertRect(card.dc, &whole);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(HighlightedCard);

// A crowded field: background, 8 columns of 13 overlapping cards, then one copy to the screen.
void ComposeAndPresentField(benchmark::State& state) {
    Screen screen;
    Picture back(kWidth, kHeight);
    Picture card(kCardWidth, kCardHeight);
    PaintCard(card);
    HBRUSH table = CreateSolidBrush(RGB(0, 128, 0));
    const RECT all{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        FillRect(back.dc, &all, table);
        for (int column = 0; column < 8; ++column) {
            for (int i = 0; i < 13; ++i) {
                TransparentImage(back.dc, 4 + column * 59, 40 + i * 36, kCardWidth, kCardHeight,
                                 card.dc, 0, 0, kCardWidth, kCardHeight, kKey);
            }
        }
        BitBlt(screen.dc, 0, 0, kWidth, kHeight, back.dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    DeleteObject(table);
}
BENCHMARK(ComposeAndPresentField)->Unit(benchmark::kMicrosecond);

}  // namespace
