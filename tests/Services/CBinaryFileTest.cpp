// The byte buffer: its readers and writers, unclamped seeks, and the files
// opened by name from the data file's embedded files and the store.
#include <gtest/gtest.h>

#include <vector>

#include "../Application/AppFixture.h"
#include "../Extensions/TestPage.h"
#include "Application/CRunApp.h"
#include "Host/HeadlessHost.h"
#include "Services/CBinaryFile.h"
#include "Services/DataError.h"

namespace {

// Multi-byte values start with the lowest byte, and readByte is signed, so FF gives -1. Floats are
// 16.16 fixed point: 00 80 01 00 is 0x00018000, and 98304 / 65536 = 1.5. A colour takes its first
// three bytes from high to low and uses up a fourth that does not show in the result.
TEST(CBinaryFile, ReadsLittleEndianWithSignedBytes) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // The lambdas capture nothing, so they convert to this plain function pointer. A double
        // holds every 32-bit integer exactly, which lets one result type serve all the readers.
        double (*read)(CBinaryFile&);
        double expected;
    };
    const Case cases[] = {
        {"readByte FF", {0xFF}, [](CBinaryFile& f) { return double(f.readByte()); }, -1},
        {"readByte 7F", {0x7F}, [](CBinaryFile& f) { return double(f.readByte()); }, 127},
        {"readChar FF FF", {0xFF, 0xFF}, [](CBinaryFile& f) { return double(f.readChar()); }, 65535},
        {"readShort FF FF", {0xFF, 0xFF}, [](CBinaryFile& f) { return double(f.readShort()); }, -1},
        {"readInt", {0x01, 0x02, 0x03, 0x84}, [](CBinaryFile& f) { return double(f.readInt()); },
         double(int32_t(0x84030201))},
        {"readFloat 00 00 FF FF", {0, 0, 0xFF, 0xFF}, [](CBinaryFile& f) { return f.readFloat(); }, -1.0},
        {"readFloat 00 80 01 00", {0, 0x80, 1, 0}, [](CBinaryFile& f) { return f.readFloat(); }, 1.5},
        {"readColor", {0x11, 0x22, 0x33, 0x44}, [](CBinaryFile& f) { return double(f.readColor()); }, 0x112233},
    };
    for (const Case& c : cases) {
        CBinaryFile f(c.bytes);
        EXPECT_EQ(c.read(f), c.expected) << c.what;
        // Each case supplies just the bytes its reader needs, so a reader that took too few would
        // leave the buffer short of its end.
        EXPECT_TRUE(f.isEOF()) << c.what;
    }
}

TEST(CBinaryFile, PositionsAdjustAndSeeksThatDoNotClamp) {
    struct Case {
        size_t from;
        size_t adjusted;
    };
    CBinaryFile f(std::vector<uint8_t>(4));
    // The position is rounded up to a multiple of 8, and one already on a multiple stays: 8
    // remains 8, 9 becomes 16. The buffer has 4 bytes, so most of these positions lie past its end
    // and are still accepted.
    for (const Case& c : {Case{0, 0}, Case{1, 8}, Case{8, 8}, Case{9, 16}, Case{15, 16}}) {
        f.seek(c.from);
        f.adjustTo8();
        EXPECT_EQ(f.getFilePointer(), c.adjusted) << c.from;
    }
    f.seek(100);
    EXPECT_EQ(f.getFilePointer(), 100u);
    EXPECT_TRUE(f.isEOF());
    EXPECT_THROW(f.readByte(), EndOfDataError);
    f.seek(2);
    f.skipBytes(10);
    EXPECT_EQ(f.getFilePointer(), 12u);
    // Going back does stop at the start: 12 - 20 gives 0, not a wrapped unsigned position.
    f.skipBack(20);
    EXPECT_EQ(f.getFilePointer(), 0u);
    f.seek(3);
    EXPECT_THROW(f.readShort(), EndOfDataError);
    // A failed read leaves the position where it was.
    EXPECT_EQ(f.getFilePointer(), 3u);
}

