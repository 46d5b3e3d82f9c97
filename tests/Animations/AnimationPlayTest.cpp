// How an object plays its animations: the frame counter and the rate by
// speed, repeats and the finished event, the animation and direction
// chosen (substitutes, ties, automatic rotation, forcing), the appear and
// disappear animations, and tables the component must survive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Objects/ObjectFixture.h"
#include "Animations/CAnim.h"
#include "Animations/CAnimHeader.h"
#include "Events/CEventProgram.h"
#include "Movements/CMoveDef.h"
#include "Events/EventCodes.h"
#include "OI/CObjectCommon.h"

using namespace objtest;

namespace {

using writer::AnimationDesc;
using writer::AnimDirectionDesc;

constexpr int kFinished = codes::code(codes::EVENT_ANIMATIONFINISHED, 2);

// Pictures 0 to 15, each 10 x 10 of its own colour; picture 15 is 20 x 6
// with its hot spot at (4, 2).
std::vector<writer::ImageDesc> pictures() {
    std::vector<writer::ImageDesc> images;
    for (int i = 0; i < 15; ++i)
        images.push_back(picture(i, 10, 10, 0, 0, 0x100000u * static_cast<uint32_t>(i + 1)));
    images.push_back(picture(15, 20, 6, 4, 2, kGreen));
    return images;
}

AnimDirectionDesc direction(int dir, int minSpeed, int maxSpeed, std::vector<int> frames, int repeat = 0,
                            int repeatFrame = 0) {
    return {dir, minSpeed, maxSpeed, repeat, repeatFrame, std::move(frames)};
}

// One object of the given record placed at (100, 100), past its first loop.
struct Animated {
    explicit Animated(const writer::ObjectCommonDesc& common) : p(gameOf(common)) {}
    explicit Animated(std::vector<AnimationDesc> animations) : Animated(record(std::move(animations))) {}

    static writer::ObjectCommonDesc record(std::vector<AnimationDesc> animations) {
        writer::ObjectCommonDesc c;
        c.animations = std::move(animations);
        return c;
    }
    static writer::AppDesc gameOf(const writer::ObjectCommonDesc& common) {
        auto d = game();
        d.images = pictures();
        d.objects = {active(0, common)};
        d.frames[0].levelObjects = {placed(0, 0, 100, 100)};
        return d;
    }

    CObject& o() const { return *p.object(0); }
    CRAni& ra() const { return *o().roa; }
    CRCom& rc() const { return *o().roc; }
    CEventProgram& events() const { return *p.run().rhEvtProg; }
    // Starts animation id again from frame 0 with a counter of 0; this is
    // the first step.
    void restart(int id = CAnim::ANIMID_WALK) {
        events().rhCurCode = 0;
        ra().init_Animation(id);
    }

