// The movements block of a definition: the directory, every type's fields,
// path steps at their own sizes, plug-in names, and damaged blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "Movements/CMoveDefBall.h"
#include "Movements/CMoveDefExtension.h"
#include "Movements/CMoveDefGeneric.h"
#include "Movements/CMoveDefList.h"
#include "Movements/CMoveDefMouse.h"
#include "Movements/CMoveDefPath.h"
#include "Movements/CMoveDefPlatform.h"
#include "Movements/CMoveDefRace.h"
#include "Services/ByteArray.h"
#include "Services/CFile.h"
#include "Services/DataError.h"
#include "writer/ByteWriter.h"
#include "writer/JsonDescription.h"
#include "writer/ObjectWriter.h"

namespace {

using writer::MovementDesc;

// The block of an object-common record made by the writer.
std::vector<uint8_t> blockOf(const std::vector<MovementDesc>& moves, bool unicode = false) {
    // Cuts the movements block out of a whole record, so the loader is tested on the bytes the
    // writer really produces. The end of the record serves as the end of the block.
    writer::ObjectCommonDesc c;
    c.movements = moves;
    const std::vector<uint8_t> record = writer::objectCommonRecord(c, unicode);
    // The block's offset is a 16-bit value stored low byte first at byte 36 of the record.
    const size_t at = record[36] | (record[37] << 8);
    return {record.begin() + static_cast<std::ptrdiff_t>(at), record.end()};
}

// The byte array and the file end with this function. The list is used afterwards, so names, steps
// and parameters have to be copied out of the block while it loads.
std::unique_ptr<CMoveDefList> load(const std::vector<uint8_t>& block, bool unicode = false) {
    ByteArray bytes{block};
    CFile file(&bytes);
    file.setUnicode(unicode);
    auto list = std::make_unique<CMoveDefList>();
    // The block's size is the bound against which offsets and names are checked.
    list->load(file, block.size());
    return list;
}

// Neither a missing index nor a wrong class is ignored: both throw, and neither throws DataError.
// The reference is valid only as long as the list lives.
template <typename T> const T& as(const CMoveDefList& l, size_t i) {
    const auto* d = dynamic_cast<const T*>(l.moveList.at(i).get());
    if (d == nullptr) throw std::runtime_error("entry of another class");
    return *d;
}

// Gives the fields of a type different values, so that two swapped fields or a wrong width show
// up. The same entries are loaded with both string widths, because only the names may change their
// size.
TEST(MoveDefinitions, EveryTypeReadsItsFields) {
    std::vector<MovementDesc> m(8);
    m[0].control = 2;
    m[0].moveAtStart = 0;
    m[0].options = 1;
    // Bits 3 and 31. The top bit makes the stored number negative and must survive the trip.
    m[0].dirAtStart = static_cast<int32_t>(0x80000008u);
    m[1].type = 1;
    m[1].params["mmDx"] = -10;
    m[1].params["mmFx"] = 20;
    m[1].params["mmDy"] = -30;
    m[1].params["mmFy"] = 40;
    // Above 0x7FFF, so reading the flags as a signed 16-bit value would give a negative number.
    m[1].params["mmFlags"] = 0xBEEF;
    m[2].type = 2;
    m[2].params["mrSpeed"] = 50;
    m[2].params["mrAcc"] = 60;
    m[2].params["mrDec"] = 70;
    m[2].params["mrRot"] = 80;
    m[2].params["mrBounceMult"] = 90;
    m[2].params["mrAngles"] = 3;
    m[2].params["mrOkReverse"] = 1;
    m[3].type = 3;
    m[3].params["mgSpeed"] = 0x8000;
    m[3].params["mgAcc"] = 11;
    m[3].params["mgDec"] = 12;
    m[3].params["mgBounceMult"] = 13;
    m[3].params["mgDir"] = static_cast<int32_t>(0xF0F0F0F0u);
    m[4].type = 4;
    m[4].params["mbSpeed"] = 21;
    m[4].params["mbBounce"] = 22;
    m[4].params["mbAngles"] = 2;
    m[4].params["mbSecurity"] = 24;
    m[4].params["mbDecelerate"] = 25;
    m[5].type = 9;
    m[5].params["mpSpeed"] = 31;
    m[5].params["mpAcc"] = 32;
    m[5].params["mpDec"] = 33;
    m[5].params["mpJumpControl"] = 3;
    m[5].params["mpGravity"] = 35;
    m[5].params["mpJump"] = 36;
    m[6].type = 5;
    m[6].params["mtMinSpeed"] = 5;
    m[6].params["mtMaxSpeed"] = 50;
    m[6].params["mtLoop"] = 1;
    m[6].params["mtReverse"] = 1;
    // The three empty fields are the cosine, the sine and the length, which the writer then
    // derives from the distances. For (-30, 40) the length is 50, the cosine -30 / 50 * 16384 =
    // -9830 and the sine 40 / 50 * 16384 = 13107, both with the fraction dropped.
    m[6].steps = {{7, 24, 0, 100, std::nullopt, std::nullopt, std::nullopt, 3, u"gate"},
                  {9, 0, -30, 40, std::nullopt, std::nullopt, std::nullopt, 0, u""}};
    m[7].type = 14;
    m[7].moduleName = u"Some-Mover.mvx";
    m[7].mvtID = 77;
    // The first 14 bytes lie between the common head and the parameters and are not part of what
    // the definition keeps. Only 1, 2, 3 come back.
    m[7].data = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3};

