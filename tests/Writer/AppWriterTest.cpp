// The writer's own rules: frame-handle tables from frame handles, image
// pixels in the record's byte order, and the single-chunk helpers.
#include <gtest/gtest.h>


#include "Host/Inflate.h"
#include "writer/AppWriter.h"
#include "writer/BankWriter.h"

namespace {

// The table is indexed by handle and holds the frame's position; a frame without a handle takes
// its position as its handle. With handles 3, unset and 0 the greatest is 3, so there are four
// entries: 0 leads to frame 2, 1 to frame 1, 3 to frame 0, and the unused 2 holds -1.
TEST(AppWriter, FrameHandleTableFromTheFramesHandles) {
    std::vector<writer::FrameDesc> frames(3);
    EXPECT_EQ(writer::frameHandleTable(frames), (std::vector<int>{0, 1, 2}));
    frames[0].handle = 3;
    frames[2].handle = 0;
    EXPECT_EQ(writer::frameHandleTable(frames), (std::vector<int>{2, 1, -1, 0}));
    EXPECT_TRUE(writer::frameHandleTable({}).empty());
}

TEST(AppWriter, ImagePixelsInflateToAlphaRedGreenBlue) {
    writer::ImageDesc img;
    img.width = 2;
    img.height = 2;
    img.pixels = {0x80102030, 0xFFFFFFFF, 0x00000000}; // the last pixel is left transparent
    const auto stream = writer::compressPixels(img);
    std::vector<uint8_t> out(16);
    ASSERT_EQ(host::inflateExactly(stream, out), host::InflateResult::Full);
    // Asking for a 17th byte fails, so the stream holds exactly the 16 of 2 x 2 pixels at four
    // bytes each.
    std::vector<uint8_t> more(17);
    EXPECT_EQ(host::inflateExactly(stream, more), host::InflateResult::TooShort);
    EXPECT_EQ(out,
              (std::vector<uint8_t>{0x80, 0x10, 0x20, 0x30, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Numbers are little-endian: two bytes of id, two of flags, four of size, then the data. The raw
// chunk states a size of 100 for its single byte, and the stated size is what gets written.
TEST(AppWriter, SingleChunkHelpers) {
    writer::ByteWriter out;
    writer::writeEmptyChunk(out, 0x2224);
    writer::writeEndMarker(out, {1, 2});
    writer::writeRawChunk(out, {0x1234, {9}, 3, 100u});
    EXPECT_EQ(out.bytes(), (std::vector<uint8_t>{0x24, 0x22, 0, 0, 0,   0, 0, 0,       //
                                                 0x7F, 0x7F, 0, 0, 2,   0, 0, 0, 1, 2, //
                                                 0x34, 0x12, 3, 0, 100, 0, 0, 0, 9}));
}

TEST(AppWriter, FileHeadIsTheTagAndTwelveZeros) {
    writer::AppDesc d;
    for (auto [unicode, tag, expected] :
         {std::tuple{true, "", "HOLU"}, std::tuple{false, "", "QDM1"}, std::tuple{false, "AB", "AB\0\0"}}) {
        d.unicode = unicode;
        d.tag = tag;
        writer::ByteWriter out;
        writer::writeFileHead(out, d);
        ASSERT_EQ(out.size(), 16u);
        // The length is passed because "AB\0\0" would otherwise end at its first zero byte.
        EXPECT_EQ(std::string(out.bytes().begin(), out.bytes().begin() + 4), std::string(expected, 4));
    }
}

} // namespace
