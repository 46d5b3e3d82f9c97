// Collision and limit precomputation: the tests, partners, wrap sides and
// blocking lists that a frame's lines ask for on each definition, copied
// into its objects with their never-sleep flag.
#include <gtest/gtest.h>

#include <vector>

#include "Application/CRunFrame.h"
#include "Events/RunFixture.h"
#include "Movements/CRMvt.h"
#include "OI/CObjectCommon.h"

namespace {

using namespace runtest;

constexpr int SPRITES = CObjectCommon::OEFLAG_SPRITES;
constexpr int MOVEMENTS = CObjectCommon::OEFLAG_MOVEMENTS;
constexpr int NEVERSLEEP = CObjectCommon::OEFLAG_NEVERSLEEP;
constexpr int MANUALSLEEP = CObjectCommon::OEFLAG_MANUALSLEEP;

// oil is the index that World::definition returned, not the oi number given to it. It is used
// unchecked, so it must name an existing definition.
const CObjInfo& info(World& w, int oil) {
    return *w.run.rhOiList[static_cast<size_t>(oil)];
}

// No list reads as no partners; hasColList tells the two apart.
std::vector<std::pair<int, int>> partners(World& w, int oil) {
    const auto& list = info(w, oil).oilColList;
    return list ? *list : std::vector<std::pair<int, int>>{};
}

bool hasColList(World& w, int oil) {
    return info(w, oil).oilColList != nullptr;
}

TEST(Limits, DefinitionsNoLineTestsGetNothingAndTheirObjectsSleep) {
    World w;
    const int a = w.definition(10, OBJ_SPR, {}, SPRITES);
    const int m = w.definition(11, OBJ_SPR, {}, SPRITES);
    // Both objects start with the never-sleep flag so that its removal can be seen. With no limit
    // flags on the definition, assemble clears it, unless the object also has MANUALSLEEP, which
    // keeps it.
    CObject* plain = w.object(a, SPRITES | NEVERSLEEP);
    CObject* manual = w.object(m, SPRITES | NEVERSLEEP | MANUALSLEEP);
    w.assemble();
    EXPECT_EQ(info(w, a).oilLimitFlags, 0);
    EXPECT_EQ(info(w, a).oilLimitList, -1);
    EXPECT_FALSE(hasColList(w, a));
    EXPECT_EQ(plain->hoLimitFlags, 0);
    EXPECT_EQ(plain->hoOEFlags & NEVERSLEEP, 0);
    EXPECT_NE(manual->hoOEFlags & NEVERSLEEP, 0);
}

TEST(Limits, CollisionsMakePartnersBothWays) {
    World w;
    const int a = w.definition(10, OBJ_SPR, {}, SPRITES);
    // The first definition of the text kind decides that the kind is no
    // real sprite.
    const int b = w.definition(11, OBJ_TEXT, {}, SPRITES | CObjectCommon::OEFLAG_QUICKDISPLAY);
    CObject* objectA = w.object(a, SPRITES);
    // The same line is added twice, yet each partner list ends up with one entry: a pair is
    // recorded once even when two lines ask for it.
    w.line(conditions(with(make<TestCnd>(code(-14, OBJ_SPR), 10), objectParam(11, OBJ_TEXT))), actions());
    w.line(conditions(with(make<TestCnd>(code(-14, OBJ_SPR), 10), objectParam(11, OBJ_TEXT))), actions());
    w.assemble();
    const int collide = CObjInfo::OILIMITFLAGS_QUICKCOL | CObjInfo::OILIMITFLAGS_ONCOLLIDE;
    // The extra flag on a comes from its partner, whose kind counts as no real sprite. The partner
    // of b is an ordinary sprite, so b has the two collision flags alone.
    EXPECT_EQ(info(w, a).oilLimitFlags, collide | CObjInfo::OILIMITFLAGS_QUICKEXT);
    EXPECT_EQ(info(w, b).oilLimitFlags, collide);
    EXPECT_EQ(partners(w, a), (std::vector<std::pair<int, int>>{{11, b}}));
    EXPECT_EQ(partners(w, b), (std::vector<std::pair<int, int>>{{10, a}}));
    EXPECT_EQ(objectA->hoLimitFlags, info(w, a).oilLimitFlags);
    EXPECT_NE(objectA->hoOEFlags & NEVERSLEEP, 0);
}

TEST(Limits, CollisionsOnAQualifierListEveryMember) {
    World w;
    w.qualifier(2, OBJ_SPR);
    const int a = w.definition(10, OBJ_SPR, {2});
    const int b = w.definition(11, OBJ_SPR, {2});
    const int c = w.definition(12, OBJ_SPR);
    // 0x8002 is qualifier 2 with the top bit set. It is expanded to definitions 10 and 11, so c
    // lists both while each of them lists c; sharing a qualifier does not make them partners of
    // each other.
    w.line(conditions(with(make<TestCnd>(code(-14, OBJ_SPR), 0x8002), objectParam(12, OBJ_SPR))), actions());
    w.assemble();
    EXPECT_EQ(partners(w, a), (std::vector<std::pair<int, int>>{{12, c}}));
    EXPECT_EQ(partners(w, b), (std::vector<std::pair<int, int>>{{12, c}}));
    EXPECT_EQ(partners(w, c), (std::vector<std::pair<int, int>>{{10, a}, {11, b}}));
}

TEST(Limits, ACollisionWithAnEmptyQualifierLeavesNoPartnerList) {
    World w;
    w.qualifier(3, OBJ_SPR); // no definition belongs to it
    const int c = w.definition(12, OBJ_SPR);
    w.line(conditions(with(make<TestCnd>(code(-14, OBJ_SPR), 12), objectParam(0x8003, OBJ_SPR))), actions());
    w.assemble();
    EXPECT_NE(info(w, c).oilLimitFlags & CObjInfo::OILIMITFLAGS_ONCOLLIDE, 0);
    // No list, not an empty one: the collision tests take every object.
    EXPECT_FALSE(hasColList(w, c));
}

TEST(Limits, StopActionsMakeTheBlockingList) {
    World w;
    const int a = w.definition(10, OBJ_SPR, {}, MOVEMENTS);
    const int b = w.definition(11, OBJ_SPR, {}, MOVEMENTS);
    // Two conditions and a stop action on definition 10: the first condition accounts for the
    // backdrop flags, the second puts definition 11 into the blocking list.
    CEventGroup& line =
        w.line(conditions(make<TestCnd>(code(-13, OBJ_SPR), 10),
                          with(make<TestCnd>(code(-14, OBJ_SPR), 10), objectParam(11, OBJ_SPR))),
               actions(make<TestAct>(code(4, OBJ_SPR), 10)));
    w.assemble();
    EXPECT_NE(line.evgFlags & CEventGroup::EVGFLAGS_STOPINGROUP, 0);
    const int flags = info(w, a).oilLimitFlags;
    EXPECT_NE(flags & CObjInfo::OILIMITFLAGS_BACKDROPS, 0);
    EXPECT_NE(flags & 0x8000, 0);
    EXPECT_NE(flags & CObjInfo::OILIMITFLAGS_QUICKBACK, 0);
    // oilLimitList is an offset into the limitBuffer of the program, with -1 for no list. The
    // assertion has to come first, since adding -1 to begin() below would point outside the
    // buffer. The list itself ends with -1, so one blocking definition takes two entries.
    ASSERT_GE(info(w, a).oilLimitList, 0);
    const auto& limits = w.prog.limitBuffer;
    EXPECT_EQ(std::vector<int>(limits.begin() + info(w, a).oilLimitList,
                               limits.begin() + info(w, a).oilLimitList + 2),
              (std::vector<int>{11, -1}));
    // B's movement is not stopped by this line.
    EXPECT_EQ(info(w, b).oilLimitList, -1);
}

TEST(Limits, LeavingThePlayAreaAndWrapping) {
    World w;
    const int a = w.definition(10, OBJ_SPR, {}, MOVEMENTS);
    const int still = w.definition(11, OBJ_SPR);
    CObject* o = w.object(a, MOVEMENTS);
    o->rom = std::make_unique<CRMvt>();
    // Sides 1 and 4 are taken over because the action names the same definition, giving 1 | 4 = 5.
    // Had the next line counted too, its side 8 would have made the result 13.
    w.line(conditions(with(make<TestCnd>(code(-12, OBJ_SPR), 10), shortParam(12, 1 | 4))),
           actions(make<TestAct>(code(8, OBJ_SPR), 10)));
    // Leaving by the bottom without wrapping adds nothing.
    w.line(conditions(with(make<TestCnd>(code(-12, OBJ_SPR), 10), shortParam(12, 8))), actions());
    w.line(conditions(with(make<TestCnd>(code(-12, OBJ_SPR), 11), shortParam(12, 2))),
           actions(make<TestAct>(code(8, OBJ_SPR), 11)));
    w.assemble();
    EXPECT_EQ(info(w, a).oilWrap, 5);
    EXPECT_EQ(o->rom->rmWrapping, 5);
    EXPECT_NE(info(w, a).oilLimitFlags & CObjInfo::OILIMITFLAGS_QUICKBORDER, 0);
    // Without movements: no wrap.
    EXPECT_EQ(info(w, still).oilWrap, 0);
    EXPECT_NE(o->hoOEFlags & NEVERSLEEP, 0);
}

TEST(Limits, PointerAndClickConditionsKeepTheirObjectsInTheTests) {
    World w;
    const int a = w.definition(10, OBJ_SPR);
    const int b = w.definition(11, OBJ_SPR);
    const int c = w.definition(12, OBJ_SPR);
    CObject* clicked = w.object(b);
    w.line(conditions(with(make<TestCnd>(code(-4, OBJ_KEYBOARD)), objectParam(10, OBJ_SPR))), actions());
    // This condition carries its object in the second parameter, the one before it in the first.
    // Neither condition names an object of its own, so the definition has to be found through the
    // parameters.
    w.line(
        conditions(with(make<TestCnd>(code(-7, OBJ_KEYBOARD)), shortParam(32, 0), objectParam(11, OBJ_SPR))),
        actions());
    w.assemble();
    EXPECT_EQ(info(w, a).oilLimitFlags, CObjInfo::OILIMITFLAGS_QUICKCOL);
    EXPECT_EQ(info(w, b).oilLimitFlags, CObjInfo::OILIMITFLAGS_QUICKCOL);
    EXPECT_EQ(info(w, c).oilLimitFlags, 0);
    EXPECT_NE(clicked->hoOEFlags & NEVERSLEEP, 0);
}

TEST(Limits, BackdropCollisionsKeepObjectsAwakeOnlyInATotalCollisionMaskFrame) {
    for (bool total : {false, true}) {
        SCOPED_TRACE(total);
        World w;
        CRunFrame frame(w.app.app.get());
        frame.leFlags = total ? CRunFrame::LEF_TOTALCOLMASK : 0;
        // The frame has to be in place before assemble, because its flags decide whether a
        // backdrop test keeps the object awake. The limit flags of the definition are the same
        // either way.
        w.run.rhFrame = &frame;
        const int a = w.definition(10, OBJ_SPR);
        CObject* o = w.object(a);
        w.line(conditions(make<TestCnd>(code(-13, OBJ_SPR), 10)), actions());
        w.assemble();
        EXPECT_EQ(info(w, a).oilLimitFlags, CObjInfo::OILIMITFLAGS_QUICKBACK);
        EXPECT_EQ((o->hoOEFlags & NEVERSLEEP) != 0, total);
        // frame is declared after w and is destroyed first, so the pointer is cleared to keep w
        // from holding a dead frame while it is torn down.
        w.run.rhFrame = nullptr;
    }
}

TEST(Limits, CollisionFlagsFromTheLines) {
    World w;
    w.line(conditions(with(yes(code(-3, SYS)), shortParam(43, 2))), actions());
    w.assemble();
    EXPECT_EQ(w.prog.getCollisionFlags(), 2);
    // Values from several lines are combined, 2 | 1 = 3. The second line is added after assemble
    // and still counts.
    w.line(conditions(with(yes(code(-3, SYS)), shortParam(43, 1), shortParam(44, 2))), actions());
    EXPECT_EQ(w.prog.getCollisionFlags(), 3);
}

} // namespace
