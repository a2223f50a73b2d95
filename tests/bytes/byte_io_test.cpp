/*
 * Checks the little-endian reader and writer against byte sequences spelled out by hand. The
 * reader tests cover values, views, movement and the failure state: once a read is refused, later
 * reads give zero and the position stays put. The writer tests compare the bytes with the expected
 * layout, and one feeds them back through the reader, so that both sides are held to the same
 * format.
 */
#include "bytes/byte_io.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace byte_io {
namespace {

TEST(ByteReader, ReadsLittleEndianAndRefusesToRunPastTheEnd) {
    const std::vector<std::uint8_t> data{0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x34,
                                         0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x01};
    ByteReader in(data);
    EXPECT_EQ(in.U16(), 0x1234);
    EXPECT_EQ(in.I16(), -2);
    EXPECT_EQ(in.U32(), 0x12345678u);
    EXPECT_EQ(in.I32(), -1);
    EXPECT_TRUE(in.Ok());
    EXPECT_EQ(in.U16(), 0);  // one byte left: a 16-bit read fails
    EXPECT_FALSE(in.Ok());
    EXPECT_EQ(in.U8(), 0);  // and the failure sticks
    // The good reads took 2 + 2 + 4 + 4 = 12 of the 13 bytes. U8 would fit in the last byte but is
    // refused because of the earlier failure, so that byte stays unread.
    EXPECT_EQ(in.Position(), 12u);
    EXPECT_EQ(in.Remaining(), 1u);
}

// Every read asks for more than the buffer holds: each refuses, consumes nothing of what it
// asked for, and leaves the reader failed.
TEST(ByteReader, EveryReadOnAShortBufferIsARefusal) {
    struct Case {
        const char* name;
        std::size_t available;
        std::function<void(ByteReader&)> read;
        // Zero where nothing was taken. Text takes its two-byte length first, then finds that
        // three code units need six bytes where four are left, and stops at 2.
        std::size_t positionAfter;
    };
    const std::vector<Case> cases{
        {"U8", 0, [](ByteReader& in) { EXPECT_EQ(in.U8(), 0); }, 0},
        {"U16", 1, [](ByteReader& in) { EXPECT_EQ(in.U16(), 0); }, 0},
        {"I16", 1, [](ByteReader& in) { EXPECT_EQ(in.I16(), 0); }, 0},
        {"U32", 3, [](ByteReader& in) { EXPECT_EQ(in.U32(), 0u); }, 0},
        {"I32", 3, [](ByteReader& in) { EXPECT_EQ(in.I32(), 0); }, 0},
        {"Bytes", 4, [](ByteReader& in) { EXPECT_TRUE(in.Bytes(5).empty()); }, 0},
        {"Skip", 4, [](ByteReader& in) { in.Skip(5); }, 0},
        {"Seek", 4, [](ByteReader& in) { in.Seek(5); }, 0},
        // The length (read) says three code units; only two follow.
        {"Text", 6, [](ByteReader& in) { EXPECT_EQ(in.Text(), u""); }, 2},
    };
    const std::vector<std::uint8_t> data{0x03, 0x00, 0x41, 0x00, 0x42, 0x00};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the span is cut; the vector keeps its six bytes, so a read past the limit would
        // bring back real data, such as 3 in the U8 case, and fail the comparison.
        ByteReader in(std::span<const std::uint8_t>(data).first(c.available));
        c.read(in);
        EXPECT_FALSE(in.Ok());
        EXPECT_EQ(in.Position(), c.positionAfter);
        EXPECT_EQ(in.U8(), 0);  // the failure sticks, even where bytes remain
        EXPECT_FALSE(in.Ok());
        EXPECT_EQ(in.Position(), c.positionAfter);
    }
}

TEST(ByteReader, ViewsSkipsAndSeeksWithinTheBuffer) {
    const std::vector<std::uint8_t> data{1, 2, 3, 4, 5, 6};
    ByteReader in(data);
    const auto view = in.Bytes(2);
    ASSERT_EQ(view.size(), 2u);
    EXPECT_EQ(view.data(), data.data());  // a view, not a copy
    in.Skip(1);
    EXPECT_EQ(in.U8(), 4);
    EXPECT_EQ(in.Rest().size(), 2u);
    EXPECT_EQ(in.Position(), 4u);  // Rest does not consume
    // A position equal to the size is a legal target, and the reader can still go back from there.
    in.Seek(data.size());
    EXPECT_TRUE(in.AtEnd());
    EXPECT_TRUE(in.Ok());
    in.Seek(1);
    EXPECT_EQ(in.U8(), 2);
    EXPECT_TRUE(in.Bytes(0).empty());
    EXPECT_TRUE(in.Ok());
}

TEST(ByteWriter, WritesTheLayoutTheReaderReads) {
    ByteWriter out;
    out.U8(0xAB);
    out.U16(0x1234);
    out.I16(-2);
    out.U32(0x12345678);
    out.I32(-3);
    out.Text(u"Hé");
    const std::vector<std::uint8_t> tail{9, 8};
    out.Bytes(tail);
    out.Zeros(2);
    // Text is a 16-bit count of code units followed by the units: 02 00, 48 00, E9 00.
    const std::vector<std::uint8_t> expected{0xAB, 0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x34,
                                             0x12, 0xFD, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x48,
                                             0x00, 0xE9, 0x00, 9,    8,    0,    0};
    EXPECT_EQ(out.Written(), expected);
    const std::vector<std::uint8_t> written = out.Take();
    EXPECT_EQ(written, expected);

    ByteReader in(written);
    EXPECT_EQ(in.U8(), 0xAB);
    EXPECT_EQ(in.U16(), 0x1234);
    EXPECT_EQ(in.I16(), -2);
    EXPECT_EQ(in.U32(), 0x12345678u);
    EXPECT_EQ(in.I32(), -3);
    EXPECT_EQ(in.Text(), u"Hé");
    in.Skip(4);
    EXPECT_TRUE(in.Ok());
    EXPECT_TRUE(in.AtEnd());
}

TEST(ByteWriter, AppendsToTheCallersVector) {
    std::vector<std::uint8_t> record{7};
    ByteWriter out(record);
    out.U16(0x0102);
    EXPECT_EQ(record, (std::vector<std::uint8_t>{7, 0x02, 0x01}));
    // The same address shows that the writer works in the caller's vector, not in a copy.
    EXPECT_EQ(&out.Written(), &record);
}

}  // namespace
}  // namespace byte_io
