// Conditions on objects: click and pointer, visibility, animations, frames
// and alterable values, each narrowing the selection, with their negation
// rules; and the wheel as a following condition.
#include <gtest/gtest.h>

#include <vector>

#include "Conditions/CND_EXTANIMENDOF.h"
#include "Conditions/CND_EXTANIMPLAYING.h"
#include "Conditions/CND_EXTCMPFRAME.h"
#include "Conditions/CND_EXTCMPVAR.h"
#include "Conditions/CND_EXTHIDDEN.h"
#include "Conditions/CND_EXTSHOWN.h"
#include "Conditions/CND_MCLICKONOBJECT.h"
#include "Conditions/CND_MONOBJECT.h"
#include "Conditions/CND_MOUSEWHEELDOWN.h"
#include "Conditions/CND_MOUSEWHEELUP.h"
#include "Events/RunFixture.h"
#include "Expressions/EXP_END.h"
#include "Expressions/EXP_LONG.h"
#include "Objects/ObjectRef.h"
#include "Params/PARAM_EXPRESSION.h"

namespace {

using namespace runtest;

// The class C decides what is evaluated. The code is the same for all of them, because these tests
// call the object directly and do not choose it by code.
template <class C> std::unique_ptr<C> over(int oi, bool negated = false) {
    auto c = std::make_unique<C>();
    c->evtCode = code(-20, OBJ_SPR);
    c->evtOi = static_cast<int16_t>(oi);
    c->evtOiList = -1;
    if (negated) c->evtFlags2 = CEvent::EVFLAG2_NOT;
    return c;
}

// An expression of a single constant. The end token closes it, as in a loaded expression. The
// comparison code is used only by conditions that compare: 0 means equal and 4 means greater or
// equal.
std::unique_ptr<CParam> expression(int value, int comparison = 0) {
    auto e = std::make_unique<PARAM_EXPRESSION>();
    e->code = 22;
    e->comparaison = comparison;
    auto t = std::make_unique<EXP_LONG>();
    t->code = 0xFFFF;
    t->value = value;
    e->tokens.push_back(std::move(t));
    e->tokens.push_back(std::make_unique<EXP_END>());
    return e;
}

// Evaluates c as the only condition of a line over definition 10, after
// the objects are made by setup; answers the result and the selection.
struct Evaluated {
    bool holds;
    // Slot numbers in the order the selection is walked, with the newest object first: two objects
    // give 1, 0.
    std::vector<int> selected;
};

template <class C>
Evaluated evaluate(std::unique_ptr<C> c, int objects, const std::function<void(CObject&)>& setup) {
    // The world lasts only for this call, so the answer is copied into plain values before the
    // objects go away.
    World w;
    const int a = w.definition(10, OBJ_SPR);
    for (int i = 0; i < objects; ++i)
        setup(*w.object(a));
    // The condition moves into the line below, which leaves c empty; p still reaches it.
    C* p = c.get();
    w.line(conditions(std::move(c)), actions());
    w.assemble();
    // Each evaluation in these tests is given an event count, and where a world is used again the
    // number changes, which keeps one evaluation's selection apart from the next.
    w.prog.rh2EventCount = 9;
    Evaluated e{p->eva2(&w.run), {}};
    // eva2 narrows the selection as it runs, so the selection is read only after the result is
    // known.
    e.selected = selection(w, a);
    return e;
}

TEST(ObjectConditions, VisibilityIgnoresNegation) {
    auto setup = [](CObject& o) {
        o.ros = std::make_unique<CRSpr>();
        // Slots 1 and 3 are hidden, so of four objects the shown ones are 2 and 0 and the hidden
        // ones 3 and 1. The same lists are expected with the negation flag set.
        if (o.hoNumber % 2 == 1) o.ros->rsFlags |= CRSpr::RSFLAG_HIDDEN;
    };
    for (bool negated : {false, true}) {
        auto shown = evaluate(over<CND_EXTSHOWN>(10, negated), 4, setup);
        EXPECT_TRUE(shown.holds);
        EXPECT_EQ(shown.selected, (std::vector<int>{2, 0}));
        auto hidden = evaluate(over<CND_EXTHIDDEN>(10, negated), 4, setup);
        EXPECT_EQ(hidden.selected, (std::vector<int>{3, 1}));
    }
    // With no objects there is nothing to select, and the condition does not hold.
    EXPECT_FALSE(evaluate(over<CND_EXTSHOWN>(10), 0, setup).holds);
}

TEST(ObjectConditions, AnimationsPlayingEndedAndFrames) {
    // Slot 0 plays animation 2, slot 1 shows animation 2 ended, slot 2 plays
    // animation 3, slot 3 has no animation component.
    auto setup = [](CObject& o) {
        if (o.hoNumber == 3) return;
        o.roa = std::make_unique<CRAni>();
        o.roa->raAnimOn = o.hoNumber == 2 ? 3 : 2;
        // An animation that has ended keeps its number but has 0 frames. This is what separates
        // slot 1 from slot 0, which is also set to animation 2.
        o.roa->raAnimNumberOfFrame = o.hoNumber == 1 ? 0 : 4;
        // The frame equals the slot number, so frame >= 1 leaves 2 and 1. Slot 3 has no frame to
        // compare and drops out.
        o.roa->raAnimFrame = o.hoNumber;
    };
    struct Case {
        const char* name;
        // A function rather than a condition, since evaluate takes ownership and the cases are
        // const when the loop reaches them.
        std::function<std::unique_ptr<CCnd>()> make;
        bool holds;
        // Negation works for the playing condition and is ignored by the ended one. Not playing 2
        // keeps three objects for different reasons: slot 3 has no animation, slot 2 plays
        // another, and slot 1 has finished number 2. Whether the animation number comes from a
        // short or an expression makes no difference.
        std::vector<int> selected;
    } cases[] = {
        {"playing 2", [] { return with(over<CND_EXTANIMPLAYING>(10), shortParam(10, 2)); }, true, {0}},
        {"not playing 2",
         [] { return with(over<CND_EXTANIMPLAYING>(10, true), shortParam(10, 2)); },
         true,
         {3, 2, 1}},
        {"playing 2 by expression",
         [] { return with(over<CND_EXTANIMPLAYING>(10), expression(2)); },
         true,
         {0}},
        {"ended 2", [] { return with(over<CND_EXTANIMENDOF>(10), shortParam(10, 2)); }, true, {1}},
        {"ended 2, negated alike",
         [] { return with(over<CND_EXTANIMENDOF>(10, true), shortParam(10, 2)); },
         true,
         {1}},
        {"ended 3", [] { return with(over<CND_EXTANIMENDOF>(10), expression(3)); }, false, {}},
        {"frame >= 1", [] { return with(over<CND_EXTCMPFRAME>(10), expression(1, 4)); }, true, {2, 1}},
        {"comparison code 6 removes every object",
         [] { return with(over<CND_EXTCMPFRAME>(10), expression(1, 6)); },
         false,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = evaluate(c.make(), 4, setup);
        EXPECT_EQ(e.holds, c.holds);
        EXPECT_EQ(e.selected, c.selected);
    }
}

TEST(ObjectConditions, AnAnimationEndEventSelectsItsObjectForItsAnimation) {
    World w;
    const int a = w.definition(10, OBJ_SPR);
    w.object(a);
    CObject* ended = w.object(a);
    auto c = with(over<CND_EXTANIMENDOF>(10), shortParam(10, 4));
    CCnd* p = c.get();
    w.line(conditions(std::move(c)), actions());
    w.assemble();
    w.prog.rh2EventCount = 3;
    // The event brings the animation number that has ended. It is 5 and the line asks for 4, so
    // the event is refused. Neither object has an animation component here, so eva1 must rely on
    // the event alone.
    w.prog.rhCurParam0 = 5;
    EXPECT_FALSE(p->eva1(&w.run, ended));
    w.prog.rhCurParam0 = 4;
    EXPECT_TRUE(p->eva1(&w.run, ended));
    // The selection shrinks to the object handed in with the event; slot 0, of the same
    // definition, is left out.
    EXPECT_EQ(selection(w, a), (std::vector<int>{1}));
}

TEST(ObjectConditions, AlterableValueComparisons) {
    auto setup = [](CObject& o) {
        if (o.hoNumber == 3) return; // no values: always dropped
        o.rov = std::make_unique<CRVal>();
        // Value 1 is 0 in slot 0 and 10 in slot 1. Slot 2 first gets 20, which the next line
        // replaces with the real 15.5, so integer constants are also compared with a real value.
        o.rov->getValue(1).forceInt(o.hoNumber * 10);
        if (o.hoNumber == 2) o.rov->getValue(1).forceDouble(15.5);
    };
    // Index, constant and comparison are set directly as fields, without parameters, since this
    // class keeps its operands ready for use.
    auto cmp = [](int index, int constant, int comparison, bool negated = false) {
        auto c = over<CND_EXTCMPVARINT>(10, negated);
        c->index = index;
        c->value = constant;
        c->comparaison = comparison;
        return c;
    };
    struct Case {
        const char* name;
        std::unique_ptr<CCnd> cnd;
        bool holds;
        std::vector<int> selected;
    };
    // The cases own their conditions and cannot be copied out of a braced list, so they are moved
    // in one at a time.
    std::vector<Case> cases;
    cases.push_back({"value 1 >= 10", cmp(1, 10, 4), true, {2, 1}});
    cases.push_back({"negation is not read", cmp(1, 10, 4, true), true, {2, 1}});
    cases.push_back({"value 1 = 0", cmp(1, 0, 0), true, {0}});
    // Index 26 is past the last value and reads as 0, so each object that has values equals 0.
    // Slot 3 has none and still drops out.
    cases.push_back({"beyond the values compares 0", cmp(26, 0, 0), true, {2, 1, 0}});
    cases.push_back({"a comparison code outside 0 to 5", cmp(1, 0, 7), false, {}});
    auto real = over<CND_EXTCMPVARDBL>(10);
    real->index = 1;
    real->value = 15.5;
    real->comparaison = 0;
    cases.push_back({"a real constant against a real value", std::move(real), true, {2}});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The condition is handed over for good, so each case can be evaluated only once.
        auto e = evaluate(std::move(c.cnd), 4, setup);
        EXPECT_EQ(e.holds, c.holds);
        EXPECT_EQ(e.selected, c.selected);
    }
}

TEST(ObjectConditions, ClickOnAnObjectOfAQualifier) {
    World w;
    w.qualifier(3, OBJ_SPR);
    const int a = w.definition(10, OBJ_SPR, {3});
    const int b = w.definition(11, OBJ_SPR, {3});
    w.object(a);
    CObject* clicked = w.object(b);
    auto click = make<CND_MCLICKONOBJECT>();
    click->evtCode = code(-7, OBJ_KEYBOARD);
    click->evtParams.push_back(shortParam(32, 256));
    // The high bit marks the number as a qualifier and the low bits give which one: 0x8003 is
    // qualifier 3, and it covers definitions 10 and 11.
    click->evtParams.push_back(objectParam(static_cast<int16_t>(0x8003), OBJ_SPR));
    CCnd* p = click.get();
    w.line(conditions(std::move(click)), actions());
    w.assemble();
    w.prog.rh2EventCount = 4;
    // The creation number is set before the reference is taken, because the reference uses it to
    // tell apart objects that occupy the same slot at different times.
    clicked->hoCreationId = 7;
    w.prog.rh4_2ndObject = ObjectRef::of(clicked);
    // The event names the definition that was clicked, and rhCurParam0 below has to equal the
    // click parameter, 256. Both must fit before the object is looked at.
    w.prog.rhCurParam1 = 11;
    w.prog.rhCurParam0 = 0; // a single click: not this line's
    EXPECT_FALSE(p->eva1(&w.run, nullptr));
    w.prog.rhCurParam0 = 256;
    EXPECT_TRUE(p->eva1(&w.run, nullptr));
    // The clicked object becomes the only one selected in its definition, and the other definition
    // of the qualifier is emptied, so actions on the qualifier reach a single object.
    EXPECT_EQ(selection(w, b), (std::vector<int>{1}));
    EXPECT_EQ(selection(w, a), (std::vector<int>{}));
    // A definition outside the qualifier is not this line's.
    w.prog.rh2EventCount = 5;
    // The object referred to is still the same; definition 12 in the event is enough to refuse it.
    w.prog.rhCurParam1 = 12;
    EXPECT_FALSE(p->eva1(&w.run, nullptr));
}

// A line evaluated in later loops still sees the last click's event; once
// the clicked object is killed, and its slot perhaps taken by a newer one,
// nothing is clicked any more.
TEST(ObjectConditions, AClickedObjectKilledSinceIsNotClicked) {
    World w;
    const int a = w.definition(10, OBJ_SPR);
    CObject* clicked = w.object(a);
    clicked->hoCreationId = 1;
    auto click = make<CND_MCLICKONOBJECT>();
    click->evtCode = code(-7, OBJ_KEYBOARD);
    click->evtParams.push_back(shortParam(32, 0));
    click->evtParams.push_back(objectParam(10, OBJ_SPR));
    CCnd* p = click.get();
    w.line(conditions(std::move(click)), actions());
    w.assemble();
    w.prog.rh4_2ndObject = ObjectRef::of(clicked);
    w.prog.rhCurParam1 = 10;
    w.prog.rhCurParam0 = 0;
    w.prog.rh2EventCount = 4;
    // The same event is accepted while the object lives, which shows that the later refusals come
    // from the object and not from the parameters.
    EXPECT_TRUE(p->eva1(&w.run, nullptr));
    EXPECT_EQ(selection(w, a), (std::vector<int>{0}));

    // Killed, and a newer object of the definition in its slot.
    CObject newer;
    newer.hoNumber = 0;
    newer.hoCreationId = 2;
    newer.hoOi = 10;
    newer.hoType = OBJ_SPR;
    newer.hoOiList = clicked->hoOiList;
    w.run.rhObjectList[0] = &newer;
    w.prog.rh2EventCount = 5;
    EXPECT_FALSE(p->eva1(&w.run, nullptr));
    EXPECT_EQ(selection(w, a), (std::vector<int>{-2}));
    // An empty slot must be noticed as well, before anything is read from the object.
    w.run.rhObjectList[0] = nullptr;
    w.prog.rh2EventCount = 6;
    EXPECT_FALSE(p->eva1(&w.run, nullptr));
    // The world gets its own object back, so that it ends with the list it built and holds no
    // pointer to the local newcomer.
    w.run.rhObjectList[0] = clicked;
}

// Objects of definition 10 at x 0 and 100, one of definition 11 at x 200.
// A failed pointer-over test empties the selection only when some other
// object is under the pointer; the negated test never changes it.
TEST(ObjectConditions, PointerOverLeavesTheSelectionAsFoundOverNothing) {
    struct Case {
        const char* name;
        int pointerX;
        bool negated;
        bool holds;
        std::vector<int> selected;
    } cases[] = {
        {"over nothing", 500, false, false, {1, 0}},
        {"over another definition only", 205, false, false, {}},
        {"over the second object", 105, false, true, {1}},
        {"over the first object", 5, false, true, {0}},
        {"not, over nothing", 500, true, true, {1, 0}},
        {"not, over another definition only", 205, true, true, {1, 0}},
        {"not, over the second object", 105, true, false, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        const int a = w.definition(10, OBJ_SPR);
        const int b = w.definition(11, OBJ_SPR);
        // The objects are 10 wide and 100 apart, so 105 lies inside the second and 205 inside the
        // one of the other definition, while 500 is clear of all three.
        for (int x : {0, 100, 200}) {
            CObject* o = w.object(x < 200 ? a : b);
            o->hoX = x;
            o->hoImgWidth = o->hoImgHeight = 10;
        }
        auto over = make<CND_MONOBJECT>();
        over->evtCode = code(-4, OBJ_KEYBOARD);
        // Unlike visibility, this condition applies the negation itself: eva2 already answers the
        // reversed result.
        if (c.negated) over->evtFlags2 = CEvent::EVFLAG2_NOT;
        over->evtParams.push_back(objectParam(10, OBJ_SPR));
        CCnd* p = over.get();
        w.line(conditions(std::move(over)), actions());
        w.assemble();
        w.run.playerInput.rh2MouseX = c.pointerX;
        w.prog.rh2EventCount = 1;
        // A world is built for each case, so the selection starts with both objects of definition
        // 10 and shows what this one evaluation did to it.
        EXPECT_EQ(p->eva2(&w.run), c.holds);
        EXPECT_EQ(selection(w, a), c.selected);
    }
}

TEST(ObjectConditions, PointerOverAndTheWheelAsFollowingConditions) {
    World w;
    const int a = w.definition(10, OBJ_SPR);
    for (int i = 0; i < 2; ++i) {
        CObject* o = w.object(a);
        o->hoX = i * 100;
        o->hoImgWidth = o->hoImgHeight = 10;
    }
    auto on = make<CND_MONOBJECT>();
    on->evtCode = code(-4, OBJ_KEYBOARD);
    on->evtParams.push_back(objectParam(10, OBJ_SPR));
    auto off = make<CND_MONOBJECT>();
    off->evtCode = code(-4, OBJ_KEYBOARD);
    off->evtFlags2 = CEvent::EVFLAG2_NOT;
    off->evtParams.push_back(objectParam(10, OBJ_SPR));
    // Both pointers are taken before the conditions move into their lines. The plain and the
    // negated form then run in turn on one world.
    CCnd *pOn = on.get(), *pOff = off.get();
    w.line(conditions(std::move(on)), actions());
    w.line(conditions(std::move(off)), actions());
    w.assemble();
    w.run.playerInput.rh2MouseX = 500; // over nothing
    w.prog.rh2EventCount = 1;
    EXPECT_FALSE(pOn->eva2(&w.run));
    w.prog.rh2EventCount = 2;
    // The negated form holds just after the plain one failed, and both objects are still there for
    // the actions of its line.
    EXPECT_TRUE(pOff->eva2(&w.run));
    EXPECT_EQ(selection(w, a), (std::vector<int>{1, 0}));
    w.run.playerInput.rh2MouseX = 105;
    w.prog.rh2EventCount = 3;
    EXPECT_TRUE(pOn->eva2(&w.run));
    EXPECT_EQ(selection(w, a), (std::vector<int>{1}));
    // The pointer is now over the second object, so the negated form fails where the plain one has
    // just held.
    w.prog.rh2EventCount = 4;
    EXPECT_FALSE(pOff->eva2(&w.run));

    CND_MOUSEWHEELUP up;
    CND_MOUSEWHEELDOWN down;
    // As the event that starts a line, the wheel needs no check of its own: eva1 holds before any
    // counter is set.
    EXPECT_TRUE(up.eva1(&w.run, nullptr));
    // As a following condition, the wheel must have turned in the current loop: a wheel count of 6
    // against an event count of 7 is out of date, and 7 against 7 holds. Up and down both hold in
    // that same state, so eva2 does not tell the directions apart.
    w.run.rh4EventCount = 7;
    w.run.playerInput.rhWheelCount = 6;
    EXPECT_FALSE(up.eva2(&w.run));
    w.run.playerInput.rhWheelCount = 7;
    EXPECT_TRUE(up.eva2(&w.run));
    EXPECT_TRUE(down.eva2(&w.run));
}

} // namespace