    for (bool unicode : {false, true}) {
        SCOPED_TRACE(unicode ? "16-bit strings" : "8-bit strings");
        const auto l = load(blockOf(m, unicode), unicode);
        // Checked before the entries are read, since the lines below index the list.
        ASSERT_EQ(l->nMovements, 8);
        ASSERT_EQ(l->moveList.size(), 8u);
        const CMoveDef& s = *l->moveList[0];
        EXPECT_EQ(s.mvType, 0);
        EXPECT_EQ(s.mvControl, 2);
        EXPECT_EQ(s.mvMoveAtStart, 0);
        EXPECT_EQ(s.mvOpt, 1);
        EXPECT_EQ(s.mvDirAtStart, static_cast<int32_t>(0x80000008u));

        const auto& mouse = as<CMoveDefMouse>(*l, 1);
        EXPECT_EQ(mouse.mmDx, -10); // signed
        EXPECT_EQ(mouse.mmFx, 20);
        EXPECT_EQ(mouse.mmDy, -30);
        EXPECT_EQ(mouse.mmFy, 40);
        EXPECT_EQ(mouse.mmFlags, 0xBEEF);

        const auto& race = as<CMoveDefRace>(*l, 2);
        EXPECT_EQ(race.mrSpeed, 50);
        EXPECT_EQ(race.mrAcc, 60);
        EXPECT_EQ(race.mrDec, 70);
        EXPECT_EQ(race.mrRot, 80);
        EXPECT_EQ(race.mrBounceMult, 90);
        EXPECT_EQ(race.mrAngles, 3);
        EXPECT_EQ(race.mrOkReverse, 1);

        const auto& gen = as<CMoveDefGeneric>(*l, 3);
        EXPECT_EQ(gen.mgSpeed, 32768); // unsigned
        EXPECT_EQ(gen.mgAcc, 11);
        EXPECT_EQ(gen.mgDec, 12);
        EXPECT_EQ(gen.mgBounceMult, 13);
        EXPECT_EQ(gen.mgDir, static_cast<int32_t>(0xF0F0F0F0u));

        const auto& ball = as<CMoveDefBall>(*l, 4);
        EXPECT_EQ(ball.mbSpeed, 21);
        EXPECT_EQ(ball.mbBounce, 22);
        EXPECT_EQ(ball.mbAngles, 2);
        EXPECT_EQ(ball.mbSecurity, 24);
        EXPECT_EQ(ball.mbDecelerate, 25);

        const auto& plat = as<CMoveDefPlatform>(*l, 5);
        EXPECT_EQ(plat.mpSpeed, 31);
        EXPECT_EQ(plat.mpAcc, 32);
        EXPECT_EQ(plat.mpDec, 33);
        EXPECT_EQ(plat.mpJumpControl, 3);
        EXPECT_EQ(plat.mpGravity, 35);
        EXPECT_EQ(plat.mpJump, 36);

        const auto& path = as<CMoveDefPath>(*l, 6);
        EXPECT_EQ(path.mtNumber, 2);
        EXPECT_EQ(path.mtMinSpeed, 5);
        EXPECT_EQ(path.mtMaxSpeed, 50);
        EXPECT_EQ(path.mtLoop, 1);
        // Not set in the description above, so this checks the default between two flags that are
        // set.
        EXPECT_EQ(path.mtRepos, 0);
        EXPECT_EQ(path.mtReverse, 1);
        ASSERT_EQ(path.steps.size(), 2u);
        EXPECT_EQ(path.steps[0].mdSpeed, 7);
        EXPECT_EQ(path.steps[0].mdDir, 24);
        EXPECT_EQ(path.steps[0].mdDy, 100);
        // 16384 stands for 1, and this step goes straight down, so the sine is at its full value.
        EXPECT_EQ(path.steps[0].mdSinus, 16384);
        EXPECT_EQ(path.steps[0].mdLength, 100);
        EXPECT_EQ(path.steps[0].mdPause, 3);
        EXPECT_EQ(path.steps[0].mdName, std::optional<std::u16string>(u"gate"));
        EXPECT_EQ(path.steps[1].mdDx, -30);
        EXPECT_EQ(path.steps[1].mdLength, 50);
        EXPECT_EQ(path.steps[1].mdCosinus, -9830);
        EXPECT_EQ(path.steps[1].mdSinus, 13107);
        EXPECT_EQ(path.steps[1].mdName, std::nullopt); // an empty name is no node

        const auto& ext = as<CMoveDefExtension>(*l, 7);
        EXPECT_EQ(ext.moduleName, u"Some-Mover"); // 14 characters, 4 dropped
        EXPECT_EQ(ext.mvtID, 77);
        EXPECT_EQ(ext.data, (std::vector<uint8_t>{1, 2, 3}));
    }
}

