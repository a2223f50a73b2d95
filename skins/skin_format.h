// The .skn layout: a 64-byte header, then zlib-compressed 24-bit BMP pictures, first the small
// card set, then the large one. Nothing here touches the device; every length is checked against
// the buffer it describes, and a damaged file is refused as a whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "skins/picture.h"

namespace skins {

constexpr std::size_t kHeaderSize = 64;
constexpr int kFaceCount = 52;
constexpr int kMarkCount = 70;
constexpr std::uint8_t kKeepFanStep = 255;
constexpr std::uint32_t kDefaultSkinId = 0x30303030;  // the ASCII text "0000"
constexpr std::size_t kNameSize = 32;
// No card picture comes near this; it keeps a forged size from asking for gigabytes.
constexpr std::uint32_t kMaxPictureBytes = 16u << 20;

enum class CardSizeKind : std::uint8_t { Small = 0, Large = 1 };

// Pile-marker numbers within the 70 markers of a set.
constexpr int kPlainMark = 0;
constexpr int CardMark(int suit, int rank) {
    return 1 + suit * 13 + rank;
}
constexpr int RankMark(int rank) {
    return 53 + rank;
}
constexpr int SuitMark(int suit) {
    return 66 + suit;
}

struct SkinHeader {
    std::uint32_t uniqueId = kDefaultSkinId;
    std::string name;  // 8-bit text, at most 32 bytes, without the NUL padding
    std::uint8_t backCount = 0;
    std::uint8_t extraCount = 0;
    std::uint8_t smallFanAcross = kKeepFanStep;
    std::uint8_t smallFanDown = kKeepFanStep;
    std::uint8_t largeFanAcross = kKeepFanStep;
    std::uint8_t largeFanDown = kKeepFanStep;
    std::uint8_t keyRed = 255;
    std::uint8_t keyGreen = 0;
    std::uint8_t keyBlue = 255;

    // The colour key as the drawing calls take it (0x00BBGGRR) and as pixels hold it (0x00RRGGBB).
    std::uint32_t KeyColorRef() const {
        return keyRed | (static_cast<std::uint32_t>(keyGreen) << 8) |
               (static_cast<std::uint32_t>(keyBlue) << 16);
    }
    std::uint32_t KeyPixel() const { return PixelRgb(keyRed, keyGreen, keyBlue); }
    // The display name widened to UTF-16, each byte keeping its low 7 bits.
    std::u16string WideName() const;
    // Replaces the built-in fan steps with the skin's, unless its byte is 255.
    void ApplyFanSteps(CardSizeKind kind, int& across, int& down) const;
};

// Reads the header fields from the first 64 bytes; false for a shorter buffer.
bool ParseSkinHeader(std::span<const std::uint8_t> bytes, SkinHeader& out);

struct SkinRecord {
    std::uint32_t unpackedSize = 0;
    std::span<const std::uint8_t> stream;  // inside the file buffer
};

enum class SkinGroup : std::uint8_t { Faces, Backs, Marks, Extras };

// The header and every record of a file, found by walking the record sizes. The file buffer must
// outlive the layout.
class SkinLayout {
  public:
    // False when the header is short or a record of either set runs past the end of the buffer.
    bool Parse(std::span<const std::uint8_t> file);

    const SkinHeader& Header() const { return header_; }
    int GroupSize(SkinGroup group) const;
    // `index` must be below GroupSize(group).
    const SkinRecord& Record(CardSizeKind kind, SkinGroup group, int index) const;

  private:
    SkinHeader header_;
    std::vector<SkinRecord> records_;  // the small set, then the large set
};

// Inflates one record and copies its BMP into a width x height picture: a larger BMP is clipped
// at the right and bottom, a smaller one leaves the rest `fillPixel`. False, with `out` left
// alone, for a stream that does not inflate to exactly its stated size or a BMP whose fields do
// not fit its data.
bool DecodeRecord(const SkinRecord& record, int width, int height, std::uint32_t fillPixel,
                  Picture& out);

// The same at the BMP's own size, for tools that show a skin as it is.
bool DecodeRecordAtOwnSize(const SkinRecord& record, Picture& out);

// A picture kept as its record's packed bytes until it is first shown, with the size and fill
// it is decoded at.
struct PackedPicture {
    std::uint32_t unpackedSize = 0;
    std::vector<std::uint8_t> stream;
    int width = 0;
    int height = 0;
    std::uint32_t fillPixel = 0;
};

// Decodes it as DecodeRecord does.
bool Unpack(const PackedPicture& packed, Picture& out);

// Every picture that one card size needs. Option backs always have the large card size. The
// pile markers, of which a game shows a few, stay packed: 70 decoded pictures would take five
// times the room.
struct CardPictures {
    SkinHeader header;
    std::vector<Picture> faces;        // 52, suit * 13 + rank
    std::vector<Picture> backs;        // B
    std::vector<Picture> optionBacks;  // B, large card size
    std::vector<PackedPicture> marks;  // 70, each checked to decode
    std::vector<Picture> extras;       // M
};

struct CardDimensions {
    int width = 0;
    int height = 0;
};

// What decoding one set of `kind` may unpack in total: each picture it needs may be a BMP of up
// to twice its card's width and height (a skin of the next screen class still loads, clipped).
std::uint64_t UnpackBound(const SkinHeader& header, CardDimensions card, CardDimensions largeCard);

// Decodes the set of `kind` at `card` size from a whole file (the markers are decoded to check
// them, then kept packed). False when any record it needs is
// damaged: the skin is then unusable as a whole. A file whose records together claim more than
// UnpackBound is refused before anything is inflated. `inflated`, when given, receives the bytes
// the streams gave.
bool DecodeCardPictures(std::span<const std::uint8_t> file, CardSizeKind kind, CardDimensions card,
                        CardDimensions largeCard, CardPictures& out,
                        std::uint64_t* inflated = nullptr);

}  // namespace skins
