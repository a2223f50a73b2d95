// A whole skin file: its layout, every picture of both card sizes decoded at the card sizes of
// one screen class (chosen by the file's length), made into device pictures and drawn.
#include <cstddef>
#include <cstdint>
#include <span>

#include "ce/gdi.h"
#include "ce/window.h"
#include "skins/card_image_set.h"
#include "skins/skin_format.h"
#include "support/card_metrics.h"
#include "support/device.h"

namespace {

// Each loop starts one below the first index and ends on or past the last, so the drawing code
// also meets indexes it has no picture for. BackCount() and ExtraMarkerCount() are included in
// their loops for the same reason.
void DrawAll(CardImageSet& images, HDC target) {
    for (int suit = -1; suit <= 4; ++suit) {
        for (int rank = -1; rank <= 13; ++rank) {
            images.DrawFace(target, 1, 1, suit, rank, rank % 2 == 0);
            images.DrawPileMarker(target, 2, 2, CardImageSet::kMarkCard, rank, suit, false);
        }
    }
    for (int design = -1; design <= images.BackCount(); ++design) {
        images.DrawBack(target, 0, 0, design, design % 2 == 0);
        images.DrawOptionBack(target, 0, 0, design);
    }
    for (int kind = 0; kind <= 4; ++kind) {
        for (int n = -1; n <= images.ExtraMarkerCount(); ++n) {
            images.DrawPileMarker(target, 3, 3, kind, n, n, true);
        }
    }
}

}  // namespace

// libFuzzer calls this once before any input, so the device is up before the first GetDC.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartDevice();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    skins::SkinLayout layout;
    if (!layout.Parse(file)) {
        return 0;
    }
    // Only the low byte of the length counts: 1000 bytes give 232, and 232 % 3 = 1 picks the
    // second metrics.
    const engine::CardMetrics& metrics = fuzz::AnyCardMetrics(static_cast<std::uint8_t>(size));
    const skins::CardDimensions large{metrics.largeCardWidth, metrics.largeCardHeight};
    const HDC screen = GetDC(nullptr);
    const HDC target = CreateCompatibleDC(screen);
    // Made from the screen and not from target, because a new memory DC holds a monochrome bitmap
    // and the canvas would be monochrome too.
    const HBITMAP canvas = CreateCompatibleBitmap(screen, 64, 80);
    const HGDIOBJ previous = SelectObject(target, canvas);
    for (const skins::CardSizeKind kind :
         {skins::CardSizeKind::Small, skins::CardSizeKind::Large}) {
        const bool small = kind == skins::CardSizeKind::Small;
        const skins::CardDimensions card =
            small ? skins::CardDimensions{metrics.smallCardWidth, metrics.smallCardHeight} : large;
        skins::CardPictures pictures;
        // A failure for one card size does not end the run; the other size may still decode.
        if (!skins::DecodeCardPictures(file, kind, card, large, pictures)) {
            continue;
        }
        CardImageSet images;
        if (images.Create(CardImageRequest{kind, card.width, card.height}, pictures, screen)) {
            DrawAll(images, target);
        }
    }
    // The canvas has to be out of the DC before it is deleted. Every path after the DC was made
    // comes through here, so handles do not pile up over many inputs.
    SelectObject(target, previous);
    DeleteObject(canvas);
    DeleteDC(target);
    ReleaseDC(nullptr, screen);
    return 0;
}
