#include "skins/skin_format.h"

#include <algorithm>

#define ZLIB_CONST
#include <zlib.h>

#include "skins/byte_io.h"

namespace skins {

namespace {

constexpr std::size_t kIdOffset = 10;
constexpr std::size_t kNameOffset = 16;
constexpr std::size_t kCountsOffset = 48;

// The three BMP fields the reader takes; everything else of the BMP headers is ignored.
constexpr std::size_t kBmpPixelOffsetField = 10;
constexpr std::size_t kBmpWidthField = 18;
constexpr std::size_t kBmpHeightField = 22;
constexpr std::size_t kBmpFieldsEnd = 26;

int RecordsPerSet(const SkinHeader& h) {
    return kFaceCount + h.backCount + kMarkCount + h.extraCount;
}

bool Inflate(const SkinRecord& record, std::vector<std::uint8_t>& out) {
    out.assign(record.unpackedSize, 0);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        return false;
    }
    zs.next_in = record.stream.data();
    zs.avail_in = static_cast<uInt>(record.stream.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&zs, Z_NO_FLUSH);
    const uLong produced = zs.total_out;
    inflateEnd(&zs);
    return result == Z_STREAM_END && produced == record.unpackedSize;
}

}  // namespace

std::u16string SkinHeader::WideName() const {
    std::u16string wide;
    wide.reserve(name.size());
    for (char c : name) {
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c) & 0x7F));
    }
    return wide;
}

void SkinHeader::ApplyFanSteps(CardSizeKind kind, int& across, int& down) const {
    const bool large = kind == CardSizeKind::Large;
    const std::uint8_t a = large ? largeFanAcross : smallFanAcross;
    const std::uint8_t d = large ? largeFanDown : smallFanDown;
    if (a != kKeepFanStep) {
        across = a;
    }
    if (d != kKeepFanStep) {
        down = d;
    }
}

bool ParseSkinHeader(std::span<const std::uint8_t> bytes, SkinHeader& out) {
    if (bytes.size() < kHeaderSize) {
        return false;
    }
    ByteReader reader(bytes.first(kHeaderSize));
    SkinHeader h;
    std::span<const std::uint8_t> name;
    if (!reader.Seek(kIdOffset) || !reader.ReadU32(h.uniqueId) || !reader.Seek(kNameOffset) ||
        !reader.Take(kNameSize, name) || !reader.Seek(kCountsOffset) ||
        !reader.ReadU8(h.backCount) || !reader.ReadU8(h.extraCount) ||
        !reader.ReadU8(h.smallFanAcross) || !reader.ReadU8(h.smallFanDown) ||
        !reader.ReadU8(h.largeFanAcross) || !reader.ReadU8(h.largeFanDown) ||
        !reader.ReadU8(h.keyRed) || !reader.ReadU8(h.keyGreen) || !reader.ReadU8(h.keyBlue)) {
        return false;
    }
    const auto end = std::find(name.begin(), name.end(), std::uint8_t{0});
    h.name.assign(name.begin(), end);
    out = std::move(h);
    return true;
}

bool SkinLayout::Parse(std::span<const std::uint8_t> file) {
    records_.clear();
    if (!ParseSkinHeader(file, header_)) {
        return false;
    }
    ByteReader reader(file);
    reader.Seek(kHeaderSize);
    const int total = 2 * RecordsPerSet(header_);
    records_.reserve(static_cast<std::size_t>(total));
    for (int i = 0; i < total; ++i) {
        SkinRecord record;
        std::uint32_t packedSize = 0;
        if (!reader.ReadU32(record.unpackedSize) || !reader.ReadU32(packedSize) ||
            !reader.Take(packedSize, record.stream)) {
            records_.clear();
            return false;
        }
        records_.push_back(record);
    }
    return true;
}

int SkinLayout::GroupSize(SkinGroup group) const {
    switch (group) {
        case SkinGroup::Faces:
            return kFaceCount;
        case SkinGroup::Backs:
            return header_.backCount;
        case SkinGroup::Marks:
            return kMarkCount;
        case SkinGroup::Extras:
            return header_.extraCount;
    }
    return 0;
}

const SkinRecord& SkinLayout::Record(CardSizeKind kind, SkinGroup group, int index) const {
    int start = kind == CardSizeKind::Large ? RecordsPerSet(header_) : 0;
    for (SkinGroup g : {SkinGroup::Faces, SkinGroup::Backs, SkinGroup::Marks}) {
        if (g == group) {
            break;
        }
        start += GroupSize(g);
    }
    return records_[static_cast<std::size_t>(start + index)];
}