// A block built by hand: directory entries (name offset, id, record offset,
// record length) and records at chosen places.
struct Block {
    // Everything is appended here, and the directory is patched afterwards, once the offsets are
    // known.
    writer::ByteWriter w;
    // Reserves the count and 16 zeroed bytes per entry. The first thing written after it therefore
    // lies at 4 + 16 * n: 20 for one entry, 36 for two.
    explicit Block(int n) {
        w.i32(n);
        w.zeros(16 * static_cast<size_t>(n));
    }
    // Offsets count from the start of the block. The values go in unchecked, which lets the tests
    // store offsets and lengths that lead outside.
    void entry(int i, int32_t nameAt, int32_t id, int32_t at, int32_t length) {
        const size_t d = 4 + 16 * static_cast<size_t>(i);
        w.patchI32(d, nameAt);
        w.patchI32(d + 4, id);
        w.patchI32(d + 8, at);
        w.patchI32(d + 12, length);
    }
    // A record head; answers its offset.
    size_t head(int type, int control = 0) {
        // The head has 12 bytes: control, type, the two one-byte fields, two bytes of padding and
        // the direction mask. The fields of the type follow directly.
        const size_t at = w.size();
        w.u16(control);
        w.u16(type);
        w.u8(1);
        w.u8(0);
        w.u16(0);
        w.i32(0);
        return at;
    }
    std::vector<uint8_t> bytes() const { return w.bytes(); }
};

