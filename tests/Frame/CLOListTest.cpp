// The level objects of a frame: records, kinds from the definitions, the
// handle map, the iteration over non-backdrops, and damaged sub-chunks.
#include <gtest/gtest.h>

#include "Application/AppFixture.h"
#include "Frame/CLOList.h"
#include "OI/COI.h"
#include "writer/FrameWriter.h"

using writer::LevelObjectDesc;

namespace {

// Loads hand-made level-object records into a CLOList and checks lookup by index, lookup by
// handle, iteration and the refusal of short data. The fixture keeps one application, whose
// definitions give the records their kinds, and one list that every load call fills again. load
// writes the records, cuts or pads the bytes, and sets a new reader on them before the list reads.
// A test can call it repeatedly, and the list then shows only the latest records.
struct LevelObjects : ::testing::Test {
    // Definitions: 0 a backdrop, 1 an active object, 4 a counter.
    apptest::LoadedApp app = apptest::loadApp([] {
        writer::AppDesc d;
        d.objects.push_back({0, COI::OBJ_BKD, 0, 0, 0, std::nullopt, std::nullopt});
        d.objects.push_back({1, COI::OBJ_SPR, 0, 0, 0, std::nullopt, std::nullopt});
        d.objects.push_back({4, COI::OBJ_COUNTER, 0, 0, 0, std::nullopt, std::nullopt});
        return d;
    }());
    std::vector<uint8_t> body;
    ByteArray data;
    std::unique_ptr<CFile> file;
    CLOList list;

    // The sub-chunk body over a reader of its own; extra bytes follow it.
    void load(const std::vector<LevelObjectDesc>& objects, size_t extra = 0, size_t cut = SIZE_MAX) {
        writer::ByteWriter out;
        writer::writeLevelObjects(out, objects);
        body.assign(out.bytes().begin() + 8, out.bytes().end());
        // The list is told this size, not the length of the padded data. With two records (44
        // bytes), cut 30 and extra 64, the data has 94 bytes but the list may use only 30.
        const size_t size = std::min(cut, body.size());
        body.resize(size);
        // Shrinking first and growing afterwards makes the bytes past the cut 0xEE filler instead
        // of the rest of the real records.
        body.resize(size + extra, 0xEE);
        data.bytes = body;
        file = std::make_unique<CFile>(&data);
        list.load(*file, *app->OIList, size);
    }
};

TEST_F(LevelObjects, RecordsRoundTripWithKindsFromTheirDefinitions) {
    load({{3, 1, -5, 70000, CLO::PARENT_NONE, 9, 2},
          {7, 0, 10, 20, CLO::PARENT_QUALIFIER, 65535, 65535},
          {0, 4, 0, 0, CLO::PARENT_FRAME, 0, 0},
          {1, 8, 0, 0, 0, 0, 0}});
    // The reader has to stop exactly at the end of the body, with no byte left over.
    EXPECT_EQ(file->getFilePointer(), body.size());
    ASSERT_EQ(list.nIndex, 4);
    const CLO* a = list.getLOFromIndex(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->loHandle, 3);
    EXPECT_EQ(a->loOiHandle, 1);
    EXPECT_EQ(a->loX, -5);
    EXPECT_EQ(a->loY, 70000);
    EXPECT_EQ(a->loParentType, CLO::PARENT_NONE);
    EXPECT_EQ(a->loOiParentHandle, 9);
    EXPECT_EQ(a->loLayer, 2);
    EXPECT_EQ(a->loType, COI::OBJ_SPR);
    for (CBackInstance* slot : a->loInstances)
        EXPECT_EQ(slot, nullptr);

    const CLO* b = list.getLOFromIndex(1);
    // 16-bit fields read as non-negative; a layer past the frame's is kept.
    EXPECT_EQ(b->loOiParentHandle, 65535);
    EXPECT_EQ(b->loLayer, 65535);
    EXPECT_EQ(b->loParentType, CLO::PARENT_QUALIFIER);
    EXPECT_EQ(b->loType, COI::OBJ_BKD);
    EXPECT_EQ(list.getLOFromIndex(2)->loType, COI::OBJ_COUNTER);
    // A missing definition does not fail the load; the record stays in the list with kind -1.
    EXPECT_EQ(list.getLOFromIndex(3)->loType, -1) << "no definition 8";
    EXPECT_EQ(list.getLOFromIndex(4), nullptr);
    EXPECT_EQ(list.getLOFromIndex(-1), nullptr);
}

TEST_F(LevelObjects, HandlesNeedNotBeDenseAndTheLaterRecordWins) {
    load({{3, 1, 1, 0, 0, 0, 0}, {7, 1, 2, 0, 0, 0, 0}, {3, 1, 3, 0, 0, 0, 0}});
    // The map reaches up to the highest handle, 7, so it has 7 + 1 = 8 entries, gaps included.
    EXPECT_EQ(list.handleToIndex.size(), 8u);
    EXPECT_EQ(list.getLOFromHandle(3), list.getLOFromIndex(2));
    EXPECT_EQ(list.getLOFromHandle(7), list.getLOFromIndex(1));
    // Handles 5 and 0 fall in gaps of the map, 8 is one past its end and -1 lies before it.
    for (int h : {5, 8, -1, 0})
        EXPECT_EQ(list.getLOFromHandle(h), nullptr) << h;
}

TEST_F(LevelObjects, IterationSkipsBackdropsAndObjectsWithoutDefinition) {
    load({{0, 0, 0, 0, 0, 0, 0},
          {1, 1, 0, 0, 0, 0, 0},
          {2, 0, 0, 0, 0, 0, 0},
          {3, 8, 0, 0, 0, 0, 0},
          {4, 4, 0, 0, 0, 0, 0}});
    std::vector<int> seen;
    for (CLO* lo = list.first_LevObj(); lo != nullptr; lo = list.next_LevObj())
        seen.push_back(lo->loHandle);
    EXPECT_EQ(seen, (std::vector<int>{1, 4}));
    // Asking again after the end still gives null, so the iteration does not wrap round.
    EXPECT_EQ(list.next_LevObj(), nullptr);
    EXPECT_EQ(list.first_LevObj()->loHandle, 1) << "first_LevObj starts again";

    load({{0, 0, 0, 0, 0, 0, 0}});
    EXPECT_EQ(list.first_LevObj(), nullptr) << "backdrops only";
    load({});
    EXPECT_EQ(list.nIndex, 0);
    EXPECT_EQ(list.first_LevObj(), nullptr);
    EXPECT_EQ(list.getLOFromHandle(0), nullptr);
}

TEST_F(LevelObjects, CountsBeyondTheSubChunkAreDataErrors) {
    const std::vector<LevelObjectDesc> two = {{1, 1, 0, 0, 0, 0, 0}, {2, 1, 0, 0, 0, 0, 0}};
    // Every cut of the body, even with readable bytes after it.
    for (size_t cut = 0; cut < 44; ++cut)
        EXPECT_THROW(load(two, 64, cut), DataError) << "cut at " << cut;
    EXPECT_NO_THROW(load(two, 0, 44));

    // The 40 bytes after the count hold two records. A count of 3 would need 60, and 0x7FFFFFFF
    // times 20 does not fit in 32 bits.
    for (int32_t count : {-1, 3, 0x7FFFFFFF}) {
        writer::ByteWriter out;
        out.i32(count);
        out.zeros(40);
        body = out.take();
        data.bytes = body;
        CFile f(&data);
        EXPECT_THROW(list.load(f, *app->OIList, body.size()), DataError) << count;
    }
}

} // namespace
