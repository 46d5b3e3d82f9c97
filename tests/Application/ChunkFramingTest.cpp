// Walking the chunk run: sizes, skipping, end marker, string modes, frames
// outside the header's count, and parsing the same asset twice.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "writer/FrameWriter.h"

using apptest::handMade;
using apptest::loadApp;
using apptest::loadBytes;
using writer::AppDesc;
using writer::ByteWriter;
using writer::RawChunk;

namespace {

// Builds the body of a text chunk in 8-bit form, with the ending zero that the string reader stops
// at. It does not suit a file written with 16-bit strings.
std::vector<uint8_t> nameBody(const char* text) {
    std::vector<uint8_t> body(text, text + std::char_traits<char>::length(text));
    body.push_back(0);
    return body;
}

// A size-0 chunk of any id has no body: the next header follows at once
// and nothing is read for it.
TEST(ChunkFraming, SizeZeroChunksDispatchNothing) {
    // The ids the loader acts on when they have a body, and one unknown id, since the rule for
    // size 0 does not depend on the id.
    const int ids[] = {CRunApp::CHUNK_APPHEADER,
                       CRunApp::CHUNK_APPNAME,
                       CRunApp::CHUNK_GLOBALVALUES,
                       CRunApp::CHUNK_GLOBALSTRINGS,
                       CRunApp::CHUNK_OBJINFOLIST,
                       CRunApp::CHUNK_FRAMEHANDLES,
                       CRunApp::CHUNK_FRAME,
                       CRunApp::CHUNK_EXTENSIONS,
                       CRunApp::CHUNK_BINARYFILES,
                       CRunApp::CHUNK_IMAGES,
                       CRunApp::CHUNK_FONTS,
                       CRunApp::CHUNK_SOUNDS,
                       0x1234};
    for (int id : ids) {
        SCOPED_TRACE(id);
        AppDesc d;
        d.frames.resize(1);
        d.extraChunks.push_back({id, {}});
        // Placed right after the empty chunk as a probe: if even one byte were read as that
        // chunk's body, this header would be misread and appDoc would not be \"next\".
        d.extraChunks.push_back({CRunApp::CHUNK_DOCNAME, nameBody("next")});
        auto app = loadApp(d);
        EXPECT_EQ(app->appDoc, u"next");
        // An empty header chunk must not reset the count already read, and an empty frame chunk
        // must not count as a second frame.
        EXPECT_EQ(app->gaNbFrames, 1);
        EXPECT_EQ(app->frameMaxIndex, 1);
        // An empty extension chunk does not create the loader either, so it stays null as if the
        // chunk were absent.
        EXPECT_EQ(app->extLoader, nullptr);
    }
}

TEST(ChunkFraming, SizeZeroSubChunksOfAFrameAreSkipped) {
    AppDesc d;
    d.frames.resize(1);
    d.frames[0].extraChunks.push_back({CRunApp::CHUNK_FRAMEEFFECT, {}});
    d.frames[0].extraChunks.push_back({CRunApp::CHUNK_FRAMEPASSWORD, {}});
    // The real effect follows the empty one: two 32-bit numbers, low byte first, giving effect 1
    // and parameter 2. The empty password before it must leave no password, not an empty one.
    d.frames[0].extraChunks.push_back({CRunApp::CHUNK_FRAMEEFFECT, {1, 0, 0, 0, 2, 0, 0, 0}});
    auto app = loadApp(d);
    EXPECT_EQ(app->frameEffects[0], 1);
    EXPECT_EQ(app->frameEffectParams[0], 2);
    EXPECT_FALSE(app->framePasswords[0].has_value());
}

TEST(ChunkFraming, ReadingContinuesAtTheBodyEndWhateverTheReaderConsumed) {
    AppDesc d;
    // An options body with 10 bytes the reader does not know...
    std::vector<uint8_t> options(16, 0);
    // Low byte of the first 32-bit field, so dwOptions reads as 9 and the rest stay 0.
    options[0] = 9;
    // Read on from byte 16, these bytes would pass for a chunk header with id 0x2223 and size
    // 0x70. The loader avoids that by moving to the body's end as given by the chunk size, not to
    // where the field reader stopped.
    options.insert(options.end(), {0x23, 0x22, 0x00, 0x00, 0x70, 0x00, 0x00, 0x00, 0xAA, 0xBB});
    d.leadingChunks.push_back({CRunApp::CHUNK_APPOPTIONS, options});
    // ...a name chunk with bytes after its terminator...
    d.leadingChunks.push_back({CRunApp::CHUNK_APPNAME, {'A', 0, 'B', 'C', 0}});
    // ...and an unknown id whose body looks like another chunk.
    d.leadingChunks.push_back({0x5555, {0x24, 0x22, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 'X', 0}});
    // Found only if all three bodies above were left at their proper ends.
    d.docName = u"doc";
    auto app = loadApp(d);
    EXPECT_EQ(app->dwOptions, 9);
    EXPECT_EQ(app->appName, u"A");
    EXPECT_EQ(app->appDoc, u"doc");
}

TEST(ChunkFraming, EndMarkerWithABodyEndsTheRun) {
    // Neither size may matter. The second reaches far past the file and would be an error on any
    // other chunk, but the end marker is recognised by its id before its size is used.
    for (uint32_t declared : {6u, 0xFFFFFFF0u}) {
        SCOPED_TRACE(declared);
        auto bytes = handMade([&](ByteWriter& out) {
            writer::writeStringChunk(out, CRunApp::CHUNK_APPNAME, u"before");
            // The end marker's body holds what would be another name chunk.
            RawChunk end{0x7F7F, {}, 0, declared};
            writer::writeRawChunk(out, end);
            writer::writeStringChunk(out, CRunApp::CHUNK_APPNAME, u"after");
        });
        auto app = loadBytes(bytes);
        EXPECT_EQ(app->appName, u"before");
    }
}

TEST(ChunkFraming, FileStringModeFollowsTheTag) {
    struct Case {
        std::string tag;
        bool unicode;
    };
    // The tag must match exactly: one other letter or lower case means 8-bit strings, and is not
    // an error.
    for (const Case& c : {Case{"HOLU", true}, Case{"", false}, Case{"HOLX", false}, Case{"holu", false}}) {
        SCOPED_TRACE(c.tag);
        AppDesc d;
        // Sets how the writer stores the text, while the tag is what tells the loader how to read
        // it, so the two must agree in each case.
        d.unicode = c.unicode;
        d.tag = c.tag;
        // The last character fits in no single byte, so this text also shows that the 8-bit form
        // can use several bytes for one character.
        d.name = u"\u00c9t\u00e9 \u4e2d";
        d.globalStrings = {u"\u00e0", u""};
        d.frames.resize(1);
        d.frames[0].password = u"p\u00e4ss";
        d.objects.push_back({0, 2, 0, 0, 0, u"Obj\u00e9", std::vector<uint8_t>{1, 2}});
        d.embeddedFiles.push_back({u"dir\\f\u00efle.txt", {1, 2, 3}});
        d.sounds.push_back({0, u"s\u00f6und"});
        d.fonts.push_back({});
        d.fonts.push_back({});
        d.fonts[1].handle = 1;
        d.fonts[1].faceName = u"Verdana";
        d.extensions.push_back({0, u"Host\u00e9bridge.mfx", u"sub", {}, false});
        d.extensions.push_back({1, u"HostBridge.mfx", u"s\u00fcb", {}, false});
        auto app = loadApp(d);
        EXPECT_EQ(app->bUnicode, c.unicode);
        EXPECT_EQ(app->file->isUnicode(), c.unicode);
        EXPECT_EQ(app->appName, u"\u00c9t\u00e9 \u4e2d");
        EXPECT_EQ(app->globalStringsInit, (std::vector<std::u16string>{u"\u00e0", u""}));
        EXPECT_EQ(app->framePasswords[0], std::optional<std::u16string>(u"p\u00e4ss"));
        EXPECT_EQ(app->OIList->getOIFromHandle(0)->oiName, u"Obj\u00e9");
        ASSERT_EQ(app->embeddedFiles.size(), 1u);
        // Only the file name is kept; the directory before the backslash is dropped.
        EXPECT_EQ(app->embeddedFiles[0]->path, u"f\u00efle.txt");
        EXPECT_EQ(app->embeddedFiles[0]->length, 3u);
        EXPECT_EQ(app->soundBank->offsetsToSounds[0], 0);
        // Font records are 76 bytes with 8-bit strings, 108 with 16-bit ones.
        EXPECT_EQ(app->fontBank->offsetsToFonts[1] - app->fontBank->offsetsToFonts[0],
                  c.unicode ? 108u : 76u);
        // Only a name that decodes to the bridge's maps to a class.
        EXPECT_EQ(app->extLoader->extensions[0], nullptr);
        // Stops the test here if null, as the next line reads through the pointer. Slot 0 shows
        // that an extension without a class keeps its place as a null entry.
        ASSERT_NE(app->extLoader->extensions[1], nullptr);
        EXPECT_EQ(app->extLoader->extensions[1]->subType, u"s\u00fcb");
    }
}

// Frames that no frame index can reach are skipped, not recorded.
TEST(ChunkFraming, FramesBeforeTheHeaderOrBeyondItsCountAreIgnored) {
    AppDesc d;
    // The header promises fewer frames than are written, so the third has no index left.
    d.header->frameCount = 2;
    d.frames.resize(3);
    d.frames[0].effect = writer::EffectDesc{1, 10};
    d.frames[1].effect = writer::EffectDesc{2, 20};
    d.frames[2].effect = writer::EffectDesc{3, 30};
    // A frame chunk ahead of the application header.
    writer::FrameDesc early;
    // 77 is used by no other frame, so it would stand out if the early chunk were recorded.
    early.effect = writer::EffectDesc{77, 77};
    ByteWriter frameChunk;
    writer::writeFrame(frameChunk, early);
    const auto& frameBytes = frameChunk.bytes();
    // writeFrame produced a whole chunk, and writing a raw chunk adds a header of its own. The
    // first 8 bytes, the original header, are therefore cut off.
    d.leadingChunks.push_back({CRunApp::CHUNK_FRAME, {frameBytes.begin() + 8, frameBytes.end()}});
    auto bytes = writer::writeApplication(d);

    auto app = loadBytes(bytes);
    EXPECT_EQ(app->gaNbFrames, 2);
    EXPECT_EQ(app->frameMaxIndex, 2);
    // Two frames are kept in file order; neither the early 77 nor the surplus 3 took a slot.
    EXPECT_EQ(app->frameEffects, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(app->frameEffectParams, (std::vector<int32_t>{10, 20}));
}

TEST(ChunkFraming, FrameCountAboveTheFramesPresentLeavesEmptyEntries) {
    AppDesc d;
    d.header->frameCount = 3;
    d.frames.resize(1);
    d.frames[0].effect = writer::EffectDesc{4, 5};
    auto app = loadApp(d);
    // frameMaxIndex counts the frames found, while the lists are sized by the header's count. With
    // 3 promised and 1 present, entries 1 and 2 exist but describe no frame.
    EXPECT_EQ(app->frameMaxIndex, 1);
    EXPECT_EQ(app->frameOffsets.size(), 3u);
    EXPECT_EQ(app->frameEffects, (std::vector<int32_t>{4, 0, 0}));
    EXPECT_FALSE(app->framePasswords[2].has_value());
}

// Puts something in each table that expectSameTables compares. It must keep at least one embedded
// file and one extension, because the comparison reads embeddedFiles[0] and goes through
// extLoader.
AppDesc richGame() {
    AppDesc d;
    d.header->flags = CRunApp::GA_MIX;
    d.name = u"rich";
    d.globalValues = {1, 2, 3};
    d.globalStrings = {u"x", u"y"};
    // Handles 3 and 1 are out of order with a gap, and the second object has no name, so the
    // handle table is more than a plain count.
    d.objects.push_back({3, 2, 4, 1, 2, u"Hero", std::vector<uint8_t>(20, 1)});
    d.objects.push_back({1, 0, 0, 0, 0, std::nullopt, std::vector<uint8_t>(8, 2)});
    d.frames.resize(2);
    d.frames[1].effect = writer::EffectDesc{1, 32};
    d.frames[0].password = u"pw";
    d.extensions.push_back({2, u"Hostbridge.mfx", u"", {}, false});
    d.embeddedFiles.push_back({u"a.bin", {9, 9}});
    d.images.push_back({});
    d.images[0].handle = 2;
    d.fonts.push_back({});
    d.sounds.push_back({1, u"s0000"});
    return d;
}

// Compares contents and file offsets, not addresses, as each application builds its own tables. It
// returns void because ASSERT_EQ may leave the function early.
void expectSameTables(const CRunApp& a, const CRunApp& b) {
    EXPECT_EQ(a.gaFlags, b.gaFlags);
    EXPECT_EQ(a.pcCtrlKeys, b.pcCtrlKeys);
    EXPECT_EQ(a.appName, b.appName);
    EXPECT_EQ(a.globalValuesInit, b.globalValuesInit);
    EXPECT_EQ(a.globalStringsInit, b.globalStringsInit);
    EXPECT_EQ(a.frameOffsets, b.frameOffsets);
    EXPECT_EQ(a.frameEffects, b.frameEffects);
    EXPECT_EQ(a.frameEffectParams, b.frameEffectParams);
    EXPECT_EQ(a.framePasswords, b.framePasswords);
    EXPECT_EQ(a.frameHandleToIndex, b.frameHandleToIndex);
    EXPECT_EQ(a.OIList->oiHandleToIndex, b.OIList->oiHandleToIndex);
    for (int i = 0; i < a.OIList->oiMaxIndex; ++i) {
        EXPECT_EQ(a.OIList->ois[i]->oiFileOffset, b.OIList->ois[i]->oiFileOffset);
        EXPECT_EQ(a.OIList->ois[i]->oiName, b.OIList->ois[i]->oiName);
    }
    EXPECT_EQ(a.imageBank->offsetsToImage, b.imageBank->offsetsToImage);
    EXPECT_EQ(a.fontBank->offsetsToFonts, b.fontBank->offsetsToFonts);
    EXPECT_EQ(a.soundBank->fileOffsetsToSounds, b.soundBank->fileOffsetsToSounds);
    // Must stop on a mismatch, since the next line reads the first entry of both lists.
    ASSERT_EQ(a.embeddedFiles.size(), b.embeddedFiles.size());
    EXPECT_EQ(a.embeddedFiles[0]->offset, b.embeddedFiles[0]->offset);
    EXPECT_EQ(a.extLoader->extensions.size(), b.extLoader->extensions.size());
    EXPECT_EQ(a.soundPlayer->bMultipleSounds, b.soundPlayer->bMultipleSounds);
}

// A sub-application parses the same asset again with its own reader, which
// moves the shared position back to 0.
TEST(ChunkFraming, SecondParseOfTheSameAssetGivesTheSameTables) {
    auto first = loadApp(richGame());
    // Built over the same ByteArray as the first application, whose parse has already moved the
    // position away from the start. The first must stay alive as long as this one, since it owns
    // the bytes.
    CRunApp second(first.data(), nullptr, {}, u"");
    // Marks this one as a sub-application, and has to be set before load.
    second.parentApp = first.app.get();
    second.load();
    expectSameTables(*first.app, second);
    // Each application has its own reader even though the bytes beneath are shared.
    EXPECT_NE(first.app->file.get(), second.file.get());
}

} // namespace