TEST(MoveDefinitions, RecordsAreReachedByTheirOffsets) {
    // Record 1 lies before record 0, and record 0 is longer than its type
    // reads (the tail would be read as record 1 by a sequential reader).
    Block b(2);
    // Record 1 starts at 36, right behind the two directory entries, and takes 12 bytes of head
    // and 10 of fields. Record 0 therefore starts at 58.
    const size_t r1 = b.head(4);
    for (int v : {40, 50, 1, 60, 70})
        b.w.u16(v);
    // The control of 4 differs from record 1's 0, so the check of mvControl also shows which head
    // was read.
    const size_t r0 = b.head(3, 4);
    for (int v : {10, 20, 30, 0})
        b.w.u16(v);
    b.w.i32(0x00FF00FF);
    // Surplus bytes that no field of this type covers. The stored length includes them.
    b.w.zeros(30);
    b.entry(0, 0, 0, static_cast<int32_t>(r0), static_cast<int32_t>(b.w.size() - r0));
    b.entry(1, 0, 0, static_cast<int32_t>(r1), static_cast<int32_t>(r0 - r1));
    const auto l = load(b.bytes());
    ASSERT_EQ(l->nMovements, 2);
    EXPECT_EQ(as<CMoveDefGeneric>(*l, 0).mgSpeed, 10);
    EXPECT_EQ(as<CMoveDefGeneric>(*l, 0).mgDir, 0x00FF00FF);
    EXPECT_EQ(l->moveList[0]->mvControl, 4);
    EXPECT_EQ(as<CMoveDefBall>(*l, 1).mbSpeed, 40);
    EXPECT_EQ(as<CMoveDefBall>(*l, 1).mbDecelerate, 70);
}

TEST(MoveDefinitions, PathStepsFollowTheirOwnSizes) {
    // Steps of 24, 18 and 30 bytes: the second at offset 46, the third at
    // 64 of the record, whatever their names' lengths.
    Block b(1);
    // The head's 12 bytes, the step count's 2 and 8 more for the path's own fields put the first
    // step at 22.
    const size_t r = b.head(5);
    b.w.u16(3);
    b.w.zeros(8);
    // Writes one step and answers its offset in the record. A step has 16 fixed bytes and then the
    // name with its closing zero, so the size given must be at least 17 plus the name's length.
    auto step = [&](int size, int speed, const char* name) {
        const size_t s = b.w.size();
        // The first byte of a step is not used to find the next one. A value that fits no step
        // here would lead astray a reader that took it for the size.
        b.w.u8(0xEE);
        b.w.u8(size);
        b.w.u8(speed);
        b.w.u8(0);
        b.w.zeros(12);
        b.w.string(std::string_view(name));
        // Pads up to the stated size. Step "a" ends after 18 of its 24 bytes, so a reader going on
        // from the end of the name would land in the filler.
        while (b.w.size() < s + static_cast<size_t>(size))
            b.w.u8(0xAA);
        return s - r;
    };
    // These calls also build the record, so their order is the order of the steps: 22 + 24 = 46
    // and 46 + 18 = 64.
    EXPECT_EQ(step(24, 1, "a"), 22u);
    EXPECT_EQ(step(18, 2, ""), 46u);
    EXPECT_EQ(step(30, 3, "third"), 64u);
    b.entry(0, 0, 0, static_cast<int32_t>(r), static_cast<int32_t>(b.w.size() - r));
    const auto l = load(b.bytes());
    const auto& path = as<CMoveDefPath>(*l, 0);
    ASSERT_EQ(path.steps.size(), 3u);
    EXPECT_EQ(path.steps[0].mdSpeed, 1);
    EXPECT_EQ(path.steps[1].mdSpeed, 2);
    EXPECT_EQ(path.steps[2].mdSpeed, 3);
    EXPECT_EQ(path.steps[2].mdName, std::optional<std::u16string>(u"third"));
}

