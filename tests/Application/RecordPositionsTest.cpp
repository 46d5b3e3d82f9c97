// What load records of the object definitions, banks, embedded files and
// the extension list: headers, names, handles and where each record lies.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "Application/CKeyConvert.h"
#include "Services/CChunk.h"

using apptest::loadApp;
using writer::AppDesc;

namespace {

// The bytes at a recorded position.
std::vector<uint8_t> bytesAt(const apptest::LoadedApp& app, size_t offset, size_t n) {
    // The range from offset to offset + n must lie inside the file's bytes, since no bound is
    // checked here; the casts are there because iterator arithmetic is signed.
    return {app.bytes().begin() + static_cast<std::ptrdiff_t>(offset),
            app.bytes().begin() + static_cast<std::ptrdiff_t>(offset + n)};
}

// The handles 0, 5 and 2 stand out of order in the file, so that index and handle lookups differ:
// handle 5 is at index 1. The handle range is the greatest handle plus one, 5 + 1 = 6, while the
// index range is the plain count, 3.
TEST(ObjectInfoList, HeadersNamesAndPropertyPositions) {
    AppDesc d;
    d.objects.push_back({0, 2, 4, 9, -3, u"Hero", std::vector<uint8_t>{0xA1, 0xA2, 0xA3}});
    d.objects.push_back({5, 7, 0, 0, 0, std::nullopt, std::nullopt});
    d.objects.push_back({2, 1, 0, 0, 0, u"", std::vector<uint8_t>{0xB1}});
    auto app = loadApp(d);
    const COIList& list = *app->OIList;
    EXPECT_EQ(list.oiMaxIndex, 3);
    EXPECT_EQ(list.oiMaxHandle, 6);
    // These handles lie inside the range but have no definition, so the lookup must answer null
    // and not fall back on some other entry.
    for (int h : {1, 3, 4})
        EXPECT_EQ(list.getOIFromHandle(h), nullptr) << h;
    EXPECT_EQ(list.getOIFromHandle(6), nullptr);
    EXPECT_EQ(list.getOIFromHandle(-1), nullptr);
    EXPECT_EQ(list.oiToLoad, std::vector<uint8_t>(6, 0));
    EXPECT_EQ(list.oiLoaded, std::vector<uint8_t>(6, 0));

    const COI* hero = list.getOIFromHandle(0);
    ASSERT_EQ(hero, list.getOIFromIndex(0));
    EXPECT_EQ(hero->oiType, 2);
    EXPECT_EQ(hero->oiFlags, COI::OIF_GLOBAL);
    EXPECT_EQ(hero->oiInkEffect, 9);
    EXPECT_EQ(hero->oiInkEffectParam, -3);
    EXPECT_EQ(hero->oiName, u"Hero");
    // The offset leads to the first byte of the property body, past its chunk header, so a reader
    // can start on the properties at once.
    EXPECT_EQ(bytesAt(app, hero->oiFileOffset, 3), (std::vector<uint8_t>{0xA1, 0xA2, 0xA3}));

    const COI* counter = list.getOIFromHandle(5);
    EXPECT_EQ(counter, list.getOIFromIndex(1));
    EXPECT_EQ(counter->oiType, 7);
    EXPECT_EQ(counter->oiName, u"");
    // Offset 0 means that the definition came without properties. A missing name reads as an empty
    // one, just like the name written as empty for handle 2 below.
    EXPECT_EQ(counter->oiFileOffset, 0u);

    const COI* backdrop = list.getOIFromHandle(2);
    EXPECT_EQ(backdrop->oiName, u"");
    EXPECT_EQ(bytesAt(app, backdrop->oiFileOffset, 1), (std::vector<uint8_t>{0xB1}));
}

// Both definitions claim handle 4. Each keeps its own index, but the handle table holds one entry
// per handle, so the second, index 1, takes it over.
TEST(ObjectInfoList, UnknownAndEmptySubChunksAreSkippedAndLaterHandlesWin) {
    writer::ByteWriter body;
    body.i32(2);
    for (int i = 0; i < 2; ++i) {
        body.chunk(0x4444, std::vector<uint8_t>{4, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        body.chunk(0x4445, {});                                           // empty name
        // This body begins with 0x44 0x44, which would pass for the id of a header chunk if a
        // reader went into the body instead of skipping it by its size.
        body.chunk(0x4999, std::vector<uint8_t>{0x44, 0x44, 0, 0, 0, 0}); // unknown
        body.chunk(0x4445, std::vector<uint8_t>{uint8_t('a' + i), 0, 'z'});
        body.endMarker();
    }
    AppDesc d;
    d.extraChunks.push_back({CRunApp::CHUNK_OBJINFOLIST2, body.take()});
    auto app = loadApp(d);
    const COIList& list = *app->OIList;
    EXPECT_EQ(list.oiMaxIndex, 2);
    EXPECT_EQ(list.oiMaxHandle, 5);
    EXPECT_EQ(list.oiHandleToIndex[4], 1);
    EXPECT_EQ(list.getOIFromHandle(4)->oiName, u"b");
    EXPECT_EQ(list.getOIFromIndex(0)->oiName, u"a");
}

// A definition's run ends at its end marker, whose body is skipped: the
// next definition reads from after it, not from inside it.
TEST(ObjectInfoList, AnEndMarkerWithABodyEndsOnlyItsDefinition) {
    writer::ByteWriter inside;
    inside.chunk(0x4445, std::vector<uint8_t>{'x', 0}); // a name, were it read
    inside.endMarker();
    writer::ByteWriter body;
    body.i32(2);
    for (int i = 0; i < 2; ++i) {
        body.chunk(0x4444, std::vector<uint8_t>{uint8_t(3 + i), 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        body.chunk(0x4445, std::vector<uint8_t>{uint8_t('a' + i), 0});
        // Only the first definition's marker carries a body. Had the reader gone on inside it, the
        // second definition would be named x, end at the inner marker and have no header of its
        // own.
        writer::writeRawChunk(body, {CChunk::CHUNK_LAST, i == 0 ? inside.take() : std::vector<uint8_t>{}});
    }
    AppDesc d;
    d.extraChunks.push_back({CRunApp::CHUNK_OBJINFOLIST, body.take()});
    auto app = loadApp(d);
    const COIList& list = *app->OIList;
    ASSERT_EQ(list.oiMaxIndex, 2);
    EXPECT_EQ(list.getOIFromIndex(0)->oiName, u"a");
    EXPECT_EQ(list.getOIFromIndex(1)->oiHandle, 4);
    EXPECT_EQ(list.getOIFromIndex(1)->oiName, u"b");
}

// The first list reaches up to handle 7, the second only to 1. Tables left over from the first
// would show as a handle range of 8 or as an answer for handle 7.
TEST(ObjectInfoList, EachOccurrenceRebuildsTheList) {
    AppDesc d;
    d.objects.push_back({7, 2, 0, 0, 0, u"old", std::nullopt});
    writer::ByteWriter second;
    writer::writeObjectInfoList(second, {{1, 3, 0, 0, 0, u"new", std::nullopt}});
    const auto& bytes = second.bytes();
    // The writer puts out a whole chunk, header included, and the extra chunk gets a header of its
    // own; dropping the first 8 bytes leaves just the body.
    d.extraChunks.push_back({CRunApp::CHUNK_OBJINFOLIST, {bytes.begin() + 8, bytes.end()}});
    auto app = loadApp(d);
    EXPECT_EQ(app->OIList->oiMaxIndex, 1);
    EXPECT_EQ(app->OIList->oiMaxHandle, 2);
    EXPECT_EQ(app->OIList->getOIFromHandle(1)->oiName, u"new");
    EXPECT_EQ(app->OIList->getOIFromHandle(7), nullptr);
}

writer::ImageDesc image(int handle, int width, int height) {
    writer::ImageDesc img;
    img.handle = handle;
    img.width = width;
    img.height = height;
    img.pixels.assign(static_cast<size_t>(width * height), 0xFF00FF00);
    return img;
}

TEST(ImageBank, RecordsHandlesAndPositionsWithoutDecoding) {
    AppDesc d;
    d.imageHandleCount = 6;
    // Handle 3 occurs twice, and 9 lies outside the six declared handles, so its record must be
    // passed over without enlarging the table.
    d.images = {image(3, 4, 4), image(0, 1, 1), image(3, 2, 2), image(9, 1, 1)};
    d.images[1].rawData = std::vector<uint8_t>{1, 2, 3}; // not a zlib stream: never inflated here
    auto app = loadApp(d);
    const CImageBank& bank = *app->imageBank;
    EXPECT_EQ(bank.nHandlesReel, 6);
    EXPECT_EQ(bank.nHandlesTotal, 6);
    EXPECT_EQ(bank.nImages, 0);
    EXPECT_EQ(bank.useCount, std::vector<int>(6, 0));
    EXPECT_EQ(bank.file, app->file.get());
    ASSERT_EQ(bank.offsetsToImage.size(), 6u);
    for (int h : {1, 2, 4, 5})
        EXPECT_EQ(bank.offsetsToImage[h], 0u) << h;
    // The later record of handle 3 (2 x 2) wins.
    EXPECT_EQ(bytesAt(app, bank.offsetsToImage[3], 6), (std::vector<uint8_t>{3, 0, 2, 0, 2, 0}));
    EXPECT_EQ(bytesAt(app, bank.offsetsToImage[0], 6), (std::vector<uint8_t>{0, 0, 1, 0, 1, 0}));
}

// The table has room for handles 0 and 1, so 2 and -1 leave no trace, while the three calls for
// handle 1 give it a count of 3. The answer is -1 in each case and does not tell whether the use
// was counted.
TEST(ImageBank, EnumerationCountsUsesOfDataFileHandlesOnly) {
    AppDesc d;
    d.images = {image(0, 1, 1), image(1, 1, 1)};
    auto app = loadApp(d);
    CImageBank& bank = *app->imageBank;
    for (int h : {1, 1, 1, 0, 2, -1})
        EXPECT_EQ(bank.enumerate(h), -1);
    EXPECT_EQ(bank.useCount, (std::vector<int>{1, 3}));
    bank.resetToLoad();
    EXPECT_EQ(bank.useCount, (std::vector<int>{0, 0}));
}

// The greatest handle, 5, stands in the middle: the range must be 5 + 1 = 6, where the number of
// records would give 3 and the last record's handle 2.
TEST(FontBank, HandleRangeIsTheGreatestHandlePlusOne) {
    AppDesc d;
    d.fonts.resize(3);
    d.fonts[0].handle = 0;
    d.fonts[1].handle = 5;
    d.fonts[1].faceName = u"Courier New";
    d.fonts[2].handle = 1;
    d.fonts[2].height = -16;
    auto app = loadApp(d);
    const CFontBank& bank = *app->fontBank;
    EXPECT_EQ(bank.maxHandlesReel, 6);
    EXPECT_EQ(bank.maxHandlesTotal, 6);
    EXPECT_EQ(bank.nFonts, 0);
    // Only the handles with a record take room.
    ASSERT_EQ(bank.offsetsToFonts.size(), 3u);
    for (int h : {2, 3, 4})
        EXPECT_FALSE(bank.offsetsToFonts.contains(h)) << h;
    EXPECT_EQ(bytesAt(app, bank.offsetsToFonts.at(5), 4), (std::vector<uint8_t>{5, 0, 0, 0}));
    // In file order the records are 0, 5 and 1, so these two differences are the sizes of records
    // 5 and 0. Both are 76 bytes although only record 5 sets a face name here: the name does not
    // change a record's size.
    EXPECT_EQ(bank.offsetsToFonts.at(1) - bank.offsetsToFonts.at(5), 76u);
    EXPECT_EQ(bank.offsetsToFonts.at(5) - bank.offsetsToFonts.at(0), 76u);
}

TEST(FontBank, EmptyBank) {
    AppDesc d;
    d.extraChunks.push_back({CRunApp::CHUNK_FONTS, {0, 0, 0, 0}});
    auto app = loadApp(d);
    EXPECT_EQ(app->fontBank->maxHandlesReel, 0);
    EXPECT_TRUE(app->fontBank->offsetsToFonts.empty());
}

// Each handle gets its record's number in the bank and that record's position in the file. A
// handle without a record has -1 as its number, since 0 is a real record number, and 0 as its
// position.
TEST(SoundBank, RecordNumbersAndPositionsPerHandle) {
    AppDesc d;
    d.soundHandleCount = 5;
    d.sounds = {{2, u"s0000"}, {0, u"jump"}, {4, u""}, {2, u"again"}, {7, u"out of range"}};
    auto app = loadApp(d);
    const CSoundBank& bank = *app->soundBank;
    EXPECT_EQ(bank.nHandlesReel, 5);
    EXPECT_EQ(bank.nHandlesTotal, 5);
    EXPECT_EQ(bank.file, app->file.get());
    // Handle 2 takes its later record, number 3.
    EXPECT_EQ(bank.offsetsToSounds, (std::vector<int>{1, -1, 3, -1, 2}));
    EXPECT_EQ(bytesAt(app, bank.fileOffsetsToSounds[2], 4), (std::vector<uint8_t>{2, 0, 5, 0}));
    EXPECT_EQ(bytesAt(app, bank.fileOffsetsToSounds[0], 8),
              (std::vector<uint8_t>{0, 0, 4, 0, 'j', 'u', 'm', 'p'}));
    EXPECT_EQ(bytesAt(app, bank.fileOffsetsToSounds[4], 4), (std::vector<uint8_t>{4, 0, 0, 0}));
    EXPECT_EQ(bank.fileOffsetsToSounds[1], 0u);
}

// A path keeps only what follows its last backslash. The third one ends in a backslash, so its
// name is empty, yet the entry stays in the list with its data.
TEST(EmbeddedFiles, NamesLengthsAndDataPositions) {
    AppDesc d;
    d.embeddedFiles = {{u"C:\\data\\levels\\Level1.txt", {'a', 'b', 'c'}}, {u"plain.bin", {}}, {u"x\\", {7}}};
    auto app = loadApp(d);
    ASSERT_EQ(app->embeddedFiles.size(), 3u);
    const CEmbeddedFile& first = *app->embeddedFiles[0];
    EXPECT_EQ(first.app, app.app.get());
    EXPECT_EQ(first.path, u"Level1.txt");
    EXPECT_EQ(first.length, 3u);
    EXPECT_EQ(bytesAt(app, first.offset, 3), (std::vector<uint8_t>{'a', 'b', 'c'}));
    EXPECT_EQ(app->embeddedFiles[1]->path, u"plain.bin");
    EXPECT_EQ(app->embeddedFiles[1]->length, 0u);
    EXPECT_EQ(app->embeddedFiles[2]->path, u"");
    EXPECT_EQ(bytesAt(app, app->embeddedFiles[2]->offset, 1), (std::vector<uint8_t>{7}));
}

// The zero ends the name but not the field: the reader must still step over all five bytes.
// Stopping after the zero would take the data length from the bytes c and d onward.
TEST(EmbeddedFiles, NameFieldIsCutAtItsFirstZero) {
    writer::ByteWriter body;
    body.i32(1);
    body.u16(5);
    body.raw(std::vector<uint8_t>{'a', 'b', 0, 'c', 'd'});
    body.i32(1);
    body.u8(0x42);
    AppDesc d;
    d.extraChunks.push_back({CRunApp::CHUNK_BINARYFILES, body.take()});
    auto app = loadApp(d);
    ASSERT_EQ(app->embeddedFiles.size(), 1u);
    EXPECT_EQ(app->embeddedFiles[0]->path, u"ab");
    EXPECT_EQ(bytesAt(app, app->embeddedFiles[0]->offset, 1), (std::vector<uint8_t>{0x42}));
}

// Each case's place in the table is its handle. A name loses its last dot and what follows, a
// hyphen becomes an underscore, and the match with the class ignores case while the record keeps
// the file's spelling, as HOSTBRIDGE shows.
TEST(ExtensionList, RecordNamesAreReducedFileNamesAndOnlyTheBridgeMaps) {
    struct Case {
        std::u16string file;
        std::u16string name;  // "" when the name maps to no class
    };
    const Case cases[] = {
        {u"Hostbridge.mfx", u"Hostbridge"},
        {u"HOSTBRIDGE", u"HOSTBRIDGE"},
        {u"hostBridge.ext.mfx", u""},  // "hostBridge.ext"
        {u"Host-bridge.mfx", u""},     // "Host_bridge"
        {u"", u""},
        {u".mfx", u""},
        {u"Hostbridge.", u"Hostbridge"},
    };
    AppDesc d;
    for (size_t i = 0; i < std::size(cases); ++i)
        d.extensions.push_back({static_cast<int>(i), cases[i].file, u"t", {}, false});
    auto app = loadApp(d);
    ASSERT_NE(app->extLoader, nullptr);
    EXPECT_EQ(app->extLoader->app, app.app.get());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const auto& record = app->extLoader->extensions[i];
        // An unmapped name leaves a null entry, and a query for its type must answer 0 conditions
        // instead of following the null pointer.
        if (cases[i].name.empty()) {
            EXPECT_EQ(record, nullptr);
            EXPECT_EQ(app->extLoader->getNumberOfConditions(CExtLoader::JTV_BASE + static_cast<int>(i)), 0);
            continue;
        }
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->name, cases[i].name);
        EXPECT_EQ(record->handle, static_cast<int>(i));
        EXPECT_EQ(app->extLoader->getNumberOfConditions(CExtLoader::JTV_BASE + static_cast<int>(i)), 5);
    }
}

// The table is declared with 10 entries, and handle 40 makes it grow to 41. Of the two records for
// handle 3 the later one, with the subtype st, is kept.
TEST(ExtensionList, SizesTrailingBytesDuplicatesAndTableGrowth) {
    AppDesc d;
    d.extensionTableSize = 10;
    d.extensions.push_back({3, u"Hostbridge.mfx", u"", {1, 2, 3, 4}, true});
    d.extensions.push_back({40, u"hostbridge.x", u"", {}, false});
    d.extensions.push_back({3, u"HostBridge.y", u"st", {9}, false});
    d.extensions.push_back({5, u"Hostbridge.mfx", u"", {}, false});
    d.extensions.push_back({5, u"other.mfx", u"", {}, false});
    d.name = u"after";
    auto app = loadApp(d);
    const CExtLoader& loader = *app->extLoader;
    ASSERT_EQ(loader.extensions.size(), 41u);
    EXPECT_EQ(loader.numOfConditions.size(), 41u);
    EXPECT_EQ(loader.extensions[3]->name, u"HostBridge");
    EXPECT_EQ(loader.extensions[3]->subType, u"st");
    EXPECT_EQ(loader.extensions[40]->name, u"hostbridge");
    EXPECT_EQ(loader.extensions[0], nullptr);
    // The later record of a handle decides, also when it has no class.
    EXPECT_EQ(loader.extensions[5], nullptr);
    EXPECT_EQ(loader.getNumberOfConditions(CExtLoader::JTV_BASE + 5), 0);
    EXPECT_NE(loader.loadRunObject(CExtLoader::JTV_BASE + 40), nullptr);
    // With 41 entries the types run from JTV_BASE to JTV_BASE + 40; one below and one above must
    // both give null.
    EXPECT_EQ(loader.loadRunObject(CExtLoader::JTV_BASE - 1), nullptr);
    EXPECT_EQ(loader.loadRunObject(CExtLoader::JTV_BASE + 41), nullptr);
    EXPECT_EQ(app->appName, u"after");
}

// 1 becomes 260 and 4 becomes 1, while the other codes tried come back as they are, even 260 and
// -1. Both 1 and 260 thus end as 260, so the conversion cannot be undone.
TEST(KeyConvert, OnlyThePointerButtonsChange) {
    struct Case {
        int data, host;
    };
    for (Case c :
         {Case{1, 260}, Case{4, 1}, Case{2, 2}, Case{27, 27}, Case{223, 223}, Case{112, 112}, Case{126, 126},
          Case{90, 90}, Case{105, 105}, Case{0, 0}, Case{3, 3}, Case{255, 255}, Case{260, 260}, Case{-1, -1}})
        EXPECT_EQ(CKeyConvert::getHostKey(c.data), c.host) << c.data;
}

} // namespace