namespace {

// Inflates a record and copies its BMP onto a width x height picture; a size of zero takes the
// BMP's own size.
bool Decode(const SkinRecord& record, int width, int height, std::uint32_t fillPixel,
            Picture& out) {
    if (width < 0 || height < 0 || record.unpackedSize < kBmpFieldsEnd ||
        record.unpackedSize > kMaxPictureBytes) {
        return false;
    }
    std::vector<std::uint8_t> bmp;
    if (!Inflate(record, bmp)) {
        return false;
    }
    ByteReader reader(bmp);
    std::uint32_t pixelOffset = 0;
    std::int32_t bmpWidth = 0;
    std::int32_t bmpHeight = 0;
    if (!reader.Seek(kBmpPixelOffsetField) || !reader.ReadU32(pixelOffset) ||
        !reader.Seek(kBmpWidthField) || !reader.ReadI32(bmpWidth) ||
        !reader.Seek(kBmpHeightField) || !reader.ReadI32(bmpHeight)) {
        return false;
    }
    const std::uint64_t size = bmp.size();
    // Each row needs at least three bytes, so this bounds the products below far from overflow.
    if (bmpWidth <= 0 || bmpHeight <= 0 || static_cast<std::uint64_t>(bmpWidth) > size ||
        static_cast<std::uint64_t>(bmpHeight) > size) {
        return false;
    }
    const std::uint64_t pixelBytes = 3 * static_cast<std::uint64_t>(bmpWidth);
    const std::uint64_t rowBytes = (pixelBytes + 3) & ~std::uint64_t{3};
    const std::uint64_t end = static_cast<std::uint64_t>(pixelOffset) +
                              rowBytes * static_cast<std::uint64_t>(bmpHeight - 1) + pixelBytes;
    if (end > size) {
        return false;
    }
    if (width == 0 || height == 0) {
        width = bmpWidth;
        height = bmpHeight;
    }

    Picture picture(width, height, fillPixel);
    const int copyWidth = std::min(width, bmpWidth);
    const int copyHeight = std::min(height, bmpHeight);
    for (int y = 0; y < copyHeight; ++y) {
        // Rows are stored bottom-up.
        const std::uint8_t* src =
            bmp.data() + pixelOffset + rowBytes * static_cast<std::uint64_t>(bmpHeight - 1 - y);
        for (int x = 0; x < copyWidth; ++x, src += 3) {
            picture.At(x, y) = PixelRgb(src[2], src[1], src[0]);
        }
    }
    out = std::move(picture);
    return true;
}

}  // namespace

bool DecodeRecord(const SkinRecord& record, int width, int height, std::uint32_t fillPixel,
                  Picture& out) {
    return width > 0 && height > 0 && Decode(record, width, height, fillPixel, out);
}

bool DecodeRecordAtOwnSize(const SkinRecord& record, Picture& out) {
    return Decode(record, 0, 0, 0, out);
}

namespace {

bool DecodeGroup(const SkinLayout& layout, CardSizeKind kind, SkinGroup group, CardDimensions size,
                 std::vector<Picture>& out) {
    const int count = layout.GroupSize(group);
    out.assign(static_cast<std::size_t>(count), Picture{});
    const std::uint32_t key = layout.Header().KeyPixel();
    for (int i = 0; i < count; ++i) {
        if (!DecodeRecord(layout.Record(kind, group, i), size.width, size.height, key,
                          out[static_cast<std::size_t>(i)])) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool DecodeCardPictures(std::span<const std::uint8_t> file, CardSizeKind kind, CardDimensions card,
                        CardDimensions largeCard, CardPictures& out) {
    SkinLayout layout;
    if (!layout.Parse(file)) {
        return false;
    }
    CardPictures pictures;
    pictures.header = layout.Header();
    if (!DecodeGroup(layout, kind, SkinGroup::Faces, card, pictures.faces) ||
        !DecodeGroup(layout, kind, SkinGroup::Backs, card, pictures.backs) ||
        !DecodeGroup(layout, kind, SkinGroup::Marks, card, pictures.marks) ||
        !DecodeGroup(layout, kind, SkinGroup::Extras, card, pictures.extras) ||
        !DecodeGroup(layout, CardSizeKind::Large, SkinGroup::Backs, largeCard,
                     pictures.optionBacks)) {
        return false;
    }
    out = std::move(pictures);
    return true;
}

}  // namespace skins