TEST(MoveDefinitions, PlugInEntries) {
    // A 12-character name keeps 8; a 26-byte record has no parameters.
    Block b(1);
    // The head and the 14 bytes after it make up the 26 bytes given as the record's length. The
    // name lies behind the record and is reached by its own offset.
    const size_t r = b.head(14);
    b.w.zeros(14);
    const size_t name = b.w.size();
    b.w.string(std::string_view("physics1.mvx"));
    b.entry(0, static_cast<int32_t>(name), 9, static_cast<int32_t>(r), 26);
    const auto l = load(b.bytes());
    const auto& ext = as<CMoveDefExtension>(*l, 0);
    EXPECT_EQ(ext.moduleName, u"physics1");
    EXPECT_EQ(ext.mvtID, 9);
    EXPECT_TRUE(ext.data.empty());
}

TEST(MoveDefinitions, EmptyBlocksShortRecordsAndUnknownTypes) {
    EXPECT_EQ(load(blockOf({}))->nMovements, 0);
    {
        // A head at the block's end: the type's fields read as 0.
        Block b(1);
        // The record consists of the head alone, and the block ends with it. A complete head is
        // enough for the entry to load.
        const size_t r = b.head(9);
        b.entry(0, 0, 0, static_cast<int32_t>(r), 12);
        const auto l = load(b.bytes());
        EXPECT_EQ(as<CMoveDefPlatform>(*l, 0).mpSpeed, 0);
    }
    {
        // A type without a definition class becomes a static entry.
        Block b(1);
        // The control of 3 shows that the rest of the head is kept although the type is replaced
        // by 0.
        const size_t r = b.head(7, 3);
        b.entry(0, 0, 0, static_cast<int32_t>(r), 12);
        const auto l = load(b.bytes());
        EXPECT_EQ(l->moveList[0]->mvType, 0);
        EXPECT_EQ(l->moveList[0]->mvControl, 3);
    }
}

