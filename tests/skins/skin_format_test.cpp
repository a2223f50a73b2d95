/*
 * Builds whole skin files in memory, hands them to the decoder and checks both what is read and
 * what is refused. Build writes a header and then numbered records, the small set before the large
 * one, and tags each picture with its record number, so a decoded pixel tells which record it came
 * from. Within a set the order is faces, backs, markers, extras. Damaged files come from swapping
 * a record, cutting the bytes or changing a header count. Decode runs the reader on an exactly
 * sized buffer and answers nothing when the file is refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "skins/skin_format.h"
#include "skins/skin_writer.h"

namespace {

using byte_io::ByteWriter;
using skins::CardDimensions;
using skins::CardPictures;
using skins::CardSizeKind;
using skins::Picture;

// Build leaves the header's key at its default, so the padding checks need this to equal that
// default.
constexpr std::uint32_t kKey = skins::PixelRgb(255, 0, 255);
constexpr int kW = 4;
constexpr int kH = 3;

// Every picture of the fixture tells where it came from: record number, column and row.
Picture Tagged(int record) {
    Picture p(kW, kH, 0);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // Record 7 at (1, 1) gives 0x711. Columns and rows must stay below 16 to keep their
            // digits apart, and the highest record of the usual fixture, 249, gives at most
            // 0xF923, which fits the 24 bits of a pixel.
            p.At(x, y) = static_cast<std::uint32_t>(record << 8 | y << 4 | x);
        }
    }
    return p;
}

struct Fixture {
    int backs = 2;
    int extras = 1;
    // Replaces the whole record (sizes and stream) of this number, counted from the first.
    int replaced = -1;
    std::vector<std::uint8_t> replacement;
};

int RecordsPerSet(int backs, int extras) {
    // With 2 backs and 1 extra this is 125: faces are records 0 to 51, backs 52 and 53, markers 54
    // to 123 and the extra 124. The large set then starts at 125.
    return 52 + backs + 70 + extras;
}

std::vector<std::uint8_t> Build(const Fixture& f) {
    skins::SkinHeader header;
    header.uniqueId = 0x41424344;
    header.name = "Test";
    header.backCount = static_cast<std::uint8_t>(f.backs);
    header.extraCount = static_cast<std::uint8_t>(f.extras);
    header.largeFanDown = 9;
    byte_io::ByteWriter out;
    out.Bytes(skins::EncodeSkinHeader(header));
    // The numbers run on through both sets, so a picture of the large set has the number of its
    // small counterpart plus RecordsPerSet.
    for (int i = 0; i < 2 * RecordsPerSet(f.backs, f.extras); ++i) {
        if (i == f.replaced) {
            // Goes in unchanged, so the sizes it states may contradict its stream.
            out.Bytes(f.replacement);
        } else {
            skins::AppendRecord(out, skins::EncodeBmp(Tagged(i)));
        }
    }
    return out.Take();
}

// The bytes in an allocation of exactly their size, so any read past the end trips the sanitizer.
struct ExactBuffer {
    explicit ExactBuffer(std::span<const std::uint8_t> bytes)
        : size(bytes.size()), data(new std::uint8_t[bytes.size()]) {
        // The source pointer of an empty span may be null, which memcpy does not allow even for
        // zero bytes.
        if (size > 0) {
            std::memcpy(data.get(), bytes.data(), size);
        }
    }
    // Valid only while this object lives.
    std::span<const std::uint8_t> Span() const { return {data.get(), size}; }
    std::size_t size;
    std::unique_ptr<std::uint8_t[]> data;
};

std::optional<CardPictures> Decode(std::span<const std::uint8_t> file, CardSizeKind kind,
                                   CardDimensions card = {kW, kH},
                                   CardDimensions large = {kW, kH}) {
    // Freed when this function returns, so a result that still pointed into the file would trip
    // the sanitizer as well.
    ExactBuffer exact(file);
    CardPictures pictures;
    if (!skins::DecodeCardPictures(exact.Span(), kind, card, large, pictures)) {
        return std::nullopt;
    }
    return pictures;
}

// Writes the stated size and the stream as given, whether or not they agree. PackedRecord deflates
// the bytes itself, so there they do.
std::vector<std::uint8_t> RawRecord(std::uint32_t unpacked, std::span<const std::uint8_t> stream) {
    byte_io::ByteWriter out;
    skins::AppendRawRecord(out, unpacked, stream);
    return out.Take();
}

std::vector<std::uint8_t> PackedRecord(std::span<const std::uint8_t> unpacked) {
    byte_io::ByteWriter out;
    skins::AppendRecord(out, unpacked);
    return out.Take();
}

// Little-endian, as the fields of a BMP are. All four bytes must lie inside the vector.
void PutU32At(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

TEST(SkinFormat, ReadsEveryGroupOfBothSetsInOrder) {
    const auto file = Build({});
    const int perSet = RecordsPerSet(2, 1);
    for (CardSizeKind kind : {CardSizeKind::Small, CardSizeKind::Large}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const auto pictures = Decode(file, kind);
        ASSERT_TRUE(pictures);
        // Record 0 of the large set comes right after the whole small set.
        const int base = kind == CardSizeKind::Large ? perSet : 0;
        ASSERT_EQ(pictures->faces.size(), 52u);
        ASSERT_EQ(pictures->backs.size(), 2u);
        ASSERT_EQ(pictures->optionBacks.size(), 2u);
        ASSERT_EQ(pictures->marks.size(), 70u);
        ASSERT_EQ(pictures->extras.size(), 1u);
        EXPECT_EQ(pictures->faces[51].pixels, Tagged(base + 51).pixels);
        EXPECT_EQ(pictures->backs[1].pixels, Tagged(base + 53).pixels);
        // The first and last markers: 52 + 2 = 54 and 54 + 69 = 123. They are handed over packed
        // and need unpacking before the comparison.
        for (const auto& [mark, record] : {std::pair{0, 54}, std::pair{69, 123}}) {
            Picture unpacked;
            ASSERT_TRUE(skins::Unpack(pictures->marks[mark], unpacked));
            EXPECT_EQ(unpacked.pixels, Tagged(base + record).pixels);
        }
        EXPECT_EQ(pictures->extras[0].pixels, Tagged(base + 124).pixels);
        // Option backs always come from the large set.
        EXPECT_EQ(pictures->optionBacks[1].pixels, Tagged(perSet + 53).pixels);
        EXPECT_EQ(pictures->header.uniqueId, 0x41424344u);
        EXPECT_EQ(pictures->header.KeyColorRef(), 0xFF00FFu);
    }
}

TEST(SkinFormat, ClipsLargerPicturesAndKeysTheRestOfSmallerOnes) {
    const auto file = Build({});
    // Smaller card than the pictures: the top-left part of each.
    auto clipped = Decode(file, CardSizeKind::Small, {2, 2}, {3, 1});
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->faces[7].width, 2);
    // Pixels are kept row by row from the top: 0x700, 0x701, then 0x710, 0x711.
    EXPECT_EQ(clipped->faces[7].pixels,
              (std::vector<std::uint32_t>{7u << 8 | 0x00, 7u << 8 | 0x01, 7u << 8 | 0x10,
                                          7u << 8 | 0x11}));
    EXPECT_EQ(clipped->optionBacks[0].width, 3);
    EXPECT_EQ(clipped->optionBacks[0].height, 1);
    // Larger card: the picture at the top left, the rest the key colour.
    auto padded = Decode(file, CardSizeKind::Small, {kW + 1, kH + 1});
    ASSERT_TRUE(padded);
    const Picture& face = padded->faces[3];
    // The last pixel of record 3, column 3 of row 2, so the whole picture is there; the added
    // column 4 and row 3 hold the key.
    EXPECT_EQ(face.At(kW - 1, kH - 1), 3u << 8 | 0x23);
    EXPECT_EQ(face.At(kW, 0), kKey);
    EXPECT_EQ(face.At(0, kH), kKey);
}

TEST(SkinFormat, HeaderFieldsAndFanSteps) {
    skins::SkinHeader h;
    h.uniqueId = 0x30303030;
    // Fills the name field to its end, leaving no room for a terminator.
    h.name = std::string(32, 'N');
    h.smallFanAcross = 0;
    h.largeFanDown = 200;
    h.keyRed = 1;
    h.keyGreen = 2;
    h.keyBlue = 3;
    auto bytes = skins::EncodeSkinHeader(h);
    ASSERT_EQ(bytes.size(), 64u);
    // Byte 16 is the first of the name, and 0xC1 & 0x7F is 0x41.
    bytes[16] = 0xC1;  // widened keeping the low seven bits: 'A'
    skins::SkinHeader read;
    ASSERT_TRUE(skins::ParseSkinHeader(bytes, read));
    EXPECT_EQ(read.uniqueId, 0x30303030u);
    EXPECT_EQ(read.name.size(), 32u);  // 32 characters and no NUL
    EXPECT_EQ(read.WideName(), u"A" + std::u16string(31, u'N'));
    // A COLORREF holds blue, green and red from high to low, so 1, 2, 3 becomes 0x030201.
    EXPECT_EQ(read.KeyColorRef(), 0x030201u);

    // The steps are passed in and changed in place. smallFanDown and largeFanAcross were left at
    // their default of 255.
    int across = 11;
    int down = 11;
    read.ApplyFanSteps(CardSizeKind::Small, across, down);
    EXPECT_EQ(across, 0);  // 0 replaces; 255 keeps
    EXPECT_EQ(down, 11);
    across = 13;
    down = 13;
    read.ApplyFanSteps(CardSizeKind::Large, across, down);
    EXPECT_EQ(across, 13);
    EXPECT_EQ(down, 200);

    // One byte short of a header.
    EXPECT_FALSE(skins::ParseSkinHeader(std::span(bytes).first(63), read));
}

TEST(SkinFormat, TruncatedFilesAreRefusedAtEveryBoundaryAndInsideStreams) {
    const auto file = Build({});
    // Nothing at all, part of a header, one byte short of it, and a whole header without any
    // record.
    std::vector<std::size_t> cuts = {0, 10, 63, 64};
    std::size_t at = 64;
    while (at < file.size()) {
        std::uint32_t packed = 0;
        // A record is its unpacked size, its packed size, four bytes each, and then the packed
        // stream. The packed size at offset 4 is what leads to the next record.
        std::memcpy(&packed, &file[at + 4], 4);  // the fixture is written on this machine
        cuts.push_back(at + 4);                  // inside the sizes
        cuts.push_back(at + 8);                  // before the stream
        cuts.push_back(at + 8 + packed / 2);     // inside the stream
        cuts.push_back(at + 8 + packed - 1);     // one byte short
        at += 8 + packed;
        // The end of the last record is left out, because a cut there is the whole file and
        // decodes.
        if (at < file.size()) {
            cuts.push_back(at);  // at the boundary
        }
    }
    for (std::size_t cut : cuts) {
        const std::span<const std::uint8_t> part(file.data(), cut);
        // The small size is refused even when the cut is in the large set's last record: all
        // records must be present, whichever size is asked for.
        EXPECT_FALSE(Decode(part, CardSizeKind::Small)) << "cut at " << cut;
        EXPECT_FALSE(Decode(part, CardSizeKind::Large)) << "cut at " << cut;
    }
    // Trailing bytes after the last record are nobody's business.
    auto longer = file;
    longer.push_back(0);
    EXPECT_TRUE(Decode(longer, CardSizeKind::Large));
}

TEST(SkinFormat, HeaderCountsBeyondTheRecordsAreRefused) {
    // Byte 48 counts the backs and byte 49 the extras. Raising the backs from 2 to 3 asks for one
    // more record in each set, 252 where the file has 250.
    for (int field : {48, 49}) {
        for (std::uint8_t count : {std::uint8_t{3}, std::uint8_t{255}}) {
            auto file = Build({});
            file[static_cast<std::size_t>(field)] = count;
            EXPECT_FALSE(Decode(file, CardSizeKind::Small)) << field << " " << int(count);
            EXPECT_FALSE(Decode(file, CardSizeKind::Large)) << field << " " << int(count);
        }
    }
}

// A damaged picture anywhere the reader decodes refuses the whole file.
struct DamagedRecord {
    const char* what;
    std::vector<std::uint8_t> record;
};

std::vector<DamagedRecord> DamagedRecords() {
    // 54 bytes of headers and 3 rows of 12 bytes, 90 in all; the offsets and sizes below are
    // measured against that.
    const auto bmp = skins::EncodeBmp(Tagged(0));
    const auto stream = skins::Deflate(bmp);
    std::vector<DamagedRecord> cases;
    // Deflates the changed picture afresh, so its size and checksum hold and only the one field
    // can be the reason for a refusal. The fields are the pixel offset at 10, the width at 18 and
    // the height at 22.
    auto withBmp = [&](const char* what, std::size_t field, std::uint32_t value) {
        auto changed = bmp;
        PutU32At(changed, field, value);
        cases.push_back({what, PackedRecord(changed)});
    };
    auto corrupt = stream;
    corrupt[corrupt.size() / 2] ^= 0x5A;
    cases.push_back(
        {"corrupted stream", RawRecord(static_cast<std::uint32_t>(bmp.size()), corrupt)});
    auto badCheck = stream;
    // The checksum ends the stream, so this leaves the data itself intact.
    badCheck.back() ^= 1;
    cases.push_back(
        {"wrong checksum", RawRecord(static_cast<std::uint32_t>(bmp.size()), badCheck)});
    cases.push_back({"inflates to more than stated",
                     RawRecord(static_cast<std::uint32_t>(bmp.size() - 1), stream)});
    cases.push_back({"inflates to less than stated",
                     RawRecord(static_cast<std::uint32_t>(bmp.size() + 1), stream)});
    cases.push_back({"absurd stated size", RawRecord(0xFFFFFFF0u, stream)});
    cases.push_back({"empty stream", RawRecord(static_cast<std::uint32_t>(bmp.size()), {})});
    // The height ends at byte 26, so 25 bytes cut its last byte off.
    cases.push_back({"too short for the fields", PackedRecord(std::span(bmp).first(25))});
    withBmp("offset past the data", 10, static_cast<std::uint32_t>(bmp.size()));
    // Rows starting at 55 need 55 + 36 = 91 bytes, one more than there are.
    withBmp("offset leaving the last row short", 10, 54 + 1);
    withBmp("huge offset", 10, 0xFFFFFFFFu);
    withBmp("zero width", 18, 0);
    withBmp("negative width", 18, static_cast<std::uint32_t>(-4));
    withBmp("width past the rows", 18, kW + 2);
    withBmp("huge width", 18, 0x7FFFFFFF);
    withBmp("zero height", 22, 0);
    // A BMP with a negative height stores its rows from the top down, a form the reader does not
    // accept.
    withBmp("top-down height", 22, static_cast<std::uint32_t>(-kH));
    // A fourth row would need 54 + 48 = 102 bytes of the 90.
    withBmp("height past the rows", 22, kH + 1);
    withBmp("huge height", 22, 0x7FFFFFFF);
    return cases;
}

TEST(SkinFormat, DamagedPicturesAreRefused) {
    const int perSet = RecordsPerSet(2, 1);
    // A face, a back, a marker and an extra of each set.
    const int targets[] = {0, 52, 54 + 69, perSet - 1, perSet, perSet + 53, 2 * perSet - 1};
    for (const DamagedRecord& damaged : DamagedRecords()) {
        for (int target : targets) {
            Fixture f;
            f.replaced = target;
            f.replacement = damaged.record;
            const auto file = Build(f);
            const bool inLarge = target >= perSet;
            const bool largeBack = target >= perSet + 52 && target < perSet + 54;
            // The small reader takes its option backs from the large set's backs.
            EXPECT_EQ(Decode(file, CardSizeKind::Small).has_value(), inLarge && !largeBack)
                << damaged.what << " at " << target;
            EXPECT_EQ(Decode(file, CardSizeKind::Large).has_value(), !inLarge)
                << damaged.what << " at " << target;
        }
    }
}

// A file of sound records that claim far more than cards of the fixture's size need: every
// record a whole 1024 x 1024 picture, or only the large set's back, which both sizes decode
// last, claiming 16 MiB.
TEST(SkinFormat, FilesClaimingMoreThanTheirCardsNeedAreRefusedBeforeInflating) {
    const std::vector<std::uint8_t> big = PackedRecord(skins::EncodeBmp(Picture(1024, 1024, 0)));
    const std::vector<std::uint8_t> small = PackedRecord(skins::EncodeBmp(Tagged(0)));
    // One back and no extras make 123 records in a set, so the large back is record 123 + 52 =
    // 175.
    const int largeBack = RecordsPerSet(1, 0) + 52;
    struct Case {
        const char* what;
        // Refers to one of the two vectors above, which outlive the cases; the other member is a
        // copy, so it can take a temporary.
        const std::vector<std::uint8_t>& record;
        std::vector<std::uint8_t> atLargeBack;
    };
    const Case cases[] = {
        {"every picture huge", big, big},
        {"the large back claiming 16 MiB", small, RawRecord(skins::kMaxPictureBytes, {})},
    };
    for (const Case& c : cases) {
        skins::SkinHeader header;
        header.backCount = 1;
        byte_io::ByteWriter out;
        out.Bytes(skins::EncodeSkinHeader(header));
        for (int i = 0; i < 2 * RecordsPerSet(1, 0); ++i) {
            out.Bytes(i == largeBack ? c.atLargeBack : c.record);
        }
        const auto file = out.Take();
        for (CardSizeKind kind : {CardSizeKind::Small, CardSizeKind::Large}) {
            CardPictures pictures;
            // Starts at 1 so that the 0 expected below must have been written by the call.
            std::uint64_t inflated = 1;
            EXPECT_FALSE(
                skins::DecodeCardPictures(file, kind, {kW, kH}, {kW, kH}, pictures, &inflated))
                << c.what;
            EXPECT_EQ(inflated, 0u) << c.what;
        }
    }
    // The fixture's own pictures fit: they are inflated, and no more than the bound.
    const auto file = Build({});
    CardPictures pictures;
    std::uint64_t inflated = 0;
    ASSERT_TRUE(skins::DecodeCardPictures(file, CardSizeKind::Small, {kW, kH}, {kW, kH}, pictures,
                                          &inflated));
    EXPECT_GT(inflated, 0u);
    EXPECT_LE(inflated, skins::UnpackBound(pictures.header, {kW, kH}, {kW, kH}));
}

TEST(SkinFormat, AnExactlyFittingBmpWithoutLastRowPaddingIsRead) {
    // Three pixels make nine bytes a row; the file ends right after the last row's pixels.
    Picture narrow(3, 2, 0);
    narrow.At(2, 1) = 0x123456;
    auto bmp = skins::EncodeBmp(narrow);
    // Rows are padded from 9 to 12 bytes, so the file shrinks from 54 + 24 = 78 bytes to 75,
    // losing only padding.
    bmp.resize(bmp.size() - 3);
    Fixture f;
    f.replaced = 0;
    f.replacement = PackedRecord(bmp);
    const auto pictures = Decode(Build(f), CardSizeKind::Small);
    ASSERT_TRUE(pictures);
    EXPECT_EQ(pictures->faces[0].At(2, 1), 0x123456u);
    // The picture is 3 x 2 on a 4 x 3 card, so column 3 and row 2 are filled with the key.
    EXPECT_EQ(pictures->faces[0].At(3, 0), kKey);
    EXPECT_EQ(pictures->faces[0].At(0, 2), kKey);
}

TEST(SkinFormat, WriterRefusesIncompleteSets) {
    skins::SkinContent content;
    content.small.faces.assign(52, Tagged(0));
    content.small.marks.assign(70, Tagged(0));
    content.large = content.small;
    std::vector<std::uint8_t> out;
    // Neither backs nor extras are required: this set has none and is written.
    EXPECT_TRUE(skins::WriteSkin(content, out));
    content.large.backs.push_back(Tagged(0));
    // Refused because the large set has one back and the small set none.
    EXPECT_FALSE(skins::WriteSkin(content, out));
    content.small.backs.push_back(Tagged(0));
    // The backs now match in number, so the refusal that follows comes from the 69 markers.
    content.small.marks.pop_back();
    EXPECT_FALSE(skins::WriteSkin(content, out));
}

}  // namespace
