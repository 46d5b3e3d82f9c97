// The application-level chunks of the data file and what load keeps of them.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "Host/Host.h"
#include "Services/CChunk.h"

using apptest::loadApp;
using writer::AppDesc;
using writer::FrameDesc;

namespace {

// Input shared by the header-field and player-key tests, so a value changed here has to be changed
// in the expectations that read it. The key table holds 32 slots, eight in a row for each of the
// four players.
AppDesc gameWithHeader() {
    AppDesc d;
    writer::AppHeaderDesc& h = *d.header;
    h.flags = CRunApp::GA_STRETCH | CRunApp::GA_MIX;
    h.newFlags = CRunApp::GANF_RUNFRAME;
    h.mode = 3;
    h.otherFlags = CRunApp::GAOF_EMBEDDED;
    h.windowWidth = 800;
    h.windowHeight = 600;
    h.initialScore = 250;
    h.initialLives = 3;
    h.controlType = {5, 0, 1, 5};
    // Clears every slot first, so one that is not set below, such as slot 1, must read back as 0.
    h.controlKeys = {};
    h.controlKeys[0] = 38;     // Up
    h.controlKeys[4] = 1;      // left pointer button
    h.controlKeys[5] = 4;      // middle pointer button
    h.controlKeys[7] = 2;      // right pointer button
    // Player 2's group starts at slot 8, so this is slot 11, the index the key test reads back.
    h.controlKeys[8 + 3] = 65; // player 2: A
    h.controlKeys[31] = 300;   // not in the key table
    h.borderColour = 0x123456;
    h.frameRate = 50;
    // No frame count is set by hand here: the two frames are what make gaNbFrames come out as 2.
    d.frames.resize(2);
    return d;
}

TEST(CRunAppLoad, ApplicationHeaderFields) {
    auto app = loadApp(gameWithHeader());
    EXPECT_EQ(app->gaFlags, CRunApp::GA_STRETCH | CRunApp::GA_MIX);
    EXPECT_EQ(app->gaNewFlags, CRunApp::GANF_RUNFRAME);
    EXPECT_EQ(app->gaMode, 3);
    EXPECT_EQ(app->gaOtherFlags, CRunApp::GAOF_EMBEDDED);
    EXPECT_EQ(app->gaCxWin, 800);
    EXPECT_EQ(app->gaCyWin, 600);
    // Stored as the complements of the initial values.
    EXPECT_EQ(app->gaScoreInit, ~250);
    // The same complement as for the score, written as a number: ~3 is -4. Code that wants the
    // initial lives has to complement the field again.
    EXPECT_EQ(app->gaLivesInit, -4);
    EXPECT_EQ(app->pcCtrlType, (std::array<int, 4>{5, 0, 1, 5}));
    EXPECT_EQ(app->gaBorderColour, 0x123456);
    EXPECT_EQ(app->gaNbFrames, 2);
    EXPECT_EQ(app->gaFrameRate, 50);
    // Follows from GA_MIX in the header flags; SingleSoundModeWithoutMix checks the opposite case.
    EXPECT_TRUE(app->soundPlayer->bMultipleSounds);
}

// Pointer-button codes are translated while keyboard codes pass through: 1, 4 and 2 in the file
// become 260, 1 and 2, but 38 and 65 stay as they are. A code that the key table lacks, such as
// 300, is also kept unchanged rather than dropped or treated as an error.
TEST(CRunAppLoad, PlayerKeysAreConvertedToHostCodes) {
    auto app = loadApp(gameWithHeader());
    EXPECT_EQ(app->pcCtrlKeys[0], 38);
    EXPECT_EQ(app->pcCtrlKeys[4], 260);
    EXPECT_EQ(app->pcCtrlKeys[5], 1);
    EXPECT_EQ(app->pcCtrlKeys[7], 2);
    EXPECT_EQ(app->pcCtrlKeys[11], 65);
    EXPECT_EQ(app->pcCtrlKeys[31], 300);
    EXPECT_EQ(app->pcCtrlKeys[1], 0);
}

TEST(CRunAppLoad, SingleSoundModeWithoutMix) {
    AppDesc d;
    auto app = loadApp(d);
    EXPECT_FALSE(app->soundPlayer->bMultipleSounds);
}

// With no header and no optional content, load must still succeed and leave each table empty
// instead of failing on what is absent.
TEST(CRunAppLoad, MissingChunksLeaveDefaults) {
    AppDesc d;
    d.header.reset();
    auto app = loadApp(d);
    EXPECT_EQ(app->gaNbFrames, 0);
    EXPECT_EQ(app->gaCxWin, 0);
    EXPECT_TRUE(app->frameOffsets.empty());
    EXPECT_EQ(app->frameMaxHandle, 0);
    EXPECT_EQ(app->nGlobalValuesInit, 0);
    EXPECT_EQ(app->nGlobalStringsInit, 0);
    // The extension loader stays null when the file has no extensions, whereas OIList and
    // imageBank exist even when empty, as the checks below read through them. Users of extLoader
    // must therefore test it for null.
    EXPECT_EQ(app->extLoader, nullptr);
    EXPECT_TRUE(app->embeddedFiles.empty());
    EXPECT_EQ(app->OIList->oiMaxIndex, 0);
    EXPECT_EQ(app->imageBank->nHandlesReel, 0);
    EXPECT_EQ(app->appName, u"");
}

TEST(CRunAppLoad, OptionsAndTexts) {
    AppDesc d;
    // Five different numbers, so two fields read in the wrong order would show. The -2 checks that
    // the build type keeps its sign.
    d.options = writer::OptionsDesc{7, -2, 128, 300, 90};
    d.name.emplace(u"Space Quest");
    d.copyright = u"(c) nobody";
    d.aboutText = u"About \u00e9t\u00e9";
    d.docName = u"game.src";
    auto app = loadApp(d);
    EXPECT_EQ(app->dwOptions, 7);
    EXPECT_EQ(app->dwBuildType, -2);
    EXPECT_EQ(app->dwBuildFlags, 128);
    EXPECT_EQ(app->wScreenRatioTolerance, 300);
    EXPECT_EQ(app->wScreenAngle, 90);
    EXPECT_EQ(app->appName, u"Space Quest");
    EXPECT_EQ(app->appCopyright, u"(c) nobody");
    EXPECT_EQ(app->appAboutText, u"About \u00e9t\u00e9");
    EXPECT_EQ(app->appDoc, u"game.src");
}

TEST(CRunAppLoad, GlobalValuesAndStrings) {
    AppDesc d;
    // -1 and the largest 32-bit value check that the full signed range survives. The type bytes
    // are a parallel list, matched to the values by index.
    d.globalValues = {5, -1, 0x7FFFFFFF};
    d.globalValueTypes = {0, 1, 0};
    // The empty string in the middle must keep its place, because strings are found by index;
    // dropping it would move the third one to index 1.
    d.globalStrings = {u"first", u"", u"th\u00efrd"};
    auto app = loadApp(d);
    EXPECT_EQ(app->nGlobalValuesInit, 3);
    EXPECT_EQ(app->globalValuesInit, (std::vector<int32_t>{5, -1, 0x7FFFFFFF}));
    EXPECT_EQ(app->globalValuesInitTypes, (std::vector<uint8_t>{0, 1, 0}));
    EXPECT_EQ(app->nGlobalStringsInit, 3);
    EXPECT_EQ(app->globalStringsInit, (std::vector<std::u16string>{u"first", u"", u"th\u00efrd"}));
}

TEST(CRunAppLoad, FrameHandleTable) {
    AppDesc d;
    d.frames.resize(2);
    // Indexed by frame handle: handle 0 leads to frame 1, handle 2 to frame 0, and handle 1 to no
    // frame. The -1 has to stay negative and not turn into 65535.
    d.frameHandles = std::vector<int>{1, -1, 0};
    auto app = loadApp(d);
    EXPECT_EQ(app->frameMaxHandle, 3);
    EXPECT_EQ(app->frameHandleToIndex, (std::vector<int>{1, -1, 0}));
}

TEST(CRunAppLoad, FrameHandleTableWithOddSizeDropsTheLastByte) {
    AppDesc d;
    d.frames.resize(1);
    // An explicit empty table, so that the five-byte chunk below is the one that fills
    // frameHandleToIndex.
    d.frameHandles = std::vector<int>{};
    // Entries are 16 bits, low byte first: 00 00 gives 0 and FF FF gives -1. The 07 is half an
    // entry, so five bytes make two handles.
    d.extraChunks.push_back({CRunApp::CHUNK_FRAMEHANDLES, {0x00, 0x00, 0xFF, 0xFF, 0x07}});
    // Comes right after the odd-sized table and reads correctly only if the loader skipped the
    // leftover byte too.
    d.extraChunks.push_back({CRunApp::CHUNK_APPNAME, {'O', 'K', 0}});
    auto app = loadApp(d);
    EXPECT_EQ(app->frameMaxHandle, 2);
    EXPECT_EQ(app->frameHandleToIndex, (std::vector<int>{0, -1}));
    EXPECT_EQ(app->appName, u"OK");
}

// The header of the sub-chunk at a recorded frame position.
int subChunkAt(const apptest::LoadedApp& app, size_t offset) {
    // This moves the application's own reader, so nothing may rely on its position after a call.
    app.app->file->seek(offset);
    CChunk chunk;
    return chunk.readHeader(*app.app->file);
}

TEST(CRunAppLoad, FramePositionsEffectsAndPasswords) {
    AppDesc d;
    d.frames.resize(3);
    d.frames[0].effect = writer::EffectDesc{1, 64};
    d.frames[0].password = u"secret";
    // Without its header this frame begins with its name, which is why its recorded position shows
    // 0x3335 where the others show 0x3334. A frame position thus points at the first sub-chunk,
    // past the frame chunk's own header.
    d.frames[1].header.reset();
    d.frames[1].name = u"no header";
    // The parameter has its top bit set and must come back with the same 32 bits, as a negative
    // number.
    d.frames[2].effect = writer::EffectDesc{0x1000 | 9, static_cast<int32_t>(0x80FF0000)};
    auto app = loadApp(d);

    ASSERT_EQ(app->frameMaxIndex, 3);
    ASSERT_EQ(app->frameOffsets.size(), 3u);
    EXPECT_EQ(subChunkAt(app, app->frameOffsets[0]), 0x3334);
    EXPECT_EQ(subChunkAt(app, app->frameOffsets[1]), 0x3335);
    EXPECT_EQ(subChunkAt(app, app->frameOffsets[2]), 0x3334);
    EXPECT_LT(app->frameOffsets[0], app->frameOffsets[1]);
    EXPECT_LT(app->frameOffsets[1], app->frameOffsets[2]);

    // The frame without an effect still has an entry, 0 and 0, so both lists can be indexed by
    // frame number.
    EXPECT_EQ(app->frameEffects, (std::vector<int32_t>{1, 0, 0x1009}));
    EXPECT_EQ(app->frameEffectParams, (std::vector<int32_t>{64, 0, static_cast<int32_t>(0x80FF0000)}));
    EXPECT_EQ(app->framePasswords[0], std::optional<std::u16string>(u"secret"));
    // A frame without a password holds no value at all, which is different from holding an empty
    // text.
    EXPECT_FALSE(app->framePasswords[1].has_value());
    EXPECT_FALSE(app->framePasswords[2].has_value());
}

TEST(CRunAppLoad, FramesTakeTheirIndexFromFileOrderNotHandle) {
    AppDesc d;
    d.frames.resize(2);
    // The first frame in the file carries handle 1, so handle and index disagree. The table then
    // maps handle 0 to index 1 and handle 1 to index 0, giving {1, 0}.
    d.frames[0].handle = 1; // B
    d.frames[0].name = u"B";
    d.frames[0].effect = writer::EffectDesc{2, 0};
    d.frames[1].handle = 0; // A
    d.frames[1].name = u"A";
    d.frames[1].effect = writer::EffectDesc{9, 0};
    auto app = loadApp(d);
    EXPECT_EQ(app->frameEffects, (std::vector<int32_t>{2, 9}));
    EXPECT_EQ(app->frameHandleToIndex, (std::vector<int>{1, 0}));
    app->file->seek(app->frameOffsets[0]);
    CChunk chunk;
    // Steps over each sub-chunk by its size until the name turns up. Nothing else ends the loop,
    // so the frame being searched must have a name.
    while (chunk.readHeader(*app->file) != 0x3335)
        app->file->skipBytes(chunk.chSize);
    EXPECT_EQ(app->file->readAString(), u"B");
}

TEST(CRunAppLoad, FrameSubChunksBeyondTheRecordedTwoAreSkipped) {
    AppDesc d;
    d.frames.resize(1);
    FrameDesc& f = d.frames[0];
    f.virtualRect = writer::RectDesc{0, 0, 1000, 480};
    f.randomSeed = 0xFFFF;
    f.mvtTimerBase = 60;
    f.eventBlock = {1, 2, 3, 4, 5};
    // Nine bytes of 0xEE make no valid chunk header, so they have to be skipped by their size and
    // not read as sub-chunks.
    f.extraChunks.push_back({0x3341, std::vector<uint8_t>(9, 0xEE)});
    f.effect = writer::EffectDesc{11, 5};
    d.name = u"after";
    auto app = loadApp(d);
    EXPECT_EQ(app->frameEffects[0], 11);
    EXPECT_EQ(app->frameEffectParams[0], 5);
    EXPECT_EQ(app->appName, u"after");
}

TEST(CRunAppLoad, RootApplicationAddsItsContainerLastOnTheStage) {
    auto host = host::createHeadlessHost();
    host::Container first;
    host->stage().addChild(&first);
    {
        // The application lives only inside this block, so the count after it shows what its
        // destruction does to the stage.
        auto app = loadApp(AppDesc{}, host.get());
        ASSERT_NE(app->mainSprite, nullptr);
        EXPECT_EQ(host->stage().numChildren(), 2);
        EXPECT_EQ(host->stage().getChildIndex(app->mainSprite), 1);
    }
    // Destroying the application took its container off the stage and left the one that was there
    // before.
    EXPECT_EQ(host->stage().numChildren(), 1);
}

// Uses makeApp and not loadApp for the last two, because parentApp and bPreloader must be set
// between construction and load, where the choice is made.
TEST(CRunAppLoad, NoContainerForSubApplicationOrLoadingScreen) {
    auto host = host::createHeadlessHost();
    auto parent = loadApp(AppDesc{}, host.get());
    auto child = apptest::makeApp(writer::writeApplication(AppDesc{}), host.get());
    child.app->parentApp = parent.app.get();
    child.app->load();
    EXPECT_EQ(child.app->mainSprite, nullptr);

    auto preloader = apptest::makeApp(writer::writeApplication(AppDesc{}), host.get());
    preloader.app->bPreloader = true;
    preloader.app->load();
    EXPECT_EQ(preloader.app->mainSprite, nullptr);
    // Only the parent's container is there; the other two applications added none.
    EXPECT_EQ(host->stage().numChildren(), 1);
}

TEST(CRunAppLoad, StartApplicationSetsTheTickRate) {
    auto host = host::createHeadlessHost();
    AppDesc d;
    d.header->frameRate = 40;
    auto app = loadApp(d, host.get());
    // An arbitrary frame number, set to show that startApplication overwrites it.
    app->currentFrame = 7;
    app->startApplication();
    EXPECT_EQ(host->tickRate(), 40);
    EXPECT_EQ(app->currentFrame, -2);
    EXPECT_EQ(app->appRunningState, CRunApp::SL_RESTART);
}

TEST(CRunAppLoad, ConstructorKeepsItsArguments) {
    std::vector<uint8_t> bytes = writer::writeApplication(AppDesc{});
    ByteArray data{bytes};
    CRunApp app(&data, nullptr, {{u"level", u"3"}}, u"https://example.invalid/game");
    // Compares addresses: the application refers to the caller's ByteArray and does not copy it,
    // so the data must outlive the application.
    EXPECT_EQ(app.qdm, &data);
    EXPECT_EQ(app.host, nullptr);
    ASSERT_EQ(app.hostVars.size(), 1u);
    EXPECT_EQ(app.hostVars[0].second, u"3");
    EXPECT_EQ(app.loaderUrl, u"https://example.invalid/game");
    EXPECT_EQ(app.parentApp, nullptr);

    std::vector<uint8_t> a{1, 2}, b{3};
    app.setSounds({a, b});
    ASSERT_EQ(app.sounds.size(), 2u);
    // The stored entry points into the caller's buffer, so setSounds makes no copy and the vectors
    // must stay alive and unresized while the sounds are in use.
    EXPECT_EQ(app.sounds[1].data(), b.data());
}

} // namespace
