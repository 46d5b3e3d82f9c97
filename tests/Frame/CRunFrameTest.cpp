// The frame loader: what a frame chunk's sub-chunks give, the window rules,
// the layers and their effects, the definitions placed in the frame, and
// damaged frames.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../Application/AppFixture.h"
#include "Application/CRunFrame.h"
#include "Events/CEventGroup.h"
#include "Events/EventCodes.h"
#include "Host/HeadlessHost.h"
#include "OI/COI.h"
#include "Services/DataError.h"
#include "Sprites/CRSpr.h"
#include "writer/EventWriter.h"

using writer::AppDesc;
using writer::FrameDesc;
using writer::RawChunk;

namespace {

// An application whose frame 0 is the given one, loaded and read.
struct Loaded {
    // The frame is loaded while the object is being built, so a DataError would leave the
    // constructor. Tests that expect one load the frame themselves.
    explicit Loaded(const AppDesc& d, int index = 0) : app(apptest::loadApp(d)), frame(app.app.get()) {
        frame.loadFullFrame(index);
    }
    // Must stay above frame, which is constructed from this application's pointer and has to be
    // destroyed before it.
    apptest::LoadedApp app;
    CRunFrame frame;
};

// The window size belongs to the application, not the frame; the frame's own size comes from its
// header.
AppDesc oneFrame(const FrameDesc& f, int windowWidth = 640, int windowHeight = 480) {
    AppDesc d;
    d.header->windowWidth = windowWidth;
    d.header->windowHeight = windowHeight;
    d.frames.push_back(f);
    return d;
}

TEST(CRunFrame, HeaderNameAndTimerBase) {
    FrameDesc f;
    f.header = writer::FrameHeaderDesc{320, 200, 0x102030, CRunFrame::LEF_TIMEDMVTS};
    // Wider than the frame's 320, to show that the rectangle is read from its own sub-chunk and
    // not derived from the header.
    f.virtualRect = writer::RectDesc{0, 0, 960, 200};
    f.name = u"Caves";
    f.mvtTimerBase = 60;
    Loaded l(oneFrame(f));
    EXPECT_EQ(l.frame.leWidth, 320);
    EXPECT_EQ(l.frame.leHeight, 200);
    EXPECT_EQ(l.frame.leBackground, 0x102030);
    EXPECT_EQ(l.frame.leFlags, CRunFrame::LEF_TIMEDMVTS);
    EXPECT_EQ(l.frame.leVirtualRect, CRect(0, 0, 960, 200));
    EXPECT_EQ(l.frame.frameName, u"Caves");
    EXPECT_EQ(l.frame.m_dwMvtTimerBase, 60);
    EXPECT_EQ(l.frame.levelQuit, 0);

    FrameDesc bare;
    bare.header = writer::FrameHeaderDesc{};
    Loaded b(oneFrame(bare));
    // A frame without a name has no value here, which differs from an empty name.
    EXPECT_EQ(b.frame.frameName, std::nullopt);
    EXPECT_EQ(b.frame.m_dwMvtTimerBase, 0);
    EXPECT_EQ(b.frame.leVirtualRect, CRect(0, 0, 0, 0));
}

TEST(CRunFrame, RandomSeed) {
    // -1 stands for a frame that stores no seed. A stored 0xFFFF must therefore come back as
    // 65535, not sign-extended to -1, or the two could not be told apart.
    const std::pair<std::optional<int>, int> cases[] = {
        {std::nullopt, -1}, {0xFFFF, 65535}, {0, 0}, {1234, 1234}};
    for (auto [stored, seed] : cases) {
        FrameDesc f;
        f.randomSeed = stored;
        Loaded l(oneFrame(f));
        EXPECT_EQ(l.frame.m_wRandomSeed, seed) << stored.value_or(-1);
    }
}

TEST(CRunFrame, WindowRules) {
    // Each case gives the stored frame and what the loader makes of it in an 800 x 600 window.
    // With LEF_RESIZEATSTART the frame takes the window's size, and the virtual rectangle keeps
    // its corner but grows to at least that size: 10, 20, 500, 300 becomes 10, 20, 810, 620. A
    // side that is already larger, such as 960, stays. Without the flag the frame size and the
    // rectangle are left as stored.
    struct Case {
        std::string name;
        int flags;
        int frameWidth, frameHeight;
        // Empty means that no rectangle is written. The result is then the window's rectangle when
        // the frame is resized, and four zeros when it is not.
        std::optional<writer::RectDesc> stored;
        int width, height;
        CRect virtualRect;
        int visibleWidth, visibleHeight;
    } cases[] = {
        {"resized to the window", CRunFrame::LEF_RESIZEATSTART, 640, 480, writer::RectDesc{0, 0, 640, 480},
         800, 600, CRect(0, 0, 800, 600), 800, 600},
        {"a wider virtual area keeps its width", CRunFrame::LEF_RESIZEATSTART, 640, 480,
         writer::RectDesc{0, 0, 960, 480}, 800, 600, CRect(0, 0, 960, 600), 800, 600},
        {"a virtual area below the window grows", CRunFrame::LEF_RESIZEATSTART, 640, 480,
         writer::RectDesc{10, 20, 500, 300}, 800, 600, CRect(10, 20, 810, 620), 800, 600},
        {"no virtual rectangle: the window's", CRunFrame::LEF_RESIZEATSTART, 640, 480, std::nullopt, 800, 600,
         CRect(0, 0, 800, 600), 800, 600},
        {"not resized: larger than the window", 0, 1000, 700, writer::RectDesc{0, 0, 1000, 700}, 1000, 700,
         CRect(0, 0, 1000, 700), 800, 600},
        {"not resized: smaller than the window", 0, 320, 240, writer::RectDesc{0, 0, 320, 240}, 320, 240,
         CRect(0, 0, 320, 240), 320, 240},
        {"not resized: wider, lower", 0, 1200, 100, std::nullopt, 1200, 100, CRect(0, 0, 0, 0), 800, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameDesc f;
        f.header = writer::FrameHeaderDesc{c.frameWidth, c.frameHeight, 0xFFFFFF, c.flags};
        f.virtualRect = c.stored;
        Loaded l(oneFrame(f, 800, 600));
        EXPECT_EQ(l.frame.leWidth, c.width);
        EXPECT_EQ(l.frame.leHeight, c.height);
        EXPECT_EQ(l.frame.leVirtualRect, c.virtualRect);
        // The visible area is the smaller of frame and window, taken for each side: a 1200 x 100
        // frame shows 800 x 100.
        EXPECT_EQ(l.frame.leEditWinWidth, c.visibleWidth);
        EXPECT_EQ(l.frame.leEditWinHeight, c.visibleHeight);
    }
}

TEST(CRunFrame, ObjectSlotsComeFromTheEventBlock) {
    // A frame without an event block gets 0 slots. A block's count is raised to 300 when it is
    // lower, so 12 gives 300, while 320 is kept.
    const std::pair<std::optional<int>, int> cases[] = {{std::nullopt, 0}, {12, 300}, {320, 320}};
    for (auto [blockSlots, slots] : cases) {
        FrameDesc f;
        if (blockSlots) {
            writer::EventBlockDesc block;
            block.maxObjects = *blockSlots;
            f.eventBlock = writer::writeEventBlock(block, false);
        }
        Loaded l(oneFrame(f));
        EXPECT_EQ(l.frame.maxObjects, slots) << blockSlots.value_or(-1);
        // The event program exists even when the frame has no event block.
        ASSERT_NE(l.frame.evtProg, nullptr);
    }
}

TEST(CRunFrame, EventLinesLoad) {
    writer::EventBlockDesc block;
    block.nPlayers = 2;
    writer::EventLineDesc line;
    writer::ConditionDesc timer;
    // The shift is done on an unsigned value because the kind is negative; the result, 0xFFAF0020,
    // is then stored as a signed code.
    timer.code = static_cast<int32_t>((static_cast<uint32_t>(-81) << 16) | 32); // read by the extension bridge
    timer.params.push_back(writer::param(2, writer::ParamTime{3000, 0}));
    line.conditions.push_back(timer);
    writer::ActionDesc next;
    // The low half is -3 as 16 bits. Writing 0xFFFD keeps the sign from overwriting the 2 in the
    // upper half.
    next.code = (2 << 16) | 0xFFFD;
    next.params.push_back(writer::param(26, writer::ParamShort{1}));
    line.actions.push_back(next);
    // The same line twice must give two separate groups; nothing is merged.
    block.lines = {line, line};
    FrameDesc f;
    f.eventBlock = writer::writeEventBlock(block, false);
    Loaded l(oneFrame(f));
    const CEventProgram& program = *l.frame.evtProg;
    EXPECT_EQ(program.nPlayers, 2);
    ASSERT_EQ(program.events.size(), 2u);
    const CEventGroup& first = *program.events[0];
    // One condition and one action, stored in that order in the same list.
    ASSERT_EQ(first.evgEvents.size(), 2u);
    EXPECT_EQ(first.evgEvents[0]->evtCode, timer.code);
    EXPECT_EQ(first.evgEvents[1]->evtCode, next.code);
    ASSERT_EQ(first.evgEvents[1]->evtParams.size(), 1u);
    EXPECT_EQ(first.evgEvents[1]->evtParams[0]->code, 26);
}

// The makers' lines for codes without a class reach the application's host
// once the frame has loaded, and never stderr while the host has a sink; a
// frame that fails to load reports none.
TEST(CRunFrame, DebugLinesGoToTheHostAfterTheLoad) {
    writer::ConditionDesc missing;
    missing.code = codes::code(-40, COI::OBJ_SYSTEM); // no class
    writer::EventLineDesc line;
    // The faulty condition stands twice in the line, so two messages are expected: repeated ones
    // are not collapsed.
    line.conditions = {missing, missing};
    writer::EventBlockDesc block;
    block.lines = {line};
    FrameDesc f;
    f.eventBlock = writer::writeEventBlock(block, false);
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged);
        AppDesc d = oneFrame(f);
        // After the events, a layers sub-chunk too short for its count.
        if (damaged) d.frames[0].extraChunks.push_back({CRunFrame::CHUNK_FRAMELAYERS, {5, 0, 0, 0}});
        host::HeadlessHost host;
        std::vector<std::string> lines;
        // The sink keeps a reference to lines, so lines has to live as long as messages can
        // arrive.
        host.setDebugSink([&](std::string_view l) { lines.emplace_back(l); });
        auto app = apptest::loadApp(d, &host);
        CRunFrame frame(app.app.get());
        // Capturing starts after the application has loaded, so only output of the frame's load is
        // checked.
        testing::internal::CaptureStderr();
        if (damaged)
            EXPECT_THROW(frame.loadFullFrame(0), DataError);
        else
            frame.loadFullFrame(0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // In the damaged case the events have already been read when the layers fail. An empty
        // list shows that the messages are held back until the load succeeds, not sent as they
        // arise.
        const std::vector<std::string> expected =
            damaged ? std::vector<std::string>{}
                    : std::vector<std::string>{"*** Missing condition!", "*** Missing condition!"};
        EXPECT_EQ(lines, expected);
    }
}

TEST(CRunFrame, LayersAndTheirEffects) {
    FrameDesc f;
    f.layers.resize(2);
    // The last numbers are 3 backdrops and first object index 1; the checks below would notice if
    // the two were swapped.
    f.layers[0] = writer::LayerDesc{CLayer::FLOPT_VISIBLE | CLayer::FLOPT_XCOEF, 0.5, 1.25, 3, 1, u"Back"};
    f.layers[1].name = u"Front";
    // Effects are matched to layers by position, so the first record belongs to the layer named
    // Back.
    f.layerEffects = {{CRSpr::BOP_BLEND, 64}, {CRSpr::BOP_RGBAFILTER, static_cast<int32_t>(0x80FF0000u)}};
    Loaded l(oneFrame(f));
    ASSERT_EQ(l.frame.nLayers, 2);
    ASSERT_EQ(l.frame.layers.size(), 2u);
    const CLayer& back = *l.frame.layers[0];
    EXPECT_EQ(back.dwOptions, CLayer::FLOPT_VISIBLE | CLayer::FLOPT_XCOEF);
    EXPECT_DOUBLE_EQ(back.xCoef, 0.5);
    EXPECT_DOUBLE_EQ(back.yCoef, 1.25);
    EXPECT_EQ(back.nBkdLOs, 3);
    EXPECT_EQ(back.nFirstLOIndex, 1);
    EXPECT_EQ(back.pName, u"Back");
    // The backup has to be filled while loading, as a later reset restores the layer from it.
    EXPECT_EQ(back.backUp_nBkdLOs, 3);
    EXPECT_EQ(back.effect, 1);
    EXPECT_EQ(back.effectParam, 64);
    EXPECT_EQ(l.frame.layers[1]->pName, u"Front");
    // Written out as a number, so the check also fixes the stored value of the filter flag.
    EXPECT_EQ(l.frame.layers[1]->effect, 0x1000);
}

TEST(CRunFrame, LayerEffectsBeforeTheLayersSetNothing) {
    // One layer: options 16, coefficients 1.0, no backdrops, no name.
    const std::vector<uint8_t> layers = {1, 0, 0, 0, 16, 0, 0, 0, 0, 0, 1, 0, 0,
                                         0, 1, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0};
    FrameDesc f;
    // The sub-chunks are handled in the order they are written. When this one is read no layer
    // exists yet, so its bytes, each a 7, must neither reach the layer that follows nor fail the
    // load.
    f.extraChunks.push_back(RawChunk(0x3345, std::vector<uint8_t>(20, 7)));
    f.extraChunks.push_back(RawChunk(0x3341, layers));
    Loaded l(oneFrame(f));
    ASSERT_EQ(l.frame.layers.size(), 1u);
    EXPECT_EQ(l.frame.layers[0]->effect, 0);
    EXPECT_EQ(l.frame.layers[0]->effectParam, 0);
    // The four bytes 0, 0, 1, 0 are 0x10000 in little-endian order, a fixed-point value with 16
    // fraction bits, hence 1.0.
    EXPECT_DOUBLE_EQ(l.frame.layers[0]->xCoef, 1.0);
}

TEST(CRunFrame, AFrameWithoutLayersGetsOneForItsBackground) {
    FrameDesc f;
    // No layers are described, so the loader makes one that starts at object 0 and counts the
    // frame's three objects.
    f.levelObjects.resize(3);
    for (int i = 0; i < 3; ++i)
        f.levelObjects[static_cast<size_t>(i)].handle = i;
    Loaded l(oneFrame(f));
    ASSERT_EQ(l.frame.layers.size(), 1u);
    EXPECT_EQ(l.frame.nLayers, 1);
    const CLayer& layer = *l.frame.layers[0];
    EXPECT_EQ(layer.dwOptions, CLayer::FLOPT_VISIBLE);
    EXPECT_EQ(layer.nFirstLOIndex, 0);
    EXPECT_EQ(layer.nBkdLOs, 3);
    EXPECT_DOUBLE_EQ(layer.xCoef, 1.0);
    // A reset keeps what it was made with.
    EXPECT_EQ(layer.backUp_dwOptions, CLayer::FLOPT_VISIBLE);
    EXPECT_EQ(layer.backUp_nBkdLOs, 3);
}

// The definitions of the frame's level objects of kind 2 and above are
// marked current; the marks of an earlier frame go.
TEST(CRunFrame, DefinitionsPlacedInTheFrameAreMarkedCurrent) {
    AppDesc d;
    for (auto [handle, type] :
         {std::pair{1, COI::OBJ_BKD}, {2, COI::OBJ_SPR}, {3, COI::OBJ_TEXT}, {4, COI::OBJ_COUNTER}}) {
        writer::ObjectInfoDesc oi;
        oi.handle = handle;
        oi.type = type;
        d.objects.push_back(oi);
    }
    FrameDesc first;
    // Each pair is the object's handle and its definition's. Definition 1 is a backdrop and 9 does
    // not exist, which leaves 2 and 3 to be marked.
    first.levelObjects = {{0, 1}, {1, 2}, {2, 3}, {3, 9}};
    FrameDesc second;
    second.levelObjects = {{0, 4}};
    d.frames = {first, second};
    auto app = apptest::loadApp(d);
    // Lists the marked definitions in the order of the application's list. It reads the live
    // flags, so it can be called again after each load.
    auto current = [&] {
        std::vector<int> handles;
        for (const auto& oi : app->OIList->ois)
            if ((oi->oiFlags & COI::OILF_CURFRAME) != 0) handles.push_back(oi->oiHandle);
        return handles;
    };
    CRunFrame frame(app.app.get());
    frame.loadFullFrame(0);
    EXPECT_EQ(current(), (std::vector<int>{2, 3}));
    // Both frames use the same application and so the same definitions. Loading this one has to
    // clear the marks on 2 and 3, though the first frame object still exists.
    CRunFrame next(app.app.get());
    next.loadFullFrame(1);
    EXPECT_EQ(current(), (std::vector<int>{4}));
}

TEST(CRunFrame, DamagedFramesAreDataErrors) {
    // Each case breaks one sub-chunk. For the layer name without an end, the sub-chunk behind it
    // does contain a zero byte: a reader that ran on would find an end there, so the failure shows
    // that reading stops at the sub-chunk's own limit.
    struct Case {
        std::string name;
        std::vector<RawChunk> chunks;
    } cases[] = {
        {"header of 12 bytes", {RawChunk(0x3334, std::vector<uint8_t>(12, 0))}},
        {"virtual rectangle of 8 bytes", {RawChunk(0x3342, std::vector<uint8_t>(8, 0))}},
        {"seed of 1 byte", {RawChunk(0x3344, {5})}},
        {"timer base of 2 bytes", {RawChunk(0x3347, {5, 0})}},
        {"name without its end", {RawChunk(0x3335, {'a', 'b'})}},
        {"layer count beyond the chunk", {RawChunk(0x3341, {2, 0, 0, 0, 16, 0, 0, 0})}},
        {"negative layer count", {RawChunk(0x3341, {0xFF, 0xFF, 0xFF, 0xFF})}},
        {"layer name past its chunk",
         {RawChunk(0x3341, {1, 0, 0, 0, 16, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'a'}),
          RawChunk(0x3335, {'b', 0})}},
        {"layer effects shorter than a record",
         {RawChunk(0x3341, {1, 0, 0, 0, 16, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
          RawChunk(0x3345, std::vector<uint8_t>(12, 0))}},
        {"event block without its end", {RawChunk(0x333D, {'E', 'R', '>', '>'})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameDesc f;
        // Keeps the writer from adding its own header, so that the 12-byte one is the only header
        // in its case.
        f.header.reset();
        f.extraChunks = c.chunks;
        // This load is outside the EXPECT_THROW: the application must load although its frame is
        // damaged, and the error must come from loadFullFrame.
        auto app = apptest::loadApp(oneFrame(f));
        CRunFrame frame(app.app.get());
        EXPECT_THROW(frame.loadFullFrame(0), DataError);
    }

    // An intact frame, so what fails here is the index alone. With one frame only 0 is valid; 1 is
    // just past the end and -1 before the start.
    auto app = apptest::loadApp(oneFrame(FrameDesc{}));
    CRunFrame frame(app.app.get());
    EXPECT_THROW(frame.loadFullFrame(1), DataError);
    EXPECT_THROW(frame.loadFullFrame(-1), DataError);
}

} // namespace
