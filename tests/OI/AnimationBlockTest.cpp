// The animation block of a definition: which animation each id plays when
// the block leaves it out, the neighbours recorded for left-out directions,
// single-speed animations, and the images handed to the bank.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Animations/CAnimHeader.h"
#include "Banks/IEnum.h"
#include "OI/CObjectCommon.h"
#include "Services/ByteArray.h"
#include "Services/CFile.h"
#include "writer/ObjectWriter.h"

namespace {

using writer::AnimationDesc;

// A record whose table has room for tableSize ids, those not described
// left out.
std::vector<uint8_t> record(std::vector<AnimationDesc> animations, int tableSize = 0) {
    int last = -1;
    for (const auto& a : animations)
        last = std::max(last, a.id);
    const bool pad = tableSize - 1 > last;
    if (pad) animations.push_back(AnimationDesc{tableSize - 1, {}});
    writer::ObjectCommonDesc desc;
    desc.animations = animations;
    std::vector<uint8_t> bytes = writer::objectCommonRecord(desc, false);
    if (pad) {
        const size_t entry =
            static_cast<size_t>(bytes[14] | (bytes[15] << 8)) + 4 + 2 * static_cast<size_t>(tableSize - 1);
        bytes[entry] = bytes[entry + 1] = 0;
    }
    return bytes;
}

struct Table {
    explicit Table(const std::vector<AnimationDesc>& animations, int tableSize = 0)
        : Table(record(animations, tableSize)) {}
    explicit Table(std::vector<uint8_t> record) : bytes(std::move(record)) {
        data.bytes = bytes;
        CFile file(&data);
        common.load(file, 2, bytes.size());
    }
    const CAnimHeader& header() const { return *common.ocAnimations; }
    // The id whose animation id a plays, -1 for none.
    int playedBy(int a) const {
        const CAnim* anim = header().ahAnims[static_cast<size_t>(a)];
        for (int id = 0; id < header().ahAnimMax; ++id)
            if (header().ahAnimExists[static_cast<size_t>(id)] != 0 &&
                header().ahAnims[static_cast<size_t>(id)] == anim)
                return anim != nullptr ? id : -1;
        return -1;
    }
    std::vector<uint8_t> bytes;
    ByteArray data;
    CObjectCommon common;
};

AnimationDesc anim(int id, std::vector<int> dirs = {0}, int minSpeed = 20, int maxSpeed = 60) {
    AnimationDesc a;
    a.id = id;
    for (int d : dirs)
        a.directions.push_back({d, minSpeed, maxSpeed, 0, 0, {id}});
    return a;
}

TEST(AnimationBlock, LeftOutIdsShareASubstitute) {
    struct Case {
        std::string name;
        std::vector<AnimationDesc> defined;
        std::vector<std::pair<int, int>> played; // id, the id whose animation it plays
    } cases[] = {
        {"walk only", {anim(1)}, {{0, 1}, {2, 1}, {3, 1}, {1, 1}}},
        {"stop and run", {anim(0), anim(2)}, {{1, 2}, {3, 0}, {2, 2}}},
        {"appear only", {anim(3)}, {{0, 3}, {1, 3}}},
        // Id 7 finds none of walk, run, stop: the lowest defined id.
        {"bounce and climb", {anim(5), anim(9)}, {{12, 5}, {7, 5}, {10, 5}, {15, 5}, {9, 9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t(c.defined, 16);
        ASSERT_EQ(t.header().ahAnimMax, 16);
        for (auto [id, by] : c.played)
            EXPECT_EQ(t.playedBy(id), by) << "id " << id;
    }

    // A table of 2 ids with only stop defined: walk tries run, which lies
    // beyond the table, then stop.
    std::vector<uint8_t> bytes = record({anim(0), AnimationDesc{1, {}}});
    const size_t block = bytes[14] | (bytes[15] << 8);
    bytes[block + 6] = bytes[block + 7] = 0;
    Table stopOfTwo(bytes);
    EXPECT_EQ(stopOfTwo.header().ahAnimMax, 2);
    EXPECT_EQ(stopOfTwo.header().ahAnimExists[1], 0);
    EXPECT_EQ(stopOfTwo.playedBy(1), 0);
}

TEST(AnimationBlock, EmptyTable) {
    // A block with a table of 0 ids.
    std::vector<uint8_t> bytes = writer::objectCommonRecord(writer::ObjectCommonDesc{}, false);
    bytes[14] = static_cast<uint8_t>(bytes.size());
    bytes.insert(bytes.end(), {0, 0, 0, 0});
    ByteArray data{bytes};
    CFile file(&data);
    CObjectCommon common;
    common.load(file, 2, bytes.size());
    ASSERT_TRUE(common.ocAnimations);
    EXPECT_EQ(common.ocAnimations->ahAnimMax, 0);
    EXPECT_TRUE(common.ocAnimations->ahAnims.empty());
}

TEST(AnimationBlock, SingleSpeedAnimationsGetEqualRates) {
    Table t({anim(1), anim(6), anim(3)});
    EXPECT_EQ(t.header().ahAnims[1]->anDirs[0]->adMinSpeed, 20);
    EXPECT_EQ(t.header().ahAnims[6]->anDirs[0]->adMinSpeed, 60);
    EXPECT_EQ(t.header().ahAnims[3]->anDirs[0]->adMinSpeed, 60);
    // Stop borrows walk's animation and keeps its two rates.
    Table walk({anim(1)});
    EXPECT_EQ(walk.header().ahAnims[0]->anDirs[0]->adMinSpeed, 20);
}

TEST(AnimationBlock, LeftOutDirectionsRecordTheirNeighbours) {
    constexpr int USE = CAnim::TRIGO_USE;
    struct Case {
        std::string name;
        std::vector<int> defined;
        int dir, trigo, antiTrigo;
    } cases[] = {
        {"one direction", {8}, 20, 8 | USE, 8},
        {"one direction, just below", {8}, 7, 8 | USE, 8},
        {"a tie", {0, 16}, 8, 16, 0},
        {"nearer clockwise", {0, 16}, 4, 16, 0 | USE},
        {"nearer counter-clockwise", {0, 16}, 28, 0 | USE, 16},
        {"defined", {0, 16}, 16, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t({anim(1, c.defined)});
        const CAnim& a = *t.header().ahAnims[1];
        EXPECT_EQ(a.anTrigo[static_cast<size_t>(c.dir)], c.trigo);
        EXPECT_EQ(a.anAntiTrigo[static_cast<size_t>(c.dir)], c.antiTrigo);
    }
    Table none({anim(1, {})});
    EXPECT_EQ(none.header().ahAnims[1]->anTrigo[5], 0);
    EXPECT_EQ(none.header().ahAnims[1]->anAntiTrigo[5], 0);
}

// Marks every handle, and answers a replacement for handle 2.
struct Marks : IEnum {
    int enumerate(int handle) override {
        seen.push_back(handle);
        return handle == 2 ? 20 : -1;
    }
    std::vector<int> seen;
};

TEST(AnimationBlock, ImagesGoToTheBankOnce) {
    AnimationDesc walk{1, {{0, 0, 0, 0, 0, {1, 2}}, {16, 0, 0, 0, 0, {3}}}};
    Table t({walk, anim(4, {0})});
    Marks marks;
    t.common.enumElements(&marks, nullptr);
    // Substitutes are not visited again.
    EXPECT_EQ(marks.seen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(t.header().ahAnims[1]->anDirs[0]->adFrames, (std::vector<int>{1, 20}));
    t.common.enumElements(nullptr, nullptr);
}

} // namespace

namespace {

// A record whose table has tableSize ids that all point at one animation,
// whose 32 directions all point at one direction of the given frames.
std::vector<uint8_t> aliased(int tableSize, int frames) {
    AnimationDesc a;
    a.id = tableSize - 1;
    a.directions.push_back({0, 10, 10, 0, 0, std::vector<int>(static_cast<size_t>(frames), 0)});
    writer::ObjectCommonDesc desc;
    desc.animations = {a};
    std::vector<uint8_t> bytes = writer::objectCommonRecord(desc, false);
    const size_t block = static_cast<size_t>(bytes[14] | (bytes[15] << 8));
    const size_t last = block + 4 + 2 * static_cast<size_t>(tableSize - 1);
    const size_t animation = block + static_cast<size_t>(bytes[last] | (bytes[last + 1] << 8));
    for (int id = 0; id < tableSize - 1; ++id) {
        bytes[block + 4 + 2 * static_cast<size_t>(id)] = bytes[last];
        bytes[block + 5 + 2 * static_cast<size_t>(id)] = bytes[last + 1];
    }
    for (size_t d = 1; d < 32; ++d) {
        bytes[animation + 2 * d] = bytes[animation];
        bytes[animation + 2 * d + 1] = bytes[animation + 1];
    }
    return bytes;
}

TEST(AnimationBlock, SharedRecordsCannotMultiplyWhatLoads) {
    // A few shared records load: every direction plays the same frames.
    Table shared(aliased(4, 10));
    ASSERT_EQ(shared.header().ahAnimMax, 4);
    for (int id = 0; id < 4; ++id) {
        EXPECT_EQ(shared.header().ahAnimExists[static_cast<size_t>(id)], 1);
        EXPECT_EQ(shared.header().ahAnims[static_cast<size_t>(id)]->anDirs[31]->adNumberOfFrame, 10);
    }

    // 2,000 ids of 32 directions of 1,000 frames from some 6,000 bytes would
    // build 64 million frame entries: the load stops with a DataError.
    std::vector<uint8_t> bytes = aliased(2000, 1000);
    ByteArray data{bytes};
    CFile file(&data);
    CObjectCommon common;
    EXPECT_THROW(common.load(file, 2, bytes.size()), DataError);
}

} // namespace