TEST(CBinaryFile, WritesOverwriteAppendAndFillGaps) {
    CBinaryFile f(std::vector<uint8_t>{9, 9, 9});
    // Writing starts at position 0. The short covers the first two nines, then the int covers the
    // third and extends the buffer from 3 to 6 bytes.
    f.writeShort(0x1234);
    f.writeInt(-2);
    EXPECT_EQ(f.data, (std::vector<uint8_t>{0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF}));
    f.seek(8);
    // Bytes 6 and 7 were skipped by the seek and are filled with zeros. Only the low byte of the
    // value is stored, so 0x1AB becomes AB.
    f.writeByte(0x1AB);
    EXPECT_EQ(f.data, (std::vector<uint8_t>{0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0xAB}));
    // A seek far past the end does not make the next write allocate it.
    f.seek(size_t{1} << 40);
    EXPECT_THROW(f.writeByte(1), DataError);
    EXPECT_EQ(f.data.size(), 9u);
}

TEST(CBinaryFile, StringsFollowTheModeButWriteStringIsUtf8) {
    for (bool unicode : {false, true}) {
        SCOPED_TRACE(unicode);
        CBinaryFile f({}, unicode);
        f.writeString(u"h\u00e9");
        // UTF-8 in either mode: h, C3 A9.
        EXPECT_EQ(f.data, (std::vector<uint8_t>{'h', 0xC3, 0xA9}));
        // writeString adds no terminator, and readString needs one to know where the text ends.
        f.writeByte(0);
        f.seek(0);
        // The bytes are UTF-8 even when the buffer was made in 16-bit mode, so they have to be
        // read back in 8-bit mode.
        f.setUnicode(false);
        EXPECT_EQ(f.readString(), u"h\u00e9");
        EXPECT_TRUE(f.isEOF());
    }
    // In 16-bit mode both the terminator and the size count two-byte units: readString uses up six
    // bytes for "ab", and a size of 1 then takes the two bytes of "c".
    CBinaryFile wide(std::vector<uint8_t>{'a', 0, 'b', 0, 0, 0, 'c', 0}, true);
    EXPECT_EQ(wide.readString(), u"ab");
    EXPECT_EQ(wide.readStringSize(1), u"c");
    // The carriage return and line feed are consumed but not returned, and the last line may end
    // with the data instead of a line break.
    CBinaryFile lines(std::vector<uint8_t>{'x', '\r', '\n', 'y'});
    EXPECT_EQ(lines.readStringEOL(), u"x");
    EXPECT_EQ(lines.readStringEOL(), u"y");
}

TEST(CBinaryFile, FontDescriptionsInBothLayouts) {
    // Builds the 60-byte layout: height at 0, weight at 16, the italic, underline and strike-out
    // bytes at 20 to 22, and a 32-byte face name from 28. The negative height comes back as a
    // positive 12.
    std::vector<uint8_t> record = {0xF4, 0xFF, 0xFF, 0xFF};  // height -12
    record.resize(16, 0);
    record.insert(record.end(), {0xBC, 0x02, 0, 0});  // weight 700
    record.insert(record.end(), {1, 0, 1, 0, 0, 0, 0, 0});
    for (char c : std::string("Verdana")) record.push_back(static_cast<uint8_t>(c));
    record.resize(60, 0);
    CBinaryFile f(record);
    const CFontInfo font = f.readLogFont();
    EXPECT_EQ(font.lfHeight, 12);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_TRUE(font.lfItalic);
    EXPECT_FALSE(font.lfUnderline);
    EXPECT_TRUE(font.lfStrikeOut);
    EXPECT_EQ(font.lfFaceName, u"Verdana");
    EXPECT_TRUE(f.isEOF());

    // The 50-byte layout has a two-byte height at 0 (-10), the weight at 8 (0x0190 = 400), the
    // style bytes at 10 to 12 and a 32-byte face name from 18.
    std::vector<uint8_t> small = {0xF6, 0xFF, 0, 0, 0, 0, 0, 0, 0x90, 0x01, 0, 1, 0, 0, 0, 0, 0, 0};
    for (char c : std::string("Arial")) small.push_back(static_cast<uint8_t>(c));
    small.resize(50, 0);
    // The 16-bit layout's face is 8-bit also in a 16-bit buffer.
    CBinaryFile g(small, true);
    const CFontInfo font16 = g.readLogFont16();
    EXPECT_EQ(font16.lfHeight, 10);
    EXPECT_EQ(font16.lfWeight, 400);
    EXPECT_TRUE(font16.lfUnderline);
    EXPECT_EQ(font16.lfFaceName, u"Arial");
    EXPECT_TRUE(g.isEOF());
}

