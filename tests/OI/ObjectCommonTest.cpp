// The object-common record of definitions of kind 2 and above: its head,
// the blocks it points to, the per-frame load cycle, and damaged records.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../Application/AppFixture.h"
#include "Animations/CAnimHeader.h"
#include "Application/CRunFrame.h"
#include "Banks/CImageBank.h"
#include "Movements/CMoveDefList.h"
#include "OI/CDefStrings.h"
#include "OI/CDefValues.h"
#include "OI/COI.h"
#include "OI/CObjectCommon.h"
#include "Services/DataError.h"
#include "writer/ObjectWriter.h"

namespace {

using writer::ObjectCommonDesc;

// The record goes in as raw bytes, so a test can damage it or give the same bytes to definitions
// of different kinds.
writer::ObjectInfoDesc definition(int handle, std::vector<uint8_t> record, int type = 2) {
    writer::ObjectInfoDesc oi;
    oi.handle = handle;
    oi.type = type;
    oi.properties = std::move(record);
    return oi;
}

// Frames placing the given definitions, one level object each.
writer::AppDesc framesPlacing(std::vector<writer::ObjectInfoDesc> objects,
                              std::vector<std::vector<int>> frames, bool unicode = false) {
    writer::AppDesc d;
    d.unicode = unicode;
    d.objects = std::move(objects);
    for (const auto& handles : frames) {
        writer::FrameDesc f;
        for (int h : handles) {
            writer::LevelObjectDesc lo;
            // The size is taken before the push, so level objects are numbered 0, 1, 2 within each
            // frame.
            lo.handle = static_cast<int>(f.levelObjects.size());
            lo.oiHandle = h;
            f.levelObjects.push_back(lo);
        }
        d.frames.push_back(f);
    }
    return d;
}

// Holds one loaded application and the frame last loaded from it. Calling frame() again moves the
// same application on, so the definition list and image bank carry over from frame to frame; the
// tests of what is kept and what is dropped depend on that.
struct Loaded {
    explicit Loaded(const writer::AppDesc& d) : app(apptest::loadApp(d)) {}
    void frame(int index) {
        // The new frame object is built before the assignment destroys the previous one, and only
        // then is the frame's data loaded.
        current = std::make_unique<CRunFrame>(app.app.get());
        current->loadFullFrame(index);
    }
    // Null covers an unknown handle, a record that has not been read or has been dropped, and a
    // record of another class. The tests use it as the sign that nothing is loaded.
    CObjectCommon* common(int handle) const {
        const COI* oi = app->OIList->getOIFromHandle(handle);
        return oi != nullptr ? dynamic_cast<CObjectCommon*>(oi->oiOC.get()) : nullptr;
    }
    // Declared before the frame, so it is destroyed after it; the frame is built on a raw pointer
    // to this application.
    apptest::LoadedApp app;
    std::unique_ptr<CRunFrame> current;
};

// A description with many blocks filled in at once, so that their offsets must all be right
// together. Values are picked to show a wrong width or sign: -6 is negative and 70000 does not fit
// in 16 bits.
ObjectCommonDesc everything() {
    ObjectCommonDesc c;
    c.oeFlags = 16 | 32 | 256 | 512 | 8192;
    c.flags2 = 8 | 4 | 64;
    c.oePrefs = 0x21;
    c.qualifiers = {3, 12};
    c.identifier = 0x49525053;
    c.backColour = 0x123456;
    // The leading numbers are type, control, move at start, option and starting directions. The
    // second movement carries 12 bytes of data of its own and swaps the two switches, so mixing
    // them up would show.
    c.movements = {{0, 1, 1, 0, 0x00100008, {}, {}, {}, {}, 0},
                   {9, 2, 0, 1, 0, std::vector<uint8_t>(12, 0), {}, {}, {}, 0}};
    c.values = std::vector<int32_t>{5, -6, 70000};
    c.strings = std::vector<std::u16string>{u"one", u"", u"drei ü"};
    // Animation 1 has a single direction, 8, with speeds 20 to 60 and images 0 and 1. Slot 0 is
    // left without an animation on purpose.
    c.animations = {{1, {{8, 20, 60, 0, 0, {0, 1}}}}};
    c.extension = writer::ExtensionBlockDesc{3, 0x45585431, 77, {9, 8, 7}};
    c.fadeIn = 250;
    c.fadeOut = 500;
    return c;
}

TEST(ObjectCommon, ReadsTheHeadAndItsBlocks) {
    for (bool unicode : {false, true}) {
        SCOPED_TRACE(unicode ? "16-bit strings" : "8-bit strings");
        // The record is written with the same string width as the application, because its strings
        // are read back in the application's mode.
        Loaded l(framesPlacing({definition(4, writer::objectCommonRecord(everything(), unicode))}, {{4}},
                               unicode));
        EXPECT_EQ(l.common(4), nullptr) << "read only when a frame places it";
        l.frame(0);
        const CObjectCommon* c = l.common(4);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->ocOEFlags, 16 | 32 | 256 | 512 | 8192);
        EXPECT_EQ(c->ocFlags2, 8 | 4 | 64);
        EXPECT_EQ(c->ocOEPrefs, 0x21);
        // The two described qualifiers come first and the other six slots are filled with -1.
        EXPECT_EQ(c->ocQualifiers, (std::array<int, 8>{3, 12, -1, -1, -1, -1, -1, -1}));
        EXPECT_EQ(c->ocIdentifier, 0x49525053);
        EXPECT_EQ(c->ocBackColor, 0x123456);
        EXPECT_EQ(c->ocFadeInLength, 250);
        EXPECT_EQ(c->ocFadeOutLength, 500);
        EXPECT_EQ(c->ocVersion, 3);
        EXPECT_EQ(c->ocID, 0x45585431);
        EXPECT_EQ(c->ocPrivate, 77);
        EXPECT_EQ(c->ocExtension, (std::vector<uint8_t>{9, 8, 7}));

        ASSERT_TRUE(c->ocValues);
        EXPECT_EQ(c->ocValues->values, (std::vector<int32_t>{5, -6, 70000}));
        ASSERT_TRUE(c->ocStrings);
        EXPECT_EQ(c->ocStrings->strings, (std::vector<std::u16string>{u"one", u"", u"drei ü"}));

        ASSERT_TRUE(c->ocMovements);
        ASSERT_EQ(c->ocMovements->nMovements, 2);
        const CMoveDef& m0 = *c->ocMovements->moveList[0];
        EXPECT_EQ(m0.mvType, 0);
        EXPECT_EQ(m0.mvControl, 1);
        // The starting directions are a 32-bit word with bits 3 and 20 set; a 16-bit read would
        // lose the upper one.
        EXPECT_EQ(m0.mvDirAtStart, 0x00100008);
        const CMoveDef& m1 = *c->ocMovements->moveList[1];
        EXPECT_EQ(m1.mvType, 9);
        EXPECT_EQ(m1.mvControl, 2);
        EXPECT_EQ(m1.mvMoveAtStart, 0);
        EXPECT_EQ(m1.mvOpt, 1);

        ASSERT_TRUE(c->ocAnimations);
        const CAnimHeader& a = *c->ocAnimations;
        // The highest id is 1, so there are two slots.
        EXPECT_EQ(a.ahAnimMax, 2);
        // Slot 0 is still marked as having no animation of its own, although its pointer is filled
        // in by borrowing.
        EXPECT_EQ(a.ahAnimExists, (std::vector<int>{0, 1}));
        ASSERT_NE(a.ahAnims[1], nullptr);
        // This compares addresses: both slots share one animation object, so a change made through
        // one is seen through the other.
        EXPECT_EQ(a.ahAnims[0], a.ahAnims[1]) << "stop borrows walk";
        ASSERT_TRUE(a.ahAnims[1]->anDirs[8]);
        EXPECT_EQ(a.ahAnims[1]->anDirs[8]->adFrames, (std::vector<int>{0, 1}));
        EXPECT_EQ(a.ahAnims[1]->anDirs[8]->adMinSpeed, 20);
    }
}

