// The overlap search through the grid of boxes against the plain walk over
// every object, on a frame whose objects are moved, resized, turned inside
// out, given other pictures, turned and scaled, made, killed and taken in
// and out of collisions at random. The walk serves whenever the grid does not
// hold every object, so one object put in a slot by hand switches between
// the two answers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "../Objects/ObjectFixture.h"
#include "Application/CRunApp.h"
#include "Banks/CImageBank.h"
#include "Objects/CActive.h"
#include "RunLoop/CObjInfo.h"
#include "RunLoop/CRunCollisions.h"

using namespace objtest;

namespace {

// A disc of one colour on a clear square, so that boxes overlap where
// masks do not.
writer::ImageDesc disc(int handle, int side, uint32_t rgb) {
    writer::ImageDesc image = picture(handle, side, side, side / 2, side / 2, rgb);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (std::hypot(x + 0.5 - side / 2.0, y + 0.5 - side / 2.0) > side / 2.0)
                image.pixels[static_cast<size_t>(y * side + x)] = 0;
    return image;
}

// Three definitions over 640 x 480: small discs, squares and one picture
// wider than the grid lets an object be held in cells; a fifth of the
// objects on a second layer, which the overlap search of actives keeps
// apart.
writer::AppDesc swarm(std::mt19937& random) {
    auto d = game();
    d.frames[0].virtualRect = writer::RectDesc{0, 0, 640, 480};
    d.frames[0].layers.resize(2);
    d.images = {disc(0, 24, kRed), picture(1, 16, 16, 8, 8, kGreen), picture(2, 300, 200, 0, 0, kBlue)};
    d.objects = {active(0, showing(0)), active(1, showing(1)), active(2, showing(2))};
    for (int i = 0; i < 150; ++i)
        d.frames[0].levelObjects.push_back(placed(i,
                                                  i < 90    ? 0
                                                  : i < 149 ? 1
                                                            : 2,
                                                  static_cast<int>(random() % 700) - 30,
                                                  static_cast<int>(random() % 540) - 30, i % 5 == 4 ? 1 : 0));
    return d;
}

int oilIndexOf(CRun& run, int oi) {
    for (size_t i = 0; i < run.rhOiList.size(); ++i)
        if (run.rhOiList[i]->oilOi == oi) return static_cast<int>(i);
    return -1;
}

std::vector<int> slotsOf(const std::unique_ptr<std::vector<CObject*>>& hits) {
    std::vector<int> slots;
    if (hits)
        for (const CObject* o : *hits)
            slots.push_back(o->hoNumber);
    return slots;
}

// The search for one object, by the grid and then by the walk.
std::pair<std::vector<int>, std::vector<int>> bothWays(CRun& run, CObject& o,
                                                       const std::vector<std::pair<int, int>>* pairs) {
    auto search = [&] {
        return slotsOf(run.objectAllCol_IXY(&o, o.roc->rcImage, o.roc->rcAngle, o.roc->rcScaleX,
                                            o.roc->rcScaleY, o.hoX, o.hoY, pairs));
    };
    EXPECT_EQ(run.collisions->grid().size(), run.rhNObjects);
    const std::vector<int> byGrid = search();

    size_t free = 0;
    while (run.rhObjectList[free] != nullptr)
        ++free;
    CActive stranger;
    stranger.hoFlags |= CObject::HOF_NOCOLLISION;
    run.rhObjectList[free] = &stranger;
    ++run.rhNObjects;
    const std::vector<int> byWalk = search();
    run.rhObjectList[free] = nullptr;
    --run.rhNObjects;
    return {byGrid, byWalk};
}

TEST(CollisionGrid, AnswersAsTheWalkOverEveryObject) {
    std::mt19937 random(7);
    Played p(swarm(random));
    CRun& run = p.run();
    // No line asks for collisions: most objects are made collidable by hand;
    // the grid leaves the others out of its cells.
    for (CObject* o : run.rhObjectList)
        if (o != nullptr) o->ros->setColFlag(random() % 4 != 0);
    auto pick = [&]() -> CObject* {
        for (int tries = 0; tries < 1000; ++tries)
            if (CObject* o = run.rhObjectList[random() % run.rhObjectList.size()]) return o;
        return nullptr;
    };
    const int discs = oilIndexOf(run, 0), squares = oilIndexOf(run, 1), big = oilIndexOf(run, 2);
    // Partner lists as the event program makes them, and damaged ones.
    const std::vector<std::vector<std::pair<int, int>>> partnerLists = {
        {{0, discs}},
        {{1, squares}, {0, discs}},
        {{2, big}, {1, squares}, {0, discs}},
        {{0, discs}, {0, discs}},
        {{9, 42}, {1, squares}, {9, -1}},
        {},
    };

    int compared = 0, hit = 0;
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        CObject* o = pick();
        ASSERT_NE(o, nullptr);
        switch (random() % 9) {
        case 0:
        case 1:
        case 2:
            // A move, at times far outside the level.
            o->hoX = random() % 30 == 0 ? static_cast<int>(random()) : static_cast<int>(random() % 700) - 30;
            o->hoY = static_cast<int>(random() % 540) - 30;
            break;
        case 3:
            // A box resized, emptied or turned inside out.
            o->hoImgWidth = static_cast<int>(random() % 60) - 20;
            o->hoImgXSpot = static_cast<int>(random() % 40) - 20;
            break;
        case 4:
            // Objects far outside die in the loops too; enough stay.
            if (run.rhNObjects > 100) run.f_KillObject(o->hoNumber, false);
            break;
        case 5:
            if (const int slot =
                    run.f_CreateObject(-1, static_cast<int>(random() % 2), static_cast<int>(random() % 640),
                                       static_cast<int>(random() % 480), 0, 0, 0, -1);
                slot >= 0)
                run.rhObjectList[static_cast<size_t>(slot)]->ros->setColFlag(true);
            break;
        case 6:
            if (random() % 2 == 0)
                o->hoFlags ^= CObject::HOF_NOCOLLISION;
            else
                o->ros->setColFlag(random() % 3 != 0);
            break;
        case 7:
            // Another picture in the same box, at times turned or scaled:
            // the grid keeps only unturned, unscaled masks.
            o->roc->rcImage = static_cast<int>(random() % 2);
            o->roc->rcAngle = random() % 3 == 0 ? 90 : 0;
            o->roc->rcScaleX = random() % 4 == 0 ? 2 : 1;
            break;
        default:
            // A loop of the frame in between.
            p.g.tick();
            break;
        }
        for (int probe = 0; probe < 4; ++probe) {
            CObject* tested = pick();
            ASSERT_NE(tested, nullptr);
            const auto [byGrid, byWalk] = bothWays(run, *tested, nullptr);
            EXPECT_EQ(byGrid, byWalk);
            for (const auto& list : partnerLists) {
                const auto [inGrid, inWalk] = bothWays(run, *tested, &list);
                EXPECT_EQ(inGrid, inWalk);
            }
            ++compared;
            hit += byWalk.empty() ? 0 : 1;
        }
    }
    // The comparison means something only if searches find objects.
    EXPECT_GT(hit, compared / 10);
    EXPECT_LT(hit, compared);
}