// Loads an application that carries two embedded files, with a test page behind its host. The page
// is handed over to the host, and the raw pointer taken beforehand lets tests look into its store.
struct Files {
    Files() {
        writer::AppDesc d;
        d.name = u"Files test";
        d.embeddedFiles.push_back({u"levels\\one\\Map.DAT", {1, 2, 3}});
        d.embeddedFiles.push_back({u"save", {7}});
        auto made = std::make_unique<pagetest::TestPage>();
        page = made.get();
        host.setPage(std::move(made));
        app = apptest::loadApp(d, &host);
    }
    // The application is given the address of this host. Members are destroyed in reverse order,
    // so keep the host declared before the application.
    host::HeadlessHost host;
    pagetest::TestPage* page;
    apptest::LoadedApp app;
};

TEST(EmbeddedFiles, FoundByTheirLastPartIgnoringCase) {
    Files f;
    struct Case {
        std::u16string asked;
        bool found;
    };
    for (const Case& c : {Case{u"Map.DAT", true}, Case{u"map.dat", true}, Case{u"other\\dirs\\MAP.dat", true},
                          Case{u"levels\\one\\Map.DAT", true}, Case{u"Map", false}, Case{u"one", false},
                          Case{u"", false}}) {
        CEmbeddedFile* file = f.app->getEmbeddedFile(c.asked);
        // Only the part after the last backslash is compared, whatever folders are asked for. It
        // must match in full: "Map" without its extension finds nothing, nor does the folder name
        // "one".
        EXPECT_EQ(file != nullptr && file->path == u"Map.DAT", c.found);
        EXPECT_EQ(f.app->openHFile(c.asked) != nullptr, c.found);
    }
}

TEST(EmbeddedFiles, OpeningTwiceSharesOneRewoundCopy) {
    Files f;
    CBinaryFile* first = f.app->openHFile(u"map.dat");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->readByte(), 1);
    first->seek(0);
    first->writeByte(42);
    // Moves away from the start so that the rewind done by the next opening can be seen.
    first->seek(2);
    CBinaryFile* second = f.app->openHFile(u"MAP.DAT");
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->getFilePointer(), 0u);
    EXPECT_EQ(second->readByte(), 42);
    // Released, the next opening copies the data file's bytes again.
    f.app->closeHFile(u"map.dat");
    // One close was enough to drop the copy although it had been opened twice. The 42 written
    // earlier went into that copy and is lost with it.
    CBinaryFile* third = f.app->openHFile(u"map.dat");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->data, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(EmbeddedFiles, TheStoresCopyWinsInEightBitMode) {
    Files f;
    CBinaryFile* embedded = f.app->openFile(u"save");
    ASSERT_NE(embedded, nullptr);
    EXPECT_EQ(embedded->data, (std::vector<uint8_t>{7}));
    // Saved from a 16-bit buffer so that the mode of the reopened file is shown not to come from
    // the saved one.
    CBinaryFile saved(std::vector<uint8_t>{5, 6}, true);
    saved.save(f.host.page(), f.app->appName, u"save");
    // The store's key is the pair of application name and file name, both as 8-bit strings.
    EXPECT_EQ(f.page->store.count({"Files test", "save"}), 1u);
    CBinaryFile* stored = f.app->openFile(u"save");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->data, (std::vector<uint8_t>{5, 6}));
    EXPECT_FALSE(stored->bUnicode);
    EXPECT_EQ(f.app->openFile(u""), nullptr);
    EXPECT_EQ(f.app->openFile(u"missing"), nullptr);
}

}  // namespace