// Each block breaks one rule, and each must end in DataError rather than in a read beyond the
// block or another kind of exception.
TEST(MoveDefinitions, DamagedBlocksAreDataErrors) {
    struct Case {
        const char* what;
        std::function<std::vector<uint8_t>()> block;
    };
    // One real step, whatever count is claimed. It starts at byte 22 of the record and has 17
    // bytes, the last being the name's zero or an unclosed 'x', so the block ends right behind it.
    auto pathWith = [](int steps, int stepSize, bool terminated) {
        Block b(1);
        const size_t r = b.head(5);
        b.w.u16(steps);
        b.w.zeros(8);
        b.w.u8(0);
        b.w.u8(stepSize);
        b.w.zeros(14);
        b.w.u8(terminated ? 0 : 'x');
        b.entry(0, 0, 0, static_cast<int32_t>(r), static_cast<int32_t>(b.w.size() - r));
        return b.bytes();
    };
    const Case cases[] = {
        {"a count beyond the directory",
         [] {
             // The block has room for one entry, 20 bytes, while 5000 would need more than 80,000.
             Block b(1);
             b.w.patchI32(0, 5000);
             return b.bytes();
         }},
        {"a negative count",
         [] {
             // Without a directory the count is the whole block, so nothing but its sign can be at
             // fault.
             Block b(0);
             b.w.patchI32(0, -1);
             return b.bytes();
         }},
        {"a record outside the block",
         [] {
             Block b(1);
             b.entry(0, 0, 0, 4000, 12);
             return b.bytes();
         }},
        {"a record head cut off by the block's end",
         [] {
             Block b(1);
             // The head occupies bytes 20 to 31. Starting 4 bytes later leaves 8 of the 12 that a
             // head needs.
             const size_t r = b.head(0);
             b.entry(0, 0, 0, static_cast<int32_t>(r + 4), 12);
             return b.bytes();
         }},
        {"a plug-in name outside the block",
         [] {
             Block b(1);
             const size_t r = b.head(14);
             // The record itself is in order, so only the name's offset can raise the error.
             b.entry(0, 9000, 0, static_cast<int32_t>(r), 12);
             return b.bytes();
         }},
        {"a plug-in name without its end",
         [] {
             Block b(1);
             const size_t r = b.head(14);
             const size_t name = b.w.size();
             // The last byte of the block, with no zero after it. The search for the end of the
             // name has to stop at the block's end.
             b.w.u8('a');
             b.entry(0, static_cast<int32_t>(name), 0, static_cast<int32_t>(r), 12);
             return b.bytes();
         }},
        {"path steps past the record", [&] { return pathWith(2, 17, true); }},
        {"a path step longer than the block, with a step after it", [&] { return pathWith(2, 200, true); }},
        {"a step name without its end", [&] { return pathWith(1, 17, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(load(c.block()), DataError);
    }
    // Steps may share their bytes: sizes of 0 read the same step again; the
    // last step's size leads nowhere and may pass the block.
    EXPECT_EQ(as<CMoveDefPath>(*load(pathWith(3, 0, true)), 0).steps.size(), 3u);
    // The definitions live until the end of the full expression, which is long enough to read the
    // size from the temporary list.
    EXPECT_EQ(as<CMoveDefPath>(*load(pathWith(1, 200, true)), 0).steps.size(), 1u);
}

// A plug-in entry keeps length - 26 bytes, never fewer than 0 and never more than the block still
// holds: a length of 30 gives 4, 8 gives none, and 5000 gives the 10 that are left.
TEST(MoveDefinitions, OnlyThePlugInTypeReadsTheRecordLength) {
    // A mouse record and a plug-in record with 4 parameter bytes, then 6
    // bytes of the block after them; the stored length varies.
    struct Case {
        const char* what;
        int32_t length;
        std::vector<uint8_t> data;
    };
    const Case cases[] = {
        {"the record's own length", 26 + 4, {1, 2, 3, 4}},
        {"below the head", 8, {}},
        {"negative", -100, {}},
        {"no parameters", 26, {}},
        {"past the block: the parameters up to its end", 5000, {1, 2, 3, 4, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block b(2);
        const size_t name = b.w.size();
        b.w.string(std::string_view("mover.mvx"));
        // Gets the same stored length as the plug-in record, even when it is negative, and its
        // fields must come out unchanged.
        const size_t mouse = b.head(1);
        b.w.s16(-10);
        b.w.s16(20);
        const size_t ext = b.head(14);
        b.w.zeros(14);
        for (int v : {1, 2, 3, 4})
            b.w.u8(v);
        // Lies behind the record but inside the block. These bytes appear in the parameters only
        // when the stored length reaches past the record.
        for (int k = 0; k < 6; ++k)
            b.w.u8(0xAA);
        b.entry(0, 0, 0, static_cast<int32_t>(mouse), c.length);
        b.entry(1, static_cast<int32_t>(name), 5, static_cast<int32_t>(ext), c.length);
        const auto l = load(b.bytes());
        EXPECT_EQ(as<CMoveDefMouse>(*l, 0).mmDx, -10);
        EXPECT_EQ(as<CMoveDefMouse>(*l, 0).mmFx, 20);
        EXPECT_EQ(as<CMoveDefExtension>(*l, 1).moduleName, u"mover");
        EXPECT_EQ(as<CMoveDefExtension>(*l, 1).data, c.data);
    }
}

// A small block can ask for a huge result when its entries overlap. The loader therefore limits
// the total it takes in, not just single offsets: one large entry or 40 medium ones load, and many
// copies are refused.
TEST(MoveDefinitions, SharedRecordsCannotMultiplyWhatLoads) {
    // n directory entries all pointing at one record (and one name).
    auto sharing = [](int n, auto&& record) {
        // The record builder is passed in, and the name is written after it, so the distance
        // between the two is the record's length. Every entry then gets the same three values.
        Block b(n);
        const size_t r = record(b);
        const size_t name = b.w.size();
        b.w.string(std::string(4000, 'n'));
        for (int i = 0; i < n; ++i)
            b.entry(i, static_cast<int32_t>(name), 0, static_cast<int32_t>(r), static_cast<int32_t>(name - r));
        return b.bytes();
    };
    // A path of 65535 steps of size 0 reads one step 65535 times.
    auto path = [](Block& b) {
        // The record is 39 bytes long, yet it describes 65535 steps, because a step size of 0
        // leads back to the same step.
        const size_t r = b.head(5);
        b.w.u16(65535);
        b.w.zeros(8);
        b.w.u8(0);
        b.w.u8(0);
        b.w.zeros(14);
        b.w.u8(0);
        return r;
    };
    auto plugIn = [](Block& b) {
        const size_t r = b.head(14);
        // 14 bytes before the parameters and 20,000 bytes of parameters, which each entry copies
        // for itself.
        b.w.zeros(14 + 20000);
        return r;
    };
    const auto one = load(sharing(1, path));
    EXPECT_EQ(as<CMoveDefPath>(*one, 0).steps.size(), 65535u);
    // 40 * 20,000 = 800,000 parameter bytes are still accepted, and the 2,000,000 of 100 entries
    // are not.
    EXPECT_EQ(load(sharing(40, plugIn))->nMovements, 40);
    // 100 * 65535 is over 6.5 million steps out of a block of a few thousand bytes.
    EXPECT_THROW(load(sharing(100, path)), DataError);
    EXPECT_THROW(load(sharing(100, plugIn)), DataError);
    // A plug-in record without parameters, whose 4,000-character name is
    // shared by 300 entries.
    EXPECT_THROW(load(sharing(300,
                              [](Block& b) {
                                  // With no parameters only the names add up: 300 * 4,000 =
                                  // 1,200,000 characters. Names must count towards the limit too.
                                  const size_t r = b.head(14);
                                  b.w.zeros(14);
                                  return r;
                              })),
                 DataError);
}

// Takes the path from the JSON text through the writer's record to the loaded definitions, so the
// type names and parameter names are checked against the fields they must reach.
TEST(MoveDefinitions, DescribedInJson) {
    const auto desc = writer::parseAppDescription(nlohmann::json::parse(R"({ "objects": [{ "common": {
        "movements": [
          { "type": "MVTYPE_GENERIC", "control": 1, "params": { "mgSpeed": 40, "mgAcc": 20, "mgDir": -1 } },
          { "type": "MVTYPE_EXT", "moduleName": "Orbit.mvx", "mvtID": 3,
            "data": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 6] },
          { "type": "MVTYPE_PLATFORM", "params": { "mpGravity": 8, "mpJump": 12 } } ] } }] })"),
                                                 ".");
    // Stops here if the object is missing, because the next step reads its record.
    ASSERT_EQ(desc.objects.size(), 1u);
    // The common record the description produced.
    const auto l = [&] {
        const std::vector<uint8_t>& record = *desc.objects[0].properties;
        // The same offset field as in blockOf, but taken from the record that the parser stored
        // with the object.
        const size_t at = record[36] | (record[37] << 8);
        return load({record.begin() + static_cast<std::ptrdiff_t>(at), record.end()});
    }();
    ASSERT_EQ(l->nMovements, 3);
    EXPECT_EQ(as<CMoveDefGeneric>(*l, 0).mgSpeed, 40);
    // -1 sets all 32 bits of the mask, which must come through the JSON number unchanged.
    EXPECT_EQ(as<CMoveDefGeneric>(*l, 0).mgDir, -1);
    EXPECT_EQ(l->moveList[0]->mvControl, 1);
    EXPECT_EQ(as<CMoveDefExtension>(*l, 1).moduleName, u"Orbit");
    EXPECT_EQ(as<CMoveDefExtension>(*l, 1).mvtID, 3);
    // The 14 leading zeros of the description are skipped, as they are for an entry built in code.
    EXPECT_EQ(as<CMoveDefExtension>(*l, 1).data, (std::vector<uint8_t>{5, 6}));
    EXPECT_EQ(as<CMoveDefPlatform>(*l, 2).mpGravity, 8);
    EXPECT_EQ(as<CMoveDefPlatform>(*l, 2).mpJump, 12);
}

} // namespace
