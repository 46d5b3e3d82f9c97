/*
 * Checks the reader that walks over a block of loaded bytes: numbers, fixed-point values, sized,
 * terminated and line-ended strings, and what happens at the end of the data. The read position
 * belongs to the byte array and not to the reader, so readers on one array move each other. A last
 * test reads a chunk header through the same reader.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Services/CChunk.h"
#include "Services/CFile.h"

namespace {

// Keeps a reader together with the bytes it reads. Members are initialised in declaration order
// and each is built from the one before it, so bytes, array and file must stay in this order.
struct Reader {
    explicit Reader(std::vector<uint8_t> b, bool unicode = false) : bytes(std::move(b)), array{bytes}, file(&array) {
        file.setUnicode(unicode);
    }
    std::vector<uint8_t> bytes;
    ByteArray array;
    CFile file;
};

TEST(CFile, Numbers) {
    EXPECT_EQ(Reader({0xFF, 0xFF}).file.readAShort(), 65535);
    EXPECT_EQ(Reader({0xFF, 0xFF}).file.readShort(), -1);
    EXPECT_EQ(Reader({0xFF, 0xFF, 0xFF, 0xFF}).file.readAInt(), -1);
    Reader color({0x12, 0x34, 0x56, 0x78});
    EXPECT_EQ(color.file.readAColor(), 0x123456);
    EXPECT_EQ(color.file.getFilePointer(), 4u);
    EXPECT_EQ(Reader({0x00, 0x80, 0x01, 0x00}).file.readAFloat(), 1.5);
    EXPECT_EQ(Reader({0x00, 0x00, 0xFF, 0xFF}).file.readAFloat(), -1.0);
}

TEST(CFile, FixedPointDoubles) {
    // The values are 32.32 fixed point: a low half of 0x80000000 adds 0.5 to a high half of 1.
    // Small negatives come out coarser than positives. All ones, exactly -1 / 2^32, is expected as
    // 0, and -0.1 lands on -209715 / 2^21. The top bit alone reads as positive 2^31.
    struct Case {
        std::vector<uint8_t> bytes;
        double expected;
    } cases[] = {
        {{0, 0, 0, 0x80, 1, 0, 0, 0}, 1.5},
        {{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, -1.0},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0.0},
        {{0, 0, 0, 0, 0, 0, 0, 0x80}, 2147483648.0},
        // 32.32 forms of -0.1 and 0.1
        {{0x66, 0x66, 0x66, 0xE6, 0xFF, 0xFF, 0xFF, 0xFF}, -0.09999990463256836},
        {{0x9A, 0x99, 0x99, 0x19, 0, 0, 0, 0}, 0.10000000009313226},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Reader(c.bytes).file.readADouble(), c.expected);
}

TEST(CFile, Strings) {
    Reader sized({'A', 'B', 0, 'x', 'y', 'z', 'w', 'v', 'Q'});
    // The text stops at the zero, yet all 8 bytes are used up, leaving the position on Q.
    EXPECT_EQ(sized.file.readAStringSize(8), u"AB");
    EXPECT_EQ(sized.file.getFilePointer(), 8u);

    Reader wide({0x41, 0, 0x42, 0, 0, 0}, true);
    EXPECT_EQ(wide.file.readAString(), u"AB");
    EXPECT_EQ(wide.file.getFilePointer(), 6u);

    std::vector<uint8_t> units;
    for (int i = 0; i < 8; ++i) units.insert(units.end(), {0x41, 0});
    Reader wideSized(units, true);
    // The size counts characters, so 8 of them take 16 bytes in 16-bit mode.
    EXPECT_EQ(wideSized.file.readAStringSize(8), u"AAAAAAAA");
    EXPECT_EQ(wideSized.file.getFilePointer(), 16u);

    Reader empty8({0}), empty16({0, 0}, true);
    EXPECT_EQ(empty8.file.readAString(), u"");
    EXPECT_EQ(empty8.file.getFilePointer(), 1u);
    EXPECT_EQ(empty16.file.readAString(), u"");
    EXPECT_EQ(empty16.file.getFilePointer(), 2u);

    EXPECT_EQ(Reader({0xC3, 0xA9, 0}).file.readAString(), u"\u00e9");
    // A byte that is not valid UTF-8 becomes U+FFFD and decoding goes on with the next one.
    EXPECT_EQ(Reader({0xFF, 'a', 0}).file.readAString(), u"\uFFFDa");
}

TEST(CFile, LineReader) {
    Reader lines({'A', 'B', 13, 10, 'C', 'D'});
    EXPECT_EQ(lines.file.readAStringEOL(), u"AB");
    EXPECT_EQ(lines.file.readAStringEOL(), u"CD");
    Reader last({'A', 10});
    EXPECT_EQ(last.file.readAStringEOL(), u"A");
    EXPECT_EQ(last.file.getFilePointer(), 2u);
    // A line feed alone ends a line, so the second one yields an empty line and is not merged with
    // the first.
    Reader twoFeeds({'A', 10, 10, 'B'});
    EXPECT_EQ(twoFeeds.file.readAStringEOL(), u"A");
    EXPECT_EQ(twoFeeds.file.readAStringEOL(), u"");
    EXPECT_EQ(twoFeeds.file.readAStringEOL(), u"B");
}

TEST(CFile, EndOfData) {
    Reader r({1, 2, 3});
    // This reader stops a seek at the end of the data, here 3, and skips are held between 0 and 3
    // in the same way.
    r.file.seek(100);
    EXPECT_EQ(r.file.getFilePointer(), 3u);
    EXPECT_THROW(r.file.readAByte(), EndOfDataError);
    r.file.seek(1);
    // Two bytes are left where four are needed; the failed read must not move the position.
    EXPECT_THROW(r.file.readAInt(), EndOfDataError);
    EXPECT_EQ(r.file.getFilePointer(), 1u);
    EXPECT_THROW(Reader({'a', 'b'}).file.readAString(), EndOfDataError);
    EXPECT_THROW(Reader({'a', 0, 'b'}, true).file.readAString(), EndOfDataError);
    EXPECT_THROW(Reader({1, 2}).file.readAStringSize(3), EndOfDataError);
    EXPECT_THROW(Reader({1, 2}).file.readBuffer(SIZE_MAX), EndOfDataError);
    // One value of 4 bytes does not fit in the 2 bytes left, and a negative count is refused too.
    // Two values of 1 byte fit exactly.
    EXPECT_THROW(Reader({1, 2}).file.checkCount(1, 4, "values"), DataError);
    EXPECT_THROW(Reader({1, 2}).file.checkCount(-1, 1, "values"), DataError);
    EXPECT_NO_THROW(Reader({1, 2}).file.checkCount(2, 1, "values"));
    r.file.skipBytes(1000);
    EXPECT_EQ(r.file.getFilePointer(), 3u);
    r.file.skipBack(1000);
    EXPECT_EQ(r.file.getFilePointer(), 0u);
}

TEST(CFile, ReadersShareOnePosition) {
    std::vector<uint8_t> bytes{1, 2, 3, 4};
    ByteArray array{bytes};
    CFile first(&array);
    first.readAShort();
    CFile second(&array);
    // Making the second reader rewound the shared array, so the first one is back at 0 after
    // having read two bytes.
    EXPECT_EQ(first.getFilePointer(), 0u);
    second.readAByte();
    EXPECT_EQ(first.readAByte(), 2);
}

TEST(CChunk, Header) {
    // The header is 8 bytes: a 16-bit identifier, 16-bit flags and a 32-bit size, each with its
    // lowest byte first.
    Reader r({0x23, 0x22, 1, 0, 5, 0, 0, 0});
    CChunk chunk;
    EXPECT_EQ(chunk.readHeader(r.file), 0x2223);
    EXPECT_EQ(chunk.chFlags, 1);
    EXPECT_EQ(chunk.chSize, 5u);
}

}  // namespace
