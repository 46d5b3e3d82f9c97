// Global objects between frames: the store's keys, newest to newest, the
// slots never set, definitions global in one frame only, the in-place
// restart and the new game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Objects/ObjectFixture.h"
#include "OI/CDefCounters.h"
#include "OI/COI.h"
#include "Objects/CCounter.h"
#include "Objects/CText.h"
#include "RunLoop/CObjInfo.h"
#include "RunLoop/CSaveGlobal.h"

namespace {

using objtest::placed;

// These handles name definitions, and the perFrame lists are made of them. The handle of a level
// object is a separate number, its position within its frame.
constexpr int kOiCounter = 1;
constexpr int kOiText = 2;
constexpr int kOiActive = 3;
constexpr int kOiPlainCounter = 4;
constexpr int kOiLongGem = 5;

writer::ObjectInfoDesc definition(int handle, int type, std::u16string name, const writer::ObjectCommonDesc& c,
                                  bool global = true) {
    writer::ObjectInfoDesc oi;
    oi.handle = handle;
    oi.type = type;
    // The flag alone decides whether an object takes part in the store. Definitions 1 and 4 share
    // name, type and record, and differ only in handle and in this flag.
    oi.flags = global ? COI::OIF_GLOBAL : 0;
    oi.name = std::move(name);
    oi.properties = writer::objectCommonRecord(c, false);
    return oi;
}

// Shown as a text, so the value on display can be read back.
writer::ObjectCommonDesc counterRecord() {
    writer::ObjectCommonDesc c;
    c.oeFlags = 512;
    // Starts at 3 within 0 to 100. The tests set other values, so a counter that reads 3 after a
    // change of frame received nothing from the store.
    c.counter = writer::CounterValueDesc{3, 0, 100};
    writer::CounterDisplayDesc display;
    display.displayType = CDefCounters::CTA_TEXT;
    display.width = 60;
    display.height = 20;
    display.colour1 = 0xFFFFFF;
    c.display = display;
    return c;
}

writer::ObjectCommonDesc textRecord() {
    writer::ObjectCommonDesc c;
    c.oeFlags = 512;
    // Two paragraphs, so that a text can be switched to index 1 and that index be told from the 0
    // it starts with.
    c.texts = writer::TextBlockDesc{100, 20, {{-1, 0, 0, u"first"}, {-1, 0, 0, u"second"}}};
    return c;
}

writer::ObjectCommonDesc activeRecord(std::vector<int32_t> values) {
    writer::ObjectCommonDesc c = objtest::showing(0);
    c.values = std::move(values);
    return c;
}

// Frames of the global counter "Score", the global text "Score", the global
// active "Gem" with 3 start values, a counter "Score" that is not global and
// a second global "Gem" with 6 start values; perFrame[f] lists the level
// objects (definition handles) of frame f.
writer::AppDesc twoFrames(const std::vector<std::vector<int>>& perFrame) {
    writer::AppDesc d = objtest::game();
    // One frame for each inner list, whatever the function's name says: three lists make three
    // frames. Every definition is added to the game, even one that no frame places.
    d.frames.resize(perFrame.size());
    d.images.push_back(objtest::picture(0, 4, 4, 0, 0, objtest::kRed));
    d.objects.push_back(definition(kOiCounter, COI::OBJ_COUNTER, u"Score", counterRecord()));
    d.objects.push_back(definition(kOiText, COI::OBJ_TEXT, u"Score", textRecord()));
    d.objects.push_back(definition(kOiActive, COI::OBJ_SPR, u"Gem", activeRecord({1, 2, 3})));
    d.objects.push_back(definition(kOiPlainCounter, COI::OBJ_COUNTER, u"Score", counterRecord(), false));
    d.objects.push_back(definition(kOiLongGem, COI::OBJ_SPR, u"Gem", activeRecord({0, 0, 0, 0, 0, 77})));
    for (size_t f = 0; f < perFrame.size(); ++f) {
        for (size_t i = 0; i < perFrame[f].size(); ++i) {
            // Handles start again at 0 in each frame, and a definition listed twice becomes two
            // instances, the first at x 10 and the second at x 20.
            const int handle = static_cast<int>(i);
            d.frames[f].levelObjects.push_back(placed(handle, perFrame[f][i], 10 + 10 * handle, 10));
        }
    }
    return d;
}

// The instances of a definition, newest first.
template <class T> std::vector<T*> chain(CRun& run, int oi) {
    std::vector<T*> out;
    for (const auto& entry : run.rhOiList) {
        if (entry->oilOi != oi) continue;
        // oilObject is the slot of the newest instance and hoNumNext leads to the next older one,
        // until a negative number ends the chain. With no instance the result is empty, and the
        // callers' at(0) throws instead of reading past the end.
        for (int slot = entry->oilObject; slot >= 0;) {
            CObject* o = run.rhObjectList[static_cast<size_t>(slot)];
            out.push_back(dynamic_cast<T*>(o));
            slot = o->hoNumNext;
        }
    }
    return out;
}

void setCounter(CCounter& c, int value) {
    CValue v(value);
    c.cpt_Change(v);
}

// The quit code is only a request; the tick that follows ends the frame and starts the next.
// Objects fetched before belong to the old frame, so the tests look theirs up again afterwards.
void nextFrame(objtest::Played& p) {
    p.run().rhQuit = CRun::LOOPEXIT_NEXTLEVEL;
    p.g.tick();
}

TEST(GlobalObjects, ACounterCarriesItsValueAndLimitsIntoTheNextFrame) {
    objtest::Played p(twoFrames({{kOiCounter}, {kOiCounter}}));
    CCounter& first = *chain<CCounter>(p.run(), kOiCounter).at(0);
    setCounter(first, 12);
    // Both 12 and 50 differ from the created 3 and 100, so neither can come from the definition.
    first.rsMaxi = 50;
    nextFrame(p);
    ASSERT_EQ(p.g.app->currentFrame, 1);
    const CCounter& second = *chain<CCounter>(p.run(), kOiCounter).at(0);
    EXPECT_EQ(second.rsValue.getInt(), 12);
    EXPECT_EQ(second.rsMini, 0);
    EXPECT_EQ(second.rsMaxi, 50);
    ASSERT_NE(second.textField, nullptr);
    EXPECT_EQ(second.textField->text(), "12") << "the display shows the value carried over";
}

TEST(GlobalObjects, KeysAreTheNameFollowedByTheKind) {
    // Frame 2 places the two objects in the opposite order, so a restore by position instead of by
    // key would mix up counter and text.
    objtest::Played p(twoFrames({{kOiCounter, kOiText}, {kOiText, kOiCounter}}));
    setCounter(*chain<CCounter>(p.run(), kOiCounter).at(0), 40);
    CText& before = *chain<CText>(p.run(), kOiText).at(0);
    before.txtChange(1);
    // Matches neither paragraph of the definition, so finding it in frame 2 proves that the string
    // itself was stored and not just the paragraph's index.
    before.txtSetString(u"kept");
    nextFrame(p);
    const auto& store = *p.g.app->adGO;
    ASSERT_EQ(store.size(), 2u);
    // Both objects are named "Score"; only the type number at the end, 7 for a counter and 3 for a
    // text, keeps their records apart.
    EXPECT_EQ(store[0].name, u"Score7");
    EXPECT_EQ(store[1].name, u"Score3");
    EXPECT_EQ(chain<CCounter>(p.run(), kOiCounter).at(0)->rsValue.getInt(), 40);
    const CText& text = *chain<CText>(p.run(), kOiText).at(0);
    EXPECT_EQ(text.rsTextBuffer.value_or(u""), u"kept");
    EXPECT_EQ(text.rsMini, 1);
}

TEST(GlobalObjects, NewestStoredStatesGoToTheNewestInstances) {
    // Three stored, two created; then two stored, three created.
    const struct Case {
        int stored, created;
        // With three stored the values are 13, 12 and 11 from the newest down; two new counters
        // take 13 and 12, and 11 goes unused. With two stored, 12 and 11 are handed out and the
        // oldest of three new counters keeps its start value 3.
        std::vector<int> expected; // newest first
    } cases[] = {
        {3, 2, {13, 12}},
        {2, 3, {12, 11, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The parentheses make a vector of that many copies of the handle, {1, 1, 1} for three;
        // braces would list the two numbers as elements.
        objtest::Played p(twoFrames({std::vector<int>(static_cast<size_t>(c.stored), kOiCounter),
                                     std::vector<int>(static_cast<size_t>(c.created), kOiCounter)}));
        std::vector<CCounter*> before = chain<CCounter>(p.run(), kOiCounter);
        // The oldest gets 11, the newest 10 + stored.
        for (size_t i = 0; i < before.size(); ++i)
            setCounter(*before[i], 10 + c.stored - static_cast<int>(i));
        nextFrame(p);
        std::vector<int> after;
        for (CCounter* counter : chain<CCounter>(p.run(), kOiCounter))
            after.push_back(counter->rsValue.getInt());
        EXPECT_EQ(after, c.expected);
    }
}

TEST(GlobalObjects, ValueSlotsNeverSetKeepTheirCreatedValues) {
    // Frame 1's Gem never sets its value 5; frame 2's Gem starts it at 77.
    objtest::Played p(twoFrames({{kOiActive}, {kOiLongGem}}));
    CObject& gem = *p.object(0);
    // Value 2 starts as 3 in this Gem and as 0 in the next one, so a 9 found there has to come
    // from the store. Both definitions are sprites named "Gem" and so share one key.
    gem.rov->getValue(2).forceInt(9);
    gem.rov->setString(1, u"shiny");
    nextFrame(p);
    CObject& next = *p.object(0);
    EXPECT_EQ(next.rov->getValue(2).getInt(), 9);
    EXPECT_EQ(next.rov->getValue(5).getInt(), 77);
    EXPECT_EQ(next.rov->getString(1), u"shiny");
}

TEST(GlobalObjects, ADefinitionNotGlobalInTheFrameRestoresNothingAndItsRecordStays) {
    // Definition 4 keys as Score7 too but is not global: frame 2 restores
    // nothing into it, and the record of definition 1 stays for frame 3.
    objtest::Played p(twoFrames({{kOiCounter}, {kOiPlainCounter}, {kOiCounter}}));
    setCounter(*chain<CCounter>(p.run(), kOiCounter).at(0), 21);
    nextFrame(p);
    EXPECT_EQ(chain<CCounter>(p.run(), kOiPlainCounter).at(0)->rsValue.getInt(), 3);
    ASSERT_EQ(p.g.app->adGO->size(), 1u);
    // Had the end of frame 2 written its plain counter under the shared key, the record would now
    // hold 3 instead of 21.
    nextFrame(p);
    EXPECT_EQ(chain<CCounter>(p.run(), kOiCounter).at(0)->rsValue.getInt(), 21);
}

TEST(GlobalObjects, AnInPlaceRestartRestoresTheLastFrameEnd) {
    const struct Case {
        const char* what;
        bool storedBefore;
        int expected;
    } cases[] = {
        {"stored at the previous frame end", true, 12},
        {"nothing stored: the start value", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        objtest::Played p(twoFrames({{kOiCounter}, {kOiCounter}}));
        if (c.storedBefore) {
            setCounter(*chain<CCounter>(p.run(), kOiCounter).at(0), 12);
            nextFrame(p);
        }
        // 30 is expected in neither case: a restart in place does not store the frame it leaves,
        // so the counter falls back to the 12 stored earlier or, with no record, to 3.
        setCounter(*chain<CCounter>(p.run(), kOiCounter).at(0), 30);
        p.run().rhQuit = CRun::LOOPEXIT_RESTART;
        p.g.tick();
        EXPECT_EQ(chain<CCounter>(p.run(), kOiCounter).at(0)->rsValue.getInt(), c.expected);
    }
}

TEST(GlobalObjects, ANewGameEmptiesTheStore) {
    objtest::Played p(twoFrames({{kOiCounter}, {kOiCounter}}));
    setCounter(*chain<CCounter>(p.run(), kOiCounter).at(0), 12);
    nextFrame(p);
    ASSERT_NE(p.g.app->adGO, nullptr);
    p.run().rhQuit = CRun::LOOPEXIT_NEWGAME;
    p.g.tick();
    // The store is gone altogether, a null pointer and not an empty list, so code that reads adGO
    // has to allow for null.
    EXPECT_EQ(p.g.app->adGO, nullptr);
    EXPECT_EQ(chain<CCounter>(p.run(), kOiCounter).at(0)->rsValue.getInt(), 3);
}

} // namespace