// A record that is only a head must load, with null pointers for its blocks and zero fade lengths.
TEST(ObjectCommon, AbsentBlocks) {
    ObjectCommonDesc bare;
    Loaded l(framesPlacing({definition(0, writer::objectCommonRecord(bare, false))}, {{0}}));
    l.frame(0);
    const CObjectCommon* c = l.common(0);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->ocMovements);
    EXPECT_FALSE(c->ocValues);
    EXPECT_FALSE(c->ocStrings);
    EXPECT_FALSE(c->ocAnimations);
    EXPECT_FALSE(c->ocExtension);
    EXPECT_EQ(c->ocFadeInLength, 0);
    EXPECT_EQ(c->ocFadeOutLength, 0);
}

// The size field counts the 20-byte head, so the data is what lies beyond it: 24 gives 4 bytes.
// Exactly 20 gives no data at all, while 12, below the head, gives data that is present but empty.
// The optional keeps these two outcomes apart.
TEST(ObjectCommon, ExtensionBlockSizes) {
    struct Case {
        std::string name;
        int32_t size;
        std::optional<std::vector<uint8_t>> data;
    } cases[] = {
        {"head only", 20, std::nullopt},
        {"below the head", 12, std::vector<uint8_t>{}},
        {"with data", 24, std::vector<uint8_t>{1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectCommonDesc desc;
        desc.extension = writer::ExtensionBlockDesc{1, 2, 3, {1, 2, 3, 4}};
        // Four data bytes are written for every case; only the declared size changes, so the
        // result shows that the size decides how much is read.
        std::vector<uint8_t> record = writer::objectCommonRecord(desc, false);
        // The block follows the 62-byte head; its size is its first field.
        for (int i = 0; i < 4; ++i)
            record[62 + static_cast<size_t>(i)] =
                static_cast<uint8_t>(static_cast<uint32_t>(c.size) >> (8 * i));
        Loaded l(framesPlacing({definition(0, record, 40)}, {{0}}));
        l.frame(0);
        ASSERT_NE(l.common(0), nullptr);
        // The head's fields are read even when the declared size is smaller than the head.
        EXPECT_EQ(l.common(0)->ocPrivate, 3);
        EXPECT_EQ(l.common(0)->ocExtension, c.data);
    }
}

// Both definitions hold the same bytes and differ only in kind. Kind 8 drops 512, 4096 and 4 from
// 4868 and keeps 256; kind 2 keeps them all.
TEST(ObjectCommon, RichTextLosesItsDisplayOptions) {
    ObjectCommonDesc desc;
    desc.oeFlags = 512 | 4096 | 4 | 256;
    Loaded l(framesPlacing({definition(0, writer::objectCommonRecord(desc, false), 8),
                            definition(1, writer::objectCommonRecord(desc, false), 2)},
                           {{0, 1}}));
    l.frame(0);
    EXPECT_EQ(l.common(0)->ocOEFlags, 256);
    EXPECT_EQ(l.common(1)->ocOEFlags, 512 | 4096 | 4 | 256);
}

// The frames place definitions 0 and 1, then 0, then 1, then 0. Definition 0 is therefore read,
// kept, dropped and read again, and its images follow it.
TEST(ObjectCommon, RecordsFollowTheFramesThatPlaceThem) {
    writer::AppDesc d = framesPlacing({definition(0, writer::objectCommonRecord(everything(), false)),
                                       definition(1, writer::objectCommonRecord(ObjectCommonDesc{}, false))},
                                      {{0, 1}, {0}, {1}, {0}});
    for (int h = 0; h < 3; ++h) {
        writer::ImageDesc image;
        image.handle = h;
        d.images.push_back(image);
    }
    Loaded l(d);
    l.frame(0);
    // This address is good for comparison only while the record is kept. Frame 2 drops the record,
    // so the last step looks at contents instead.
    const CObjectCommon* first = l.common(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(l.common(1), nullptr);
    // The images of the animations are loaded with the frame, the others not.
    EXPECT_NE(l.app->imageBank->getImageFromHandle(0), nullptr);
    EXPECT_NE(l.app->imageBank->getImageFromHandle(1), nullptr);
    // No animation uses image 2, so placing the definitions does not bring it in.
    EXPECT_EQ(l.app->imageBank->getImageFromHandle(2), nullptr);
    EXPECT_NE(l.app->OIList->getOIFromHandle(0)->oiFlags & COI::OILF_CURFRAME, 0);

    l.frame(1);
    EXPECT_EQ(l.common(0), first) << "kept, not read again";
    EXPECT_EQ(l.common(1), nullptr);
    // The definition stays in the list when no object of the frame uses it; only its record and
    // its current-frame mark go.
    EXPECT_EQ(l.app->OIList->getOIFromHandle(1)->oiFlags & COI::OILF_CURFRAME, 0);
    l.frame(2);
    EXPECT_EQ(l.common(0), nullptr);
    // Definition 1 has no animations, so nothing in this frame still needs image 0.
    EXPECT_EQ(l.app->imageBank->getImageFromHandle(0), nullptr);
    l.frame(3);
    ASSERT_NE(l.common(0), nullptr);
    // Checking the last value shows that the second reading filled the record in full.
    EXPECT_EQ(l.common(0)->ocValues->values[2], 70000);
}

// Overwrites two bytes in place, low byte first. The record keeps its length and the index is not
// checked, so the field must lie inside it.
void putU16(std::vector<uint8_t>& r, size_t at, int v) {
    r[at] = static_cast<uint8_t>(v & 0xFF);
    r[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// The value is widened to unsigned before shifting, so a negative one gives its two's complement
// bytes: -8 is written as F8 FF FF FF.
void putI32(std::vector<uint8_t>& r, size_t at, int64_t v) {
    for (int i = 0; i < 4; ++i)
        r[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
}

// The offset of a block, from the record's head.
int at16(const std::vector<uint8_t>& r, size_t field) {
    // The low byte comes first: 3E 00 gives 62.
    return r[field] | (r[field + 1] << 8);
}

// Each case writes a sound record and then breaks one thing in it. The descriptions hold one block
// each, so that nothing follows the block and a count one too high already runs past the record's
// end.
TEST(ObjectCommon, DamagedRecordsAreDataErrors) {
    struct Case {
        std::string name;
        ObjectCommonDesc desc;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    ObjectCommonDesc values;
    values.values = std::vector<int32_t>{1, 2};
    // The string's terminator is the record's last byte, so removing one byte leaves the string
    // open.
    ObjectCommonDesc strings;
    strings.strings = std::vector<std::u16string>{u"abc"};
    // The two frames take the last 4 bytes and their count the 2 before them, which is why one
    // case writes 3 at six bytes from the end.
    ObjectCommonDesc anims;
    anims.animations = {{0, {{0, 0, 0, 0, 0, {0, 0}}}}};
    ObjectCommonDesc moves;
    moves.movements = {{0, 0, 1, 0, 0, {}, {}, {}, {}, 0}};
    // Without data the block is just its 20-byte head; cutting 6 bytes leaves 14.
    ObjectCommonDesc ext;
    ext.extension = writer::ExtensionBlockDesc{1, 2, 3, {}};
    ObjectCommonDesc fades;
    fades.fadeIn = 100;
    const Case cases[] = {
        {"a head cut short", {}, [](auto& r) { r.resize(40); }},
        {"a values block past the record", {}, [](auto& r) { putU16(r, 38, 62); }},
        {"a value count past the record", values, [](auto& r) { putU16(r, at16(r, 38), 3); }},
        {"an unterminated string", strings, [](auto& r) { r.pop_back(); }},
        {"a string count past the record", strings, [](auto& r) { putU16(r, at16(r, 40), 400); }},
        {"an animation count past the record", anims, [](auto& r) { putU16(r, at16(r, 14) + 2, 9000); }},
        {"an animation offset past the record", anims, [](auto& r) { putU16(r, at16(r, 14) + 4, 4000); }},
        {"a direction offset past the record", anims, [](auto& r) { putU16(r, at16(r, 14) + 6, 5000); }},
        {"a frame count past the record", anims, [](auto& r) { putU16(r, r.size() - 6, 3); }},
        {"a movement count past the record", moves, [](auto& r) { putI32(r, at16(r, 36), 5); }},
        {"a movement record offset past the record", moves,
         [](auto& r) { putI32(r, at16(r, 36) + 12, 900); }},
        {"an extension block shorter than its head", ext, [](auto& r) { r.resize(r.size() - 6); }},
        {"extension data past the record", ext, [](auto& r) { putI32(r, at16(r, 6), 64); }},
        {"a negative fade offset", fades, [](auto& r) { putI32(r, 54, -8); }},
        {"a fade block past the record", fades, [](auto& r) { r.resize(r.size() - 2); }},
        {"a counter block past the record", {}, [](auto& r) { putU16(r, 10, 300); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> record = writer::objectCommonRecord(c.desc, false);
        c.damage(record);
        // Loading the application stays outside the expectation: a damaged record must not be
        // noticed until a frame places its definition.
        Loaded l(framesPlacing({definition(0, record)}, {{0}}));
        EXPECT_THROW(l.frame(0), DataError);
    }
}

} // namespace
