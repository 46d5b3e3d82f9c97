/*
 * Describes event blocks as plain structures, has the writer turn them into bytes, loads the bytes
 * into a CEventProgram and compares what it holds with the same description, which serves as both
 * input and expected result. Small builders feed fullBlock, the shared block that many tests load
 * as it stands or with one field changed. A complete block has a header, then the line count, then
 * one or more sections of lines, then an end marker. The later tests cut, inflate or reorder these
 * parts and expect load to throw DataError.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Banks/IEnum.h"
#include "Events/EventBlockFixture.h"
#include "Events/EventCodes.h"
#include "Services/DataError.h"
#include "writer/ByteWriter.h"
#include "writer/EventWriter.h"

namespace {

using namespace eventtest;
using writer::ActionDesc;
using writer::ConditionDesc;
using writer::EventBlockDesc;
using writer::EventLineDesc;
using writer::param;

using codes::code;
constexpr int OBJ_SYSTEM = codes::ObjectKinds::OBJ_SYSTEM;

ConditionDesc condition(int32_t c, std::vector<writer::ParamDesc> params = {}) {
    ConditionDesc d;
    d.code = c;
    d.params = std::move(params);
    return d;
}

ActionDesc action(int32_t c, std::vector<writer::ParamDesc> params = {}) {
    ActionDesc d;
    d.code = c;
    d.params = std::move(params);
    return d;
}

EventLineDesc line(std::vector<ConditionDesc> conditions, std::vector<ActionDesc> actions) {
    EventLineDesc d;
    d.conditions = std::move(conditions);
    d.actions = std::move(actions);
    return d;
}

writer::PositionDesc position(int parent, int x, int y) {
    return {parent, 2, x, y, 9, 30, 0x00FF00FF, 2, 5, 1};
}

// Lines with conditions and actions carrying every parameter class, a code
// without a class, and bytes past the fields at every record level. The
// records whose parameters are under test have codes that the extension
// bridges take, which read any parameters.
constexpr int EXT = 32;
// The same constant goes into the last line of fullBlock and into the list given to expectLines,
// so the comparison is told about exactly the code the block contains.
constexpr int32_t MISSING = code(-1, OBJ_SYSTEM);
EventBlockDesc fullBlock() {
    EventBlockDesc b;
    b.maxObjects = 512;
    b.maxOi = 33;
    b.nPlayers = 2;
    for (int i = 0; i < 17; ++i)
        b.nConditions[i] = 80 + i;
    // 0x8001 is beyond the range of a positive int16_t, so the cast keeps its bits and gives
    // -32767. Loading has to preserve that sign for the comparison in expectHeader to hold.
    b.qualifiers = {{static_cast<int16_t>(0x8001), 2}, {static_cast<int16_t>(0x8005), 7}};

    auto start = condition(code(-1, -3));
    start.flags = 32;
    start.identifier = 1;
    // The expression in this condition is reached by index as lines[0].conditions[1].params[1] in
    // the token cases of InflatedCountsAndSizesAreDataErrors. Inserting a record or parameter
    // before it breaks those cases, because std::get throws when the parameter holds another kind
    // of body.
    auto compare =
        condition(code(-28, OBJ_SYSTEM),
                  {param(3, writer::ParamShort{4}),
                   param(22, writer::ExpressionDesc{2, {writer::longToken(-7), writer::endToken()}})});
    compare.flags2 = 1;
    compare.identifier = 2;
    compare.trailing = {0xAA, 0xBB};
    auto setVar =
        action(code(33, OBJ_SYSTEM),
               {param(3, writer::ParamShort{4}),
                param(23, writer::ExpressionDesc{0, {writer::doubleToken(2.25), writer::endToken()}})});
    setVar.flags = 1;
    // Sample handle 3 here, and handles 8 and 9 in the loop action further down, are what
    // EnumSoundsReportsSampleParametersInLineOrder looks for: 3 comes first because this line
    // does, and 9 must be left out.
    auto play = action(code(81, EXT), {param(6, writer::ParamSample{3, 1})});
    play.trailing = {1, 2, 3};
    EventLineDesc first = line({start, compare}, {setVar, play});
    first.flags = 8;
    first.inhibit = 100;
    first.inhibitCpt = -5;
    first.trailing = {9, 9, 9, 9};

    auto every = condition(code(-83, EXT), {param(13, writer::ParamEvery{500, 0})});
    auto objectCnd = condition(
        code(-84, EXT + 1),
        {param(1, writer::ParamObject{3, 12, 2}), param(50, writer::ParamShort{7}),
         param(2, writer::ParamTime{1500, 75}), param(14, writer::ParamKey{1}),
         param(19, writer::ParamZone{0, 0, 640, 480}), param(42, writer::ParamCmpTime{2000, 100, 3}),
         param(38, writer::ParamGroup{1, 4}), param(39, writer::ParamGroupPointer{4}, {7, 7})});
    objectCnd.oi = 12;
    objectCnd.oiList = 3;
    objectCnd.defType = 1;
    objectCnd.identifier = 3;
    auto create = action(code(80, EXT + 1), {param(9, writer::ParamCreate{position(-1, 100, 200), 4, 12})});
    auto shoot = action(code(83, EXT + 2), {param(18, writer::ParamShoot{position(12, 8, -8), 0, 15, 60})});
    shoot.oi = static_cast<int16_t>(0x8001);
    shoot.oiList = static_cast<int16_t>(0x8000);
    auto place = action(code(84, EXT), {param(16, writer::ParamPosition{position(12, -3, 4)})});
    auto colour = action(code(85, EXT), {param(24, writer::ParamColour{0x102030})});
    auto text =
        action(code(86, EXT), {param(40, writer::ParamString{u"Hello, \u00e9t\u00e9"}),
                               param(5, writer::ParamInt{-99}), param(47, writer::Param2Shorts{3, 4})});
    auto ext = action(code(82, 32), {param(55, writer::ParamExtension{{1, 2, 3, 4, 5}, std::nullopt}),
                                     param(8, writer::ParamRaw{{0x55, 0x66}})});
    auto loop =
        action(code(87, EXT), {param(35, writer::ParamSample{8, 0}), param(36, writer::ParamSample{9, 0})});
    EventLineDesc second = line({every, objectCnd}, {create, shoot, place, colour, text, ext, loop});

    b.lines = {first, second, line({}, {}), line({condition(MISSING)}, {})};
    return b;
}

void expectHeader(const CEventProgram& p, const EventBlockDesc& d) {
    // The loaded value is never below 300, so the expectation applies the same floor as load: the
    // 512 of fullBlock passes unchanged, while a description left at 0 would be expected as 300.
    EXPECT_EQ(p.maxObjects, std::max(d.maxObjects, 300));
    EXPECT_EQ(p.maxOi, d.maxOi);
    EXPECT_EQ(p.nPlayers, d.nPlayers);
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(p.nConditions[i], d.nConditions[i]) << i;
    EXPECT_EQ(p.nQualifiers, static_cast<int>(d.qualifiers.size()));
    // A fatal assertion leaves only this helper, not the calling test. It is needed because the
    // loop below indexes the loaded table by the size of the description.
    ASSERT_EQ(p.qualifiers.size(), d.qualifiers.size());
    for (size_t i = 0; i < d.qualifiers.size(); ++i) {
        EXPECT_EQ(p.qualifiers[i].qOi, d.qualifiers[i].qOi);
        EXPECT_EQ(p.qualifiers[i].qType, d.qualifiers[i].qType);
    }
}

TEST(CEventProgram, StartsEmpty) {
    CEventProgram p;
    EXPECT_EQ(p.maxObjects, 0);
    EXPECT_EQ(p.maxOi, 0);
    EXPECT_EQ(p.rh2CurrentClick, -1);
    EXPECT_TRUE(p.events.empty());
    EXPECT_FALSE(p.bReady);
}

TEST(CEventProgram, EveryRecordKindRoundTrips) {
    const auto desc = fullBlock();
    for (bool unicode : {false, true}) {
        SCOPED_TRACE(unicode ? "16-bit strings" : "8-bit strings");
        auto p = loadBlock(writer::writeEventBlock(desc, unicode), unicode);
        expectHeader(*p, desc);
        expectLines(*p, desc.lines, {MISSING});
    }
}

// The value 300 is a floor and not a cap: 299 becomes 300 while 1000 stays. 65535 also checks the
// sign, since a signed 16-bit read would give -1 and end up as 300.
TEST(CEventProgram, ObjectSlotsAreAtLeast300) {
    struct Case {
        int stored, held;
    } cases[] = {{0, 300}, {120, 300}, {299, 300}, {300, 300}, {1000, 1000}, {65535, 65535}};
    for (const auto& c : cases) {
        EventBlockDesc d;
        d.maxObjects = c.stored;
        EXPECT_EQ(loadBlock(writer::writeEventBlock(d, false))->maxObjects, c.held) << c.stored;
    }
}

TEST(CEventProgram, NoQualifiersMeansNoTable) {
    auto p = loadBlock(writer::writeEventBlock(EventBlockDesc{}, false));
    EXPECT_EQ(p->nQualifiers, 0);
    EXPECT_TRUE(p->qualifiers.empty());
    EXPECT_EQ(p->nEvents, 0);
    EXPECT_TRUE(p->events.empty());
}

TEST(CEventProgram, SectionsSplitAndSurroundedByOtherBytes) {
    const auto desc = fullBlock();
    writer::ByteWriter w;
    const std::vector<uint8_t> junk = {'a', 'b', 'c', 'd'};
    w.raw(junk);
    writer::writeEventHeader(w, desc);
    w.raw(junk);
    w.raw(junk);
    writer::writeEventCount(w, static_cast<int>(desc.lines.size()));
    // The span only refers to desc.lines, so desc has to outlive it. Its two parts are written as
    // separate sections under one count, and the second continues where the first stopped: one
    // line, then three.
    std::span<const EventLineDesc> lines(desc.lines);
    writer::writeEventLines(w, lines.first(1));
    w.raw(junk);
    writer::writeEventLines(w, lines.subspan(1));
    w.raw(junk);
    writer::writeEventEnd(w);
    // Taken before the extra bytes are appended, so it is the exact position at which load has to
    // stop.
    const size_t markerEnd = w.size();
    // Nothing after the end marker is read.
    w.raw(std::vector<uint8_t>{'E', 'R', 'e', 'v', 0xFF, 0xFF});

    Reader r(w.take());
    CEventProgram p;
    // The size given here includes the six bytes after the marker, so it is the marker and not the
    // size that ends the reading.
    p.load(r.file, r.bytes.size());
    EXPECT_EQ(r.file.getFilePointer(), markerEnd);
    expectHeader(p, desc);
    expectLines(p, desc.lines, {MISSING});
}

TEST(CEventProgram, LinesContinueAtTheirStoredSize) {
    // Bytes past the actions of a line, a condition or an action are skipped.
    auto first = line({condition(code(-1, -3))}, {action(code(0, OBJ_SYSTEM))});
    first.trailing = std::vector<uint8_t>(40, 0x11);
    first.conditions[0].trailing = {0x22, 0x22};
    first.actions[0].trailing = std::vector<uint8_t>(20, 0x33);
    EventBlockDesc d;
    // The second line is what reveals a wrong step. If reading went on right after the last known
    // field, the 0x33 or 0x11 filler would be taken for the next record instead.
    d.lines = {first, line({condition(code(-6, OBJ_SYSTEM))}, {})};
    auto p = loadBlock(writer::writeEventBlock(d, false));
    expectLines(*p, d.lines, {MISSING});
}

TEST(CEventProgram, FewerLinesThanCountedKeepsThoseRead) {
    // A count is not bounded by the bytes its lines would need.
    for (int counted : {6, 100000, 1 << 20}) {
        SCOPED_TRACE(counted);
        EventBlockDesc d = fullBlock();
        // The smallest count tried is 6, so the four lines of the block must stay below it, or
        // that round would no longer test a shortage.
        ASSERT_LT(d.lines.size(), 6u);
        // 1 << 20 is the largest count accepted here; one more is refused in
        // InflatedCountsAndSizesAreDataErrors. The lines themselves are unchanged, so the end
        // marker comes before the count is reached.
        d.nEvents = counted;
        auto p = loadBlock(writer::writeEventBlock(d, false));
        expectLines(*p, d.lines, {MISSING});
    }
}

TEST(CEventProgram, BlockWithoutHeaderStillHasItsObjectSlots) {
    writer::ByteWriter w;
    writer::writeEventCount(w, 0);
    writer::writeEventEnd(w);
    auto p = loadBlock(w.take());
    EXPECT_EQ(p->maxObjects, 300);
}

struct RecordingEnum : IEnum {
    std::vector<int> handles;
    int enumerate(int handle) override {
        handles.push_back(handle);
        return 77; // a replacement the event program does not store
    }
};

TEST(CEventProgram, EnumSoundsReportsSampleParametersInLineOrder) {
    const auto desc = fullBlock();
    auto p = loadBlock(writer::writeEventBlock(desc, false));
    // Codes 6 and 35 are sounds to load; 36 is not reported.
    for (int round = 0; round < 2; ++round) {
        // A new bank for each round keeps the records apart. If the first call had stored the
        // returned 77, the second round would record 77 twice in place of 3 and 8.
        RecordingEnum bank;
        p->enumSounds(bank);
        EXPECT_EQ(bank.handles, (std::vector<int>{3, 8})) << "round " << round;
    }
    // Nothing was consumed or replaced: the lines read as loaded.
    expectLines(*p, desc.lines, {MISSING});
}

// Every prefix of a block misses at least its end marker.
TEST(CEventProgram, TruncatedBlocksAreDataErrors) {
    for (bool unicode : {false, true}) {
        const auto bytes = writer::writeEventBlock(fullBlock(), unicode);
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << "cut at " << cut << " unicode " << unicode);
            // The data itself ends at the cut: reading on would leave the buffer.
            {
                Reader r(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut), unicode);
                CEventProgram p;
                EXPECT_THROW(p.load(r.file, cut), DataError);
            }
            // The chunk ends at the cut but the data goes on.
            {
                Reader r(bytes, unicode);
                CEventProgram p;
                EXPECT_THROW(p.load(r.file, cut), DataError);
                // The bytes beyond the cut do exist in this buffer, so an overrun would go
                // unnoticed by the throw alone. The file position shows that reading stayed within
                // the given size.
                EXPECT_LE(r.file.getFilePointer(), cut);
            }
        }
    }
}

TEST(CEventProgram, InflatedCountsAndSizesAreDataErrors) {
    struct Case {
        const char* name;
        void (*change)(EventBlockDesc&);
    };
    // Each case makes one change to the description and leaves the rest alone. With nCond 3 on the
    // first line, which has two conditions, the third read begins at the first action. With
    // nParams 2 on its second action, which has one parameter, the next read begins at the
    // trailing bytes 1, 2, 3.
    const Case cases[] = {
        {"qualifier count", [](EventBlockDesc& d) { d.nQualifiers = 60000; }},
        {"line count beyond any table", [](EventBlockDesc& d) { d.nEvents = (1 << 20) + 1; }},
        {"negative line count", [](EventBlockDesc& d) { d.nEvents = -1; }},
        {"more lines than counted", [](EventBlockDesc& d) { d.nEvents = 1; }},
        {"conditions of a line", [](EventBlockDesc& d) { d.lines[1].nCond = 255; }},
        {"actions of a line", [](EventBlockDesc& d) { d.lines[1].nAct = 200; }},
        {"one condition too many", [](EventBlockDesc& d) { d.lines[0].nCond = 3; }},
        {"parameters of a condition", [](EventBlockDesc& d) { d.lines[1].conditions[1].nParams = 255; }},
        {"parameters of an action", [](EventBlockDesc& d) { d.lines[0].actions[1].nParams = 2; }},
        {"line size past the block", [](EventBlockDesc& d) { d.lines.back().size = 30000; }},
        {"line size 0", [](EventBlockDesc& d) { d.lines[0].size = 0; }},
        {"line size stored positive", [](EventBlockDesc& d) { d.lines[0].size = -16; }},
        {"line size below its head", [](EventBlockDesc& d) { d.lines[2].size = 8; }},
        {"condition size past its line", [](EventBlockDesc& d) { d.lines[0].conditions[0].size = 2000; }},
        {"condition size 0", [](EventBlockDesc& d) { d.lines[0].conditions[0].size = 0; }},
        {"condition size below its head", [](EventBlockDesc& d) { d.lines[0].conditions[0].size = 15; }},
        {"action size below its head", [](EventBlockDesc& d) { d.lines[0].actions[0].size = 13; }},
        {"action size past its line", [](EventBlockDesc& d) { d.lines[1].actions.back().size = 5000; }},
        {"parameter size 0", [](EventBlockDesc& d) { d.lines[1].conditions[0].params[0].size = 0; }},
        {"parameter size past its condition",
         [](EventBlockDesc& d) { d.lines[1].conditions[0].params[0].size = 300; }},
        {"parameter size too small for its body",
         [](EventBlockDesc& d) { d.lines[1].conditions[1].params[0].size = 6; }},
        {"token size 0",
         [](EventBlockDesc& d) {
             std::get<writer::ExpressionDesc>(d.lines[0].conditions[1].params[1].body).tokens[0].size = 0;
         }},
        {"token size past its parameter",
         [](EventBlockDesc& d) {
             std::get<writer::ExpressionDesc>(d.lines[0].conditions[1].params[1].body).tokens[0].size = 100;
         }},
        {"expression without end token",
         [](EventBlockDesc& d) {
             // Removing the last token takes away the end token and leaves the long -7 alone, so
             // the reader runs out of parameter before the expression is closed.
             std::get<writer::ExpressionDesc>(d.lines[0].conditions[1].params[1].body).tokens.pop_back();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = fullBlock();
        c.change(d);
        const auto bytes = writer::writeEventBlock(d, false);
        Reader r(bytes);
        CEventProgram p;
        EXPECT_THROW(p.load(r.file, bytes.size()), DataError);
    }
}

TEST(CEventProgram, MalformedLayoutsAreDataErrors) {
    const auto desc = fullBlock();
    std::span<const EventLineDesc> lines(desc.lines);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    {
        writer::ByteWriter w;
        writer::writeEventHeader(w, desc);
        writer::writeEventLines(w, lines);
        writer::writeEventEnd(w);
        cases.push_back({"lines before the count", w.take()});
    }
    {
        writer::ByteWriter w;
        writer::writeEventHeader(w, desc);
        // The count of 3 has room for the first section of two lines but not for the second, which
        // would bring the total to four. The check therefore has to add up the sections.
        writer::writeEventCount(w, 3);
        writer::writeEventLines(w, lines.first(2));
        writer::writeEventLines(w, lines.subspan(2));
        writer::writeEventEnd(w);
        cases.push_back({"second section past the count", w.take()});
    }
    {
        writer::ByteWriter w;
        writer::writeEventHeader(w, desc);
        writer::writeEventCount(w, 4);
        writer::writeEventLines(w, lines);
        w.raw(std::vector<uint8_t>(10, 'x'));
        cases.push_back({"no end marker", w.take()});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reader r(c.bytes);
        CEventProgram p;
        EXPECT_THROW(p.load(r.file, c.bytes.size()), DataError);
    }

    // A chunk that claims more than the data holds.
    Reader r(writer::writeEventBlock(desc, false));
    // The block itself is complete and has its end marker, and a size just one byte too large is
    // still refused.
    CEventProgram p;
    EXPECT_THROW(p.load(r.file, r.bytes.size() + 1), DataError);
}

} // namespace
