/*
 * Reads a skin file: a fixed header, then two sets of zlib-packed BMP pictures, the small cards
 * before the large. SkinLayout::Parse indexes the records without unpacking them, and Record finds
 * one by size, group and number. DecodeCardPictures parses the file, checks the claimed sizes
 * against UnpackBound and only then inflates through Decode. Faces, backs and extras come out as
 * pixels; markers are decoded as a check but handed on packed, for Unpack to decode later. Records
 * view the caller's bytes, which must stay in place while the layout is used.
 */
#include "skins/skin_format.h"

#include <algorithm>
#include <array>

#define ZLIB_CONST
#include <zlib.h>

#include "bytes/byte_io.h"

namespace skins {

namespace {

// Offsets from the start of the file. The counts are nine single bytes in a row, 48 to 56.
constexpr std::size_t kIdOffset = 10;
constexpr std::size_t kNameOffset = 16;
constexpr std::size_t kCountsOffset = 48;

// The three BMP fields the reader takes; everything else of the BMP headers is ignored.
constexpr std::size_t kBmpPixelOffsetField = 10;
constexpr std::size_t kBmpWidthField = 18;
constexpr std::size_t kBmpHeightField = 22;
// The first byte after the four-byte height, and so the smallest size from which all three fields
// can be read.
constexpr std::size_t kBmpFieldsEnd = 26;

// Both sets have the same make-up, so this is also the index of the first large record. With 2
// backs and 3 extras it is 52 + 2 + 70 + 3 = 127.
int RecordsPerSet(const SkinHeader& h) {
    return kFaceCount + h.backCount + kMarkCount + h.extraCount;
}

// Room for the BMP file and information headers of any version, with a colour table.
constexpr std::uint64_t kBmpHeadersAllowance = 1024;
// A picture may have twice the card's width and height.
constexpr std::uint64_t kPictureAreaSlack = 4;

// The most bytes one picture may claim. For a 5 x 10 card a row of 15 bytes is padded to 16, which
// gives 1024 + 4 * 16 * 10 = 1664. Negative dimensions count as zero.
std::uint64_t PictureBound(CardDimensions card) {
    const auto width = static_cast<std::uint64_t>(std::max(card.width, 0));
    const auto height = static_cast<std::uint64_t>(std::max(card.height, 0));
    const std::uint64_t rowBytes = (3 * width + 3) & ~std::uint64_t{3};
    return kBmpHeadersAllowance + kPictureAreaSlack * rowBytes * height;
}

// Inflates into exactly the claimed size, adding what the stream gave to `inflated`.
bool Inflate(const SkinRecord& record, std::vector<std::uint8_t>& out, std::uint64_t& inflated) {
    // Allocates the full claimed size, so the caller must have limited unpackedSize beforehand.
    out.assign(record.unpackedSize, 0);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        return false;
    }
    zs.next_in = record.stream.data();
    zs.avail_in = static_cast<uInt>(record.stream.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    // One call is enough because all the input and all the room are there from the start. A stream
    // that holds more than it claimed runs out of room and does not reach Z_STREAM_END; one that
    // holds less fails the produced check.
    const int result = inflate(&zs, Z_NO_FLUSH);
    const uLong produced = zs.total_out;
    inflateEnd(&zs);
    // Added before the result is judged, so failed streams count too.
    inflated += produced;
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
    // Each direction is decided on its own; kKeepFanStep leaves the caller's step as it was.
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
    // The reader sees the header alone, so no field can be read out of the records behind it.
    byte_io::ByteReader reader(bytes.first(kHeaderSize));
    SkinHeader h;
    reader.Seek(kIdOffset);
    h.uniqueId = reader.U32();
    reader.Seek(kNameOffset);
    const std::span<const std::uint8_t> name = reader.Bytes(kNameSize);
    reader.Seek(kCountsOffset);
    // The order of this list is the order of the bytes in the file; moving an entry changes what
    // each count means.
    for (std::uint8_t* count :
         {&h.backCount, &h.extraCount, &h.smallFanAcross, &h.smallFanDown, &h.largeFanAcross,
          &h.largeFanDown, &h.keyRed, &h.keyGreen, &h.keyBlue}) {
        *count = reader.U8();
    }
    if (!reader.Ok()) {
        return false;
    }
    // A name that fills the whole field has no closing zero; then end is the end of the field and
    // all of it is taken.
    const auto end = std::find(name.begin(), name.end(), std::uint8_t{0});
    h.name.assign(name.begin(), end);
    // Assigned only on success, so a refused header leaves out unchanged.
    out = std::move(h);
    return true;
}

bool SkinLayout::Parse(std::span<const std::uint8_t> file) {
    records_.clear();
    if (!ParseSkinHeader(file, header_)) {
        return false;
    }
    byte_io::ByteReader reader(file);
    reader.Seek(kHeaderSize);
    const int total = 2 * RecordsPerSet(header_);
    records_.reserve(static_cast<std::size_t>(total));
    for (int i = 0; i < total; ++i) {
        SkinRecord record;
        record.unpackedSize = reader.U32();
        const std::uint32_t packedSize = reader.U32();
        // packedSize comes from the file and may point past its end; the Ok() check below then
        // refuses the file.
        record.stream = reader.Bytes(packedSize);
        if (!reader.Ok()) {
            // A file cut short leaves no records at all, never a partial table.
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
    // Reached only by a value outside the enumeration.
    return 0;
}

// Needs a successful Parse and an index below GroupSize(group), as neither is checked here. With 2
// backs and 3 extras, large marker 5 is record 127 + 52 + 2 + 5 = 186.
const SkinRecord& SkinLayout::Record(CardSizeKind kind, SkinGroup group, int index) const {
    int start = kind == CardSizeKind::Large ? RecordsPerSet(header_) : 0;
    // Extras is not in the list: for it the loop runs through and skips all three groups before
    // it.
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
bool Decode(const SkinRecord& record, int width, int height, std::uint32_t fillPixel, Picture& out,
            std::uint64_t& inflated) {
    // The lower limit guarantees the BMP fields read below, and the upper one holds down what
    // Inflate allocates.
    if (width < 0 || height < 0 || record.unpackedSize < kBmpFieldsEnd ||
        record.unpackedSize > kMaxPictureBytes) {
        return false;
    }
    std::vector<std::uint8_t> bmp;
    if (!Inflate(record, bmp, inflated)) {
        return false;
    }
    byte_io::ByteReader reader(bmp);
    reader.Seek(kBmpPixelOffsetField);
    const std::uint32_t pixelOffset = reader.U32();
    reader.Seek(kBmpWidthField);
    const std::int32_t bmpWidth = reader.I32();
    reader.Seek(kBmpHeightField);
    const std::int32_t bmpHeight = reader.I32();
    if (!reader.Ok()) {
        return false;
    }
    const std::uint64_t size = bmp.size();
    // Each row needs at least three bytes, so this bounds the products below far from overflow.
    if (bmpWidth <= 0 || bmpHeight <= 0 || static_cast<std::uint64_t>(bmpWidth) > size ||
        static_cast<std::uint64_t>(bmpHeight) > size) {
        return false;
    }
    const std::uint64_t pixelBytes = 3 * static_cast<std::uint64_t>(bmpWidth);
    // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored in
    // 16.
    const std::uint64_t rowBytes = (pixelBytes + 3) & ~std::uint64_t{3};
    // The last row counts without its padding, so a file that ends right after its last pixel
    // passes. A 5 x 2 BMP with its pixels at 54 needs 54 + 16 + 15 = 85 bytes.
    const std::uint64_t end = static_cast<std::uint64_t>(pixelOffset) +
                              rowBytes * static_cast<std::uint64_t>(bmpHeight - 1) + pixelBytes;
    if (end > size) {
        return false;
    }
    if (width == 0 || height == 0) {
        width = bmpWidth;
        height = bmpHeight;
    }

    // Nothing is scaled: a smaller BMP sits at the top left with fillPixel around it, and a larger
    // one loses its right and bottom parts.
    Picture picture(width, height, fillPixel);
    const int copyWidth = std::min(width, bmpWidth);
    const int copyHeight = std::min(height, bmpHeight);
    for (int y = 0; y < copyHeight; ++y) {
        // Rows are stored bottom-up.
        const std::uint8_t* src =
            bmp.data() + pixelOffset + rowBytes * static_cast<std::uint64_t>(bmpHeight - 1 - y);
        for (int x = 0; x < copyWidth; ++x, src += 3) {
            // BMP stores blue, green, red, hence the reversed order.
            picture.At(x, y) = PixelRgb(src[2], src[1], src[0]);
        }
    }
    out = std::move(picture);
    return true;
}

}  // namespace

bool DecodeRecord(const SkinRecord& record, int width, int height, std::uint32_t fillPixel,
                  Picture& out) {
    std::uint64_t inflated = 0;
    // Zero has to be refused here, since Decode would take it as a request for the BMP's own size.
    return width > 0 && height > 0 && Decode(record, width, height, fillPixel, out, inflated);
}

bool Unpack(const PackedPicture& packed, Picture& out) {
    return DecodeRecord({packed.unpackedSize, packed.stream}, packed.width, packed.height,
                        packed.fillPixel, out);
}

bool DecodeRecordAtOwnSize(const SkinRecord& record, Picture& out) {
    std::uint64_t inflated = 0;
    return Decode(record, 0, 0, 0, out, inflated);
}

std::uint64_t UnpackBound(const SkinHeader& header, CardDimensions card, CardDimensions largeCard) {
    const std::uint64_t atCardSize = kFaceCount + header.backCount + kMarkCount + header.extraCount;
    // Backs count twice, once at the card size and once at the large size for the options sheet,
    // just as DecodeCardPictures adds up the claims.
    return atCardSize * PictureBound(card) + header.backCount * PictureBound(largeCard);
}

namespace {

// The groups one set needs, in decoding order: the set's own at the card size, then the large
// set's backs for the options sheet. The markers are kept packed.
struct GroupToDecode {
    CardSizeKind kind;
    SkinGroup group;
    // Selects largeCard as the pixel size. It is separate from kind, because a large set's own
    // groups are still drawn at the card size.
    bool large;
    // The CardPictures member this group fills, which lets one loop decode all four.
    std::vector<Picture> CardPictures::*pictures;
};

std::array<GroupToDecode, 4> GroupsOf(CardSizeKind kind) {
    // When kind is Large, the backs and the option backs come from the same records, each decoded
    // to its own size.
    return {{{kind, SkinGroup::Faces, false, &CardPictures::faces},
             {kind, SkinGroup::Backs, false, &CardPictures::backs},
             {kind, SkinGroup::Extras, false, &CardPictures::extras},
             {CardSizeKind::Large, SkinGroup::Backs, true, &CardPictures::optionBacks}}};
}

// The markers of `kind` at the card size, each decoded once to check it.
bool PackMarks(const SkinLayout& layout, CardSizeKind kind, CardDimensions card,
               std::vector<PackedPicture>& out, std::uint64_t& unpacked) {
    out.assign(kMarkCount, PackedPicture{});
    const std::uint32_t key = layout.Header().KeyPixel();
    for (int i = 0; i < kMarkCount; ++i) {
        const SkinRecord& record = layout.Record(kind, SkinGroup::Marks, i);
        // The pixels are thrown away. Decoding here makes a damaged marker refuse the skin at
        // loading instead of failing when it is first shown.
        Picture check;
        if (card.width <= 0 || card.height <= 0 ||
            !Decode(record, card.width, card.height, key, check, unpacked)) {
            return false;
        }
        // Size and key colour travel with the packed bytes, so Unpack needs nothing else from the
        // skin.
        out[static_cast<std::size_t>(i)] = {record.unpackedSize,
                                            {record.stream.begin(), record.stream.end()},
                                            card.width,
                                            card.height,
                                            key};
    }
    return true;
}

}  // namespace

bool DecodeCardPictures(std::span<const std::uint8_t> file, CardSizeKind kind, CardDimensions card,
                        CardDimensions largeCard, CardPictures& out, std::uint64_t* inflated) {
    std::uint64_t unpacked = 0;
    // Set at once, so that the early refusals below report zero.
    if (inflated) {
        *inflated = 0;
    }
    SkinLayout layout;
    if (!layout.Parse(file)) {
        return false;
    }
    // Every claimed size is summed before anything is inflated: a file that claims more than
    // its pictures can need is refused at once.
    std::uint64_t claimed = 0;
    // The sum is 64 bits wide and takes fewer than a thousand 32-bit sizes, so it cannot overflow.
    for (const GroupToDecode& g : GroupsOf(kind)) {
        for (int i = 0; i < layout.GroupSize(g.group); ++i) {
            claimed += layout.Record(g.kind, g.group, i).unpackedSize;
        }
    }
    for (int i = 0; i < kMarkCount; ++i) {
        claimed += layout.Record(kind, SkinGroup::Marks, i).unpackedSize;
    }
    if (claimed > UnpackBound(layout.Header(), card, largeCard)) {
        return false;
    }
    CardPictures pictures;
    pictures.header = layout.Header();
    const std::uint32_t key = layout.Header().KeyPixel();
    bool decoded = true;
    for (const GroupToDecode& g : GroupsOf(kind)) {
        const CardDimensions size = g.large ? largeCard : card;
        std::vector<Picture>& group = pictures.*g.pictures;
        group.assign(static_cast<std::size_t>(layout.GroupSize(g.group)), Picture{});
        // After a failure the remaining groups are only sized, not decoded.
        for (std::size_t i = 0; decoded && i < group.size(); ++i) {
            decoded = size.width > 0 && size.height > 0 &&
                      Decode(layout.Record(g.kind, g.group, static_cast<int>(i)), size.width,
                             size.height, key, group[i], unpacked);
        }
    }
    decoded = decoded && PackMarks(layout, kind, card, pictures.marks, unpacked);
    // Reported for a failed decoding as well, with the bytes inflated up to that point.
    if (inflated) {
        *inflated = unpacked;
    }
    if (!decoded) {
        return false;
    }
    // out is replaced only when every picture decoded, so a refused file leaves the caller's
    // pictures as they were.
    out = std::move(pictures);
    return true;
}

}  // namespace skins