// A new frame starts with an empty grid sized for its level; the objects of
// the last are gone from it.
TEST(CollisionGrid, HoldsTheObjectsOfTheFrameThatPlays) {
    std::mt19937 random(3);
    Played p(swarm(random));
    CRun& run = p.run();
    EXPECT_EQ(run.collisions->grid().size(), run.rhNObjects);
    run.rhQuit = CRun::LOOPEXIT_RESTART;
    p.g.tick();
    EXPECT_EQ(run.collisions->grid().size(), run.rhNObjects);
    ASSERT_GT(run.rhNObjects, 0);
    for (int slot = 0; slot < 150; ++slot) {
        const auto [byGrid, byWalk] = bothWays(run, *run.rhObjectList[static_cast<size_t>(slot)], nullptr);
        EXPECT_EQ(byGrid, byWalk) << "slot " << slot;
    }
}

// A picture dropped from the bank takes its mask along: the grid looks the
// masks up again instead of testing the one it kept.
TEST(CollisionGrid, ForgetsTheMasksOfDroppedPictures) {
    std::mt19937 random(5);
    Played p(swarm(random));
    CRun& run = p.run();
    for (CObject* o : run.rhObjectList)
        if (o != nullptr) o->ros->setColFlag(true);
    auto searchAll = [&] {
        int hits = 0;
        for (CObject* o : run.rhObjectList)
            if (o != nullptr) {
                const auto [byGrid, byWalk] = bothWays(run, *o, nullptr);
                EXPECT_EQ(byGrid, byWalk) << "slot " << o->hoNumber;
                hits += static_cast<int>(byWalk.size());
            }
        return hits;
    };
    ASSERT_GT(searchAll(), 0);
    CImageBank& bank = *run.rhApp->imageBank;
    while (bank.getImageFromHandle(0) != nullptr)
        bank.delImage(0);
    searchAll();
}

} // namespace