    mutable Played p;
};

TEST(AnimationPlay, CounterAdvancesAFrameForEveryHundredAboveAHundred) {
    struct Case {
        std::string name;
        int rate;
        std::vector<int> frames; // after each step, the first included
    } cases[] = {
        {"rate 100", 100, {0, 1, 2, 3, 4}},
        {"rate 50", 50, {0, 0, 1, 1, 2, 2, 3}},
        {"rate 250", 250, {2, 4, 7, 9, 12}},
        {"rate 101", 101, {1, 2, 3, 4}},
        {"rate 0", 0, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A long looping stop animation; stop is single-speed.
        std::vector<int> frames;
        for (int i = 0; i < 15; ++i)
            frames.push_back(i);
        Animated a({{CAnim::ANIMID_STOP, {direction(0, 0, c.rate, frames)}}});
        a.restart();
        std::vector<int> seen{a.ra().raAnimFrame};
        for (size_t i = 1; i < c.frames.size(); ++i) {
            a.ra().animate();
            seen.push_back(a.ra().raAnimFrame);
        }
        EXPECT_EQ(seen, c.frames);
        EXPECT_EQ(a.rc().rcImage, c.frames.back());
    }

    // Rate 250: 2 frames and a counter of 50, 2 frames and 100, 3 and 50.
    Animated a({{CAnim::ANIMID_STOP, {direction(0, 250, 250, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9})}}});
    a.restart();
    EXPECT_EQ(a.ra().raAnimCounter, 50);
    a.ra().animate();
    EXPECT_EQ(a.ra().raAnimCounter, 100);
    a.ra().animate();
    EXPECT_EQ(a.ra().raAnimCounter, 50);
}

TEST(AnimationPlay, TheScreenShowsTheFrameOfTheCounterRule) {
    // Rate 50, frames of pictures 1 to 6. Creation and the first loop make
    // two steps (counter 100, frame 0); then one frame every second loop.
    Animated a({{CAnim::ANIMID_STOP, {direction(0, 50, 50, {1, 2, 3, 4, 5, 6})}}});
    auto colour = [](int picture) { return 0x100000u * static_cast<uint32_t>(picture + 1); };
    EXPECT_EQ(a.p.pixel(105, 105), colour(1));
    const int shown[] = {2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 1};
    for (int picture : shown) {
        a.p.g.tick();
        EXPECT_EQ(a.p.pixel(105, 105), colour(picture));
    }
}

TEST(AnimationPlay, RepeatsReturnToTheRepeatFrameThenTheAnimationEnds) {
    // User animation 12 of three frames, two plays, back to frame 1.
    Animated a({{CAnim::ANIMID_STOP, {direction(0, 0, 0, {9})}},
                {CAnim::ANIMID_USER1, {direction(0, 101, 101, {3, 4, 5}, 2, 1)}}});
    a.restart(CAnim::ANIMID_USER1);
    std::vector<int> frames{a.ra().raAnimFrame}, images{a.rc().rcImage};
    for (int i = 0; i < 3; ++i) {
        a.ra().animate();
        frames.push_back(a.ra().raAnimFrame);
        images.push_back(a.rc().rcImage);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(images, (std::vector<int>{4, 5, 4, 5}));
    EXPECT_EQ(a.events().rhCurCode, 0);
    const int counter = a.ra().raAnimCounter;

    a.events().rhCurParam0 = -1;
    a.ra().animate();
    EXPECT_EQ(a.ra().raAnimFrame, 3);
    EXPECT_EQ(a.ra().raAnimNumberOfFrame, 0);
    EXPECT_EQ(a.events().rhCurCode, kFinished);
    EXPECT_EQ(a.events().rhCurParam0, CAnim::ANIMID_USER1);
    EXPECT_EQ(a.rc().rcImage, 5);
    EXPECT_EQ(a.ra().raAnimCounter, counter);

    // Ended, it stays on its last picture and raises nothing more.
    a.events().rhCurCode = 0;
    for (int i = 0; i < 5; ++i)
        a.ra().animate();
    EXPECT_EQ(a.events().rhCurCode, 0);
    EXPECT_EQ(a.rc().rcImage, 5);

    // No repeat count: it loops for ever.
    Animated forever({{CAnim::ANIMID_STOP, {direction(0, 101, 101, {3, 4, 5}, 0, 1)}}});
    forever.restart();
    for (int i = 0; i < 200; ++i)
        forever.ra().animate();
    EXPECT_EQ(forever.events().rhCurCode, 0);
    EXPECT_GT(forever.ra().raAnimNumberOfFrame, 0);
    EXPECT_GE(forever.ra().raAnimFrame, 1);
}

TEST(AnimationPlay, TheFinishedEventWaitsUntilTheStartObjectsExist) {
    // Appear ends within the object's first step at frame start: no event,
    // and the object goes on with its stop animation.
    Animated a({{CAnim::ANIMID_STOP, {direction(0, 0, 0, {9})}},
                {CAnim::ANIMID_APPEAR, {direction(0, 250, 250, {1, 2})}}});
    EXPECT_NE(a.events().rhCurCode, kFinished);
    EXPECT_EQ(a.ra().raRoutineAnimation, 0);
    EXPECT_EQ(a.ra().raAnimForced, 0);
    EXPECT_EQ(a.rc().rcImage, 9);
}

TEST(AnimationPlay, WalkBecomesStopOrRunBySpeed) {
    struct Case {
        std::string name;
        int speed;
        int forcedSpeed; // -1 none
        int shown, image;
    } cases[] = {
        {"speed 0", 0, -1, CAnim::ANIMID_STOP, 1},
        {"speed 74", 74, -1, CAnim::ANIMID_WALK, 2},
        {"speed 75", 75, -1, CAnim::ANIMID_RUN, 3},
        {"forced speed 80", 10, 80, CAnim::ANIMID_RUN, 3},
        {"forced speed 0", 90, 0, CAnim::ANIMID_STOP, 1},
        {"forced speed above 100", 0, 300, CAnim::ANIMID_RUN, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Animated a({{CAnim::ANIMID_STOP, {direction(0, 10, 10, {1})}},
                    {CAnim::ANIMID_WALK, {direction(0, 10, 10, {2})}},
                    {CAnim::ANIMID_RUN, {direction(0, 10, 10, {3})}}});
        a.rc().rcSpeed = c.speed;
        a.rc().rcAnim = CAnim::ANIMID_WALK;
        if (c.forcedSpeed >= 0) a.ra().animSpeed_Force(c.forcedSpeed);
        a.ra().animate();
        EXPECT_EQ(a.ra().raAnimOn, c.shown);
        EXPECT_EQ(a.rc().rcImage, c.image);
    }
}

TEST(AnimationPlay, RateFollowsTheObjectsSpeed) {
    struct Case {
        std::string name;
        int minSpeed, maxSpeed; // the object's range
        int speed;
        int forcedSpeed; // -1 none
        int delta;
    } cases[] = {
        {"half way", 0, 100, 50, -1, 40},
        {"top speed", 0, 100, 100, -1, 60},
        {"beyond the top", 0, 50, 100, -1, 60},
        {"no range", 0, 0, 30, -1, 40},
        {"no range, forced speed", 0, 0, 30, 25, 30},
        // The object's minimum is not taken off the speed.
        {"range from 20", 20, 120, 50, -1, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Walk only: every id shares it, so run and stop keep its rates.
        Animated a({{CAnim::ANIMID_WALK, {direction(0, 20, 60, {1, 2, 3})}}});
        a.rc().rcMinSpeed = c.minSpeed;
        a.rc().rcMaxSpeed = c.maxSpeed;
        a.rc().rcSpeed = c.speed;
        a.rc().rcAnim = CAnim::ANIMID_WALK;
        if (c.forcedSpeed >= 0) a.ra().animSpeed_Force(c.forcedSpeed);
        a.ra().animate();
        EXPECT_EQ(a.ra().raAnimDelta, c.delta);
    }

    // One rate, with a forced speed: the forced speed is the rate.
    Animated one({{CAnim::ANIMID_WALK, {direction(0, 20, 20, {1, 2, 3})}}});
    one.rc().rcSpeed = 50;
    one.ra().animSpeed_Force(35);
    one.ra().animate();
    EXPECT_EQ(one.ra().raAnimDelta, 35);
}

TEST(AnimationPlay, LeftOutDirectionsShowANeighbour) {
    // Directions 0 and 16 with pictures 0 and 1; 8 is as far from both.
    auto table = [] {
        return std::vector<AnimationDesc>{
            {CAnim::ANIMID_STOP, {direction(0, 0, 0, {0}), direction(16, 0, 0, {1})}}};
    };
    struct Case {
        std::string name;
        int shownFirst; // -1 nothing shown directly
        int request, image;
    } cases[] = {
        {"after 0", 0, 8, 0},
        {"after 16", 16, 8, 1},
        {"nothing shown directly", -1, 8, 1},
        {"nearer 0", 16, 4, 0},
        {"nearer 16", 0, 20, 1},
        {"negative request", 0, -4, 0}, // 28
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Animated a(table());
        a.rc().rcDir = c.shownFirst >= 0 ? c.shownFirst : c.request;
        a.restart();
        a.rc().rcDir = c.request;
        a.ra().animate();
        EXPECT_EQ(a.rc().rcImage, c.image);
    }
}

TEST(AnimationPlay, AutomaticRotationTurnsDirectionZero) {
    writer::ObjectCommonDesc c = Animated::record({{CAnim::ANIMID_STOP, {direction(0, 0, 0, {15})}}});
    c.flags2 = CObjectCommon::OCFLAGS2_VISIBLEATSTART | CObjectCommon::OCFLAGS2_AUTOMATICROTATION;
    Animated a(c);
    a.rc().rcDir = 4;
    a.ra().animate();
    EXPECT_EQ(a.rc().rcImage, 15);
    EXPECT_DOUBLE_EQ(a.rc().rcAngle, 45);
    a.rc().rcDir = 8;
    a.ra().animate();
    EXPECT_DOUBLE_EQ(a.rc().rcAngle, 90);
    // The box turned with it: 20 x 6 about (4, 2) stands 6 wide, 20 high.
    EXPECT_EQ(a.o().hoImgWidth, 6);
    EXPECT_EQ(a.o().hoImgHeight, 20);

    // Without the flag the angle stays.
    Animated plain({{CAnim::ANIMID_STOP, {direction(0, 0, 0, {15})}}});
    plain.rc().rcDir = 8;
    plain.ra().animate();
    EXPECT_DOUBLE_EQ(plain.rc().rcAngle, 0);
    EXPECT_EQ(plain.o().hoImgWidth, 20);
}

TEST(AnimationPlay, OneFrameWithoutRateIsNotPlaying) {
    Animated a({{CAnim::ANIMID_STOP, {direction(0, 0, 0, {15})}}});
    a.restart();
    EXPECT_EQ(a.ra().raAnimNumberOfFrame, 0);
    for (int i = 0; i < 10; ++i)
        a.ra().animate();
    EXPECT_EQ(a.events().rhCurCode, 0);
    EXPECT_EQ(a.rc().rcImage, 15);
    EXPECT_EQ(a.o().hoImgWidth, 20);
    EXPECT_EQ(a.o().hoImgXSpot, 4);
}

TEST(AnimationPlay, ForcedAnimationDirectionAndFrame) {
    Animated a({{CAnim::ANIMID_STOP, {direction(0, 10, 10, {1, 2}), direction(8, 10, 10, {3, 4})}},
                {CAnim::ANIMID_SHOOT, {direction(0, 101, 101, {5, 6, 7})}}});
    CRAni& ra = a.ra();

    a.restart();
    EXPECT_EQ(a.rc().rcImage, 1);
    // A forced direction, stored + 1 in its low five bits.
    ra.animDir_Force(40);
    EXPECT_EQ(ra.raAnimDirForced, 9);
    EXPECT_EQ(a.rc().rcImage, 3);
    ra.animDir_Restore();
    EXPECT_EQ(a.rc().rcImage, 1);

    // A forced frame is limited to the frames there are and shown without
    // counting.
    ra.animFrame_Force(7);
    EXPECT_EQ(ra.raAnimFrameForced, 2);
    EXPECT_EQ(a.rc().rcImage, 2);
    for (int i = 0; i < 4; ++i) {
        ra.animate();
        EXPECT_EQ(a.rc().rcImage, 2);
    }
    ra.animFrame_Force(-3);
    EXPECT_EQ(ra.raAnimFrameForced, 1);
    EXPECT_EQ(a.rc().rcImage, 1);
    ra.animFrame_Restore();
    EXPECT_EQ(ra.raAnimFrameForced, 0);

    // Shoot for one play: then back to stop, from its frame 0.
    ra.animation_Force(CAnim::ANIMID_SHOOT);
    ra.animation_OneLoop();
    EXPECT_EQ(ra.raAnimOn, CAnim::ANIMID_SHOOT);
    EXPECT_EQ(a.rc().rcImage, 5);
    ra.animate();
    ra.animate();
    EXPECT_EQ(a.rc().rcImage, 7);
    ra.animate();
    EXPECT_EQ(a.events().rhCurCode, kFinished);
    EXPECT_EQ(ra.raAnimForced, 0);
    EXPECT_EQ(a.rc().rcImage, 7);
    ra.animate();
    EXPECT_EQ(ra.raAnimOn, CAnim::ANIMID_STOP);
    EXPECT_EQ(ra.raAnimFrame, 0);
    EXPECT_EQ(a.rc().rcImage, 1);

    // Forcing -1 clears the forcing.
    ra.animation_Force(CAnim::ANIMID_SHOOT);
    ra.animation_Force(-1);
    EXPECT_EQ(ra.raAnimForced, 0);
    ra.animate();
    EXPECT_EQ(ra.raAnimOn, CAnim::ANIMID_STOP);
}

TEST(AnimationPlay, AnEndedAnimationStaysEndedUnderAnIdSharingIt) {
    // Walk only, two plays of two frames: stop and run share it.
    Animated a({{CAnim::ANIMID_WALK, {direction(0, 250, 250, {1, 2}, 1)}}});
    a.rc().rcSpeed = 10;
    a.restart();
    ASSERT_EQ(a.ra().raAnimOn, CAnim::ANIMID_WALK);
    ASSERT_EQ(a.ra().raAnimNumberOfFrame, 0);
    for (int speed : {0, 80}) { // stop, run
        a.rc().rcSpeed = speed;
        a.ra().animate();
        EXPECT_NE(a.ra().raAnimOn, CAnim::ANIMID_WALK);
        EXPECT_EQ(a.ra().raAnimNumberOfFrame, 0);
    }
}

TEST(AnimationPlay, AnimationsBeyondTheTableShowItsLastEntry) {
    Animated a({{CAnim::ANIMID_STOP, {direction(0, 0, 0, {1})}}, {13, {direction(0, 0, 0, {2})}}});
    a.ra().extAnimations(40);
    EXPECT_EQ(a.ra().raAnimOn, 40);
    EXPECT_EQ(a.rc().rcImage, 2);
    EXPECT_TRUE(a.ra().anim_Exist(13));
    EXPECT_FALSE(a.ra().anim_Exist(40));
    EXPECT_FALSE(a.ra().anim_Exist(-1));
    // So does forcing the greatest id.
    a.ra().extAnimations(CAnim::ANIMID_STOP);
    EXPECT_EQ(a.rc().rcImage, 1);
    a.ra().animation_Force(2147483647);
    EXPECT_EQ(a.ra().raAnimOn, 2147483647);
    EXPECT_EQ(a.rc().rcImage, 2);
}

TEST(AnimationPlay, AppearAndDisappearAnimationsPlayOnce) {
    // Appear, then stop.
    Animated a({{CAnim::ANIMID_STOP, {direction(0, 0, 0, {9})}},
                {CAnim::ANIMID_APPEAR, {direction(0, 101, 101, {1, 2, 3, 4, 5, 6})}}});
    EXPECT_EQ(a.ra().raRoutineAnimation, 1);
    EXPECT_EQ(a.ra().raAnimOn, CAnim::ANIMID_APPEAR);
    a.p.g.tick(6);
    EXPECT_EQ(a.ra().raRoutineAnimation, 0);
    EXPECT_EQ(a.rc().rcImage, 9);

    // Appear with nothing to play after it: the object goes.
    // Walk borrows appear, so creation plays it from a step further.
    Animated alone({{CAnim::ANIMID_APPEAR, {direction(0, 101, 101, {1, 2, 3, 4, 5, 6})}}});
    ASSERT_NE(alone.p.object(0), nullptr);
    EXPECT_EQ(alone.ra().raRoutineAnimation, 1);
    alone.p.g.tick(2);
    ASSERT_NE(alone.p.object(0), nullptr);
    EXPECT_EQ(alone.rc().rcImage, 6);
    alone.p.g.tick();
    EXPECT_EQ(alone.p.object(0), nullptr);

    // Appear, then disappear: the disappear set-up replaces the movement
    // from inside its own step, and the object plays disappear and goes.
    Animated both({{CAnim::ANIMID_APPEAR, {direction(0, 101, 101, {1, 2, 3, 4, 5, 6})}},
                   {CAnim::ANIMID_DISAPPEAR, {direction(0, 101, 101, {7, 8, 9})}}});
    EXPECT_EQ(both.ra().raRoutineAnimation, 1);
    both.p.g.tick(3);
    ASSERT_NE(both.p.object(0), nullptr);
    EXPECT_EQ(both.ra().raAnimForced, CAnim::ANIMID_DISAPPEAR + 1);
    EXPECT_EQ(both.rc().rcMovementType, CMoveDef::MVTYPE_DISAPPEAR);
    both.p.g.tick(2);
    ASSERT_NE(both.p.object(0), nullptr);
    EXPECT_EQ(both.rc().rcImage, 9);
    both.p.g.tick(2);
    EXPECT_EQ(both.p.object(0), nullptr);

    // Disappear only: played once from creation, then the object goes.
    // Creation takes two steps (walk borrows disappear) and the first loop
    // one more.
    Animated gone({{CAnim::ANIMID_DISAPPEAR, {direction(0, 101, 101, {1, 2, 3, 4, 5, 6})}}});
    EXPECT_EQ(gone.ra().raRoutineAnimation, 2);
    EXPECT_EQ(gone.rc().rcImage, 4);
    gone.p.g.tick(2);
    ASSERT_NE(gone.p.object(0), nullptr);
    EXPECT_EQ(gone.rc().rcImage, 6);
    gone.p.g.tick();
    EXPECT_EQ(gone.p.object(0), nullptr);
}

TEST(AnimationPlay, DestroyingAnObjectPlaysItsDisappearAnimation) {
    Animated a({{CAnim::ANIMID_STOP, {direction(0, 0, 0, {9})}},
                {CAnim::ANIMID_DISAPPEAR, {direction(0, 101, 101, {1, 2, 3})}}});
    a.p.run().init_Disappear(&a.o());
    EXPECT_EQ(a.rc().rcImage, 1);
    a.p.g.tick(2);
    ASSERT_NE(a.p.object(0), nullptr);
    EXPECT_EQ(a.rc().rcImage, 3);
    a.p.g.tick(2);
    EXPECT_EQ(a.p.object(0), nullptr);
}

// The animation-table entry of id in a record, made to say "not defined".
void leaveOut(std::vector<uint8_t>& bytes, int id) {
    const size_t block = bytes[14] | (bytes[15] << 8);
    bytes[block + 4 + 2 * static_cast<size_t>(id)] = 0;
    bytes[block + 5 + 2 * static_cast<size_t>(id)] = 0;
}

TEST(AnimationPlay, TablesThatCannotPlayNeverReachOutside) {
    struct Case {
        std::string name;
        std::vector<AnimationDesc> animations;
        std::vector<int> leftOut; // entries zeroed after writing
        bool emptyTable = false;
        bool noBlock = false;
    } cases[] = {
        {"no animation block", {}, {}, false, true},
        {"table of 0 ids", {}, {}, true},
        {"no id defined", {{0, {direction(0, 0, 0, {1})}}, {2, {direction(0, 0, 0, {1})}}}, {0, 1, 2}},
        {"an animation without directions", {{CAnim::ANIMID_STOP, {}}}, {}},
        {"a direction without frames", {{CAnim::ANIMID_STOP, {direction(0, 100, 100, {})}}}, {}},
        {"repeat frame beyond the frames",
         {{CAnim::ANIMID_STOP, {direction(0, 250, 250, {1, 2, 3}, 0, 7)}}},
         {}},
        {"repeat frame beyond the frames, limited",
         {{CAnim::ANIMID_STOP, {direction(0, 250, 250, {1, 2, 3}, 4, 3)}}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writer::ObjectCommonDesc common = Animated::record(c.animations);
        auto d = Animated::gameOf(common);
        std::vector<uint8_t>& bytes = *d.objects[0].properties;
        for (int id : c.leftOut)
            leaveOut(bytes, id);
        if (c.emptyTable) {
            bytes[14] = static_cast<uint8_t>(bytes.size());
            bytes[15] = static_cast<uint8_t>(bytes.size() >> 8);
            bytes.insert(bytes.end(), {0, 0, 0, 0});
        }
        Played p(d);
        CObject* o = p.object(0);
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->roa);
        EXPECT_EQ(o->hoCommon->ocAnimations == nullptr, c.noBlock);
        for (int id : {CAnim::ANIMID_WALK, 12, 3000, -1, -40}) {
            o->roa->animation_Force(id);
            o->roa->animDir_Force(id);
            o->roa->animFrame_Force(id);
            o->roa->animFrame_Restore();
            for (int i = 0; i < 5; ++i)
                o->roa->animate();
            o->roa->anim_Restart();
            o->roa->check_Animate();
            o->roc->rcAnim = id;
            o->roc->rcDir = id;
            o->roa->animate();
        }
        p.g.tick(3);
        const int image = o->roc->rcImage;
        EXPECT_TRUE(image == -1 || (image >= 0 && image <= 3)) << image;
    }
}

TEST(AnimationPlay, TimedMovementsScaleTheCounterWithoutOverflow) {
    Animated a({{CAnim::ANIMID_STOP, {direction(0, 200, 200, {1, 2, 3}, 0, 1)}}});
    CRun& run = a.p.run();
    run.rhFrame->leFlags |= CRunFrame::LEF_TIMEDMVTS;
    run.rh4EventCount = 5;
    run.rh4MvtTimerCoef = 1;
    a.restart();
    ASSERT_EQ(a.ra().raAnimFrame, 1);
    // Twice the loop's nominal time: 400 this step, four frames: 2, back to
    // 1, 2, 1.
    run.rh4MvtTimerCoef = 2;
    a.ra().animate();
    EXPECT_EQ(a.ra().raAnimFrame, 1);
    EXPECT_EQ(a.ra().raAnimCounter, 100);

    // A step past 32 bits saturates, as the movements' timed changes do:
    // 100 + 2147483647 leaves 47 over whole frames.
    run.rh4MvtTimerCoef = 4294967346.0 / 200;
    a.ra().animate();
    EXPECT_EQ(a.ra().raAnimCounter, 47);

    // A stall of any length moves the counter by whole cycles at once.
    for (double coef : {1e7, 1e12, -1e12, 3.5e9}) {
        run.rh4MvtTimerCoef = coef;
        for (int i = 0; i < 3; ++i)
            a.ra().animate();
        EXPECT_GE(a.ra().raAnimFrame, 0);
        EXPECT_LE(a.ra().raAnimFrame, 2);
        EXPECT_LE(a.ra().raAnimCounter, 100);
    }

    // Limited repeats end within the one step however far it reaches.
    Animated limited({{CAnim::ANIMID_STOP, {direction(0, 200, 200, {1, 2, 3}, 3000, 1)}}});
    CRun& r = limited.p.run();
    r.rhFrame->leFlags |= CRunFrame::LEF_TIMEDMVTS;
    r.rh4EventCount = 5;
    r.rh4MvtTimerCoef = 1e6;
    limited.ra().animate();
    EXPECT_EQ(limited.ra().raAnimNumberOfFrame, 0);
    EXPECT_EQ(limited.ra().raAnimFrame, 3);
    EXPECT_EQ(limited.events().rhCurCode, kFinished);
}

} // namespace
