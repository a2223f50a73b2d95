// The card pictures of one skin at one card size, as device pictures ready to draw: faces,
// backs, the options sheet's backs (always of the large card size), pile markers and the skin's
// extra markers.
#pragma once

#include <cstdint>
#include <vector>

#include "ce/gdi.h"
#include "skins/memory_image.h"
#include "skins/skin_format.h"

// What the field asked for: the card size kind and its pixel size.
struct CardImageRequest {
    skins::CardSizeKind kind = skins::CardSizeKind::Large;
    int width = 0;
    int height = 0;
};

class CardImageSet {
  public:
    // The empty-pile marker kinds a pile of a game definition names.
    static constexpr int kMarkPlain = 0;
    static constexpr int kMarkNone = 1;
    static constexpr int kMarkCard = 2;
    static constexpr int kMarkIndexed = 3;

    CardImageSet() = default;
    CardImageSet(const CardImageSet&) = delete;
    CardImageSet& operator=(const CardImageSet&) = delete;

    // Makes device pictures, compatible with `reference`, of every decoded picture; a marker's
    // is made when it is first asked for.
    bool Create(const CardImageRequest& request, const skins::CardPictures& pictures,
                HDC reference);

    const CardImageRequest& Request() const { return request_; }
    int BackCount() const { return static_cast<int>(backs_.size()); }
    int ExtraMarkerCount() const { return static_cast<int>(extras_.size()); }
    COLORREF TransparentColor() const { return transparent_; }

    // Lookups; nullptr where the set has no such picture.
    MemoryImage* Face(int suit, int rank);
    // A design outside 0 .. B - 1 gives design 0, or nullptr when the skin has no backs.
    MemoryImage* Back(int design);
    MemoryImage* OptionBack(int design);
    // The marker a pile shows when empty: its marker kind and, for kind 2, its rank and suit
    // (-1 when not given), for kind 3 the extra-marker number in `rank`. nullptr: nothing shown.
    MemoryImage* PileMarker(int kind, int rank, int suit);

    bool DrawFace(HDC target, int x, int y, int suit, int rank, bool highlighted);
    bool DrawBack(HDC target, int x, int y, int design, bool highlighted);
    bool DrawOptionBack(HDC target, int x, int y, int design);
    bool DrawPileMarker(HDC target, int x, int y, int kind, int rank, int suit, bool highlighted);

    // A one-pixel outline inside `rect`: left and top edges in `topLeft`, right and bottom in
    // `bottomRight`.
    static void DrawFrame(HDC target, const RECT& rect, COLORREF topLeft, COLORREF bottomRight);

  private:
    bool Draw(MemoryImage* image, HDC target, int x, int y, bool highlighted);
    // Marker `index`, made from its packed picture the first time; nullptr when that fails.
    MemoryImage* Marker(int index);

    CardImageRequest request_;
    std::vector<MemoryImage> faces_;        // 52, suit * 13 + rank
    std::vector<MemoryImage> backs_;        // B
    std::vector<MemoryImage> optionBacks_;  // B, large card size
    std::vector<MemoryImage> markers_;      // 70, each empty until first asked for
    std::vector<skins::PackedPicture> packedMarkers_;
    std::vector<MemoryImage> extras_;  // M
    COLORREF transparent_ = 0;
};
