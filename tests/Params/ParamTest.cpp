/*
 * Writes parameter records with the writer, reads them back through CParam::create and compares
 * what is held with the description they came from. paramBytes makes the bytes of one record, and
 * readParam pads them, parses them and checks that the file pointer ends at the record's own size.
 * The class table drives the broad round trip in both string modes; narrower tests spell bodies
 * out as raw bytes wherever sign, byte order or encoding matters. The malformed cases call
 * CParam::create directly, with a tight bound, and expect a DataError.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Events/EventBlockFixture.h"
#include "Params/CParam.h"
#include "Services/DataError.h"
#include "writer/ByteWriter.h"
#include "writer/EventWriter.h"

namespace {

using namespace eventtest;
using writer::ParamDesc;

// The unicode flag has to match the one given to readParam, or a string parameter is written in
// one width and read in the other.
std::vector<uint8_t> paramBytes(const ParamDesc& d, bool unicode = false) {
    writer::ByteWriter w(unicode);
    writer::writeParam(w, d);
    return w.take();
}

// Reads one parameter record from bytes followed by padding, as if the
// record holding it went on; the parameter must stop at its own end.
std::unique_ptr<CParam> readParam(const std::vector<uint8_t>& record, bool unicode = false,
                                  size_t padding = 16) {
    std::vector<uint8_t> bytes = record;
    // The filler is not zero, so a string read past its record finds no terminator here that would
    // let it pass.
    bytes.insert(bytes.end(), padding, 0xEE);
    Reader r(bytes, unicode);
    // The bound given is the padded size, not the record's. Only the record's own size field can
    // therefore bring the pointer to record.size().
    auto p = CParam::create(r.file, bytes.size());
    // An ASSERT cannot be used here, because it returns void and this function returns a value.
    EXPECT_EQ(r.file.getFilePointer(), record.size());
    return p;
}

// The ten values all differ, so two fields read in the wrong order show up. The directions set
// bits 0 and 31, the two ends of the mask; the cast is needed because braces refuse to narrow the
// unsigned literal.
writer::PositionDesc samplePosition() {
    // parent, flags, x, y, slope, angle, directions, parent kind, parent oiList, layer
    return {12, 5, -40, 300, 7, 31, static_cast<int32_t>(0x80000001u), 2, 3, 1};
}

// One sample body with the codes expected to turn it into the same class. The name only serves the
// failure trace.
struct ClassCase {
    const char* name;
    writer::ParamBody body;
    std::vector<int> codes;
};

// The bodies favour values that a wrong width or sign would spoil. Create's 40000, for example, is
// above 32767 and would come back as -25536 from a signed 16-bit read. A code belongs to one row
// only.
std::vector<ClassCase> classCases() {
    return {
        {"object", writer::ParamObject{4, -32767, 2}, {1}},
        {"time", writer::ParamTime{1500, -3}, {2}},
        {"short",
         writer::ParamShort{65535},
         {3, 4, 10, 11, 12, 17, 26, 31, 32, 37, 43, 49, 50, 57, 58, 60, 61, 67}},
        {"int", writer::ParamInt{-123456}, {5, 25, 29, 34, 48, 56}},
        {"sample", writer::ParamSample{9, 1}, {6, 35, 36}},
        {"create", writer::ParamCreate{samplePosition(), 7, 40000}, {9, 21}},
        {"every", writer::ParamEvery{2000, 1000}, {13}},
        {"key", writer::ParamKey{1}, {14, 44}},
        {"expression",
         writer::ExpressionDesc{
             4, {writer::longToken(5), writer::token(0x00100002, {1, 0, 2, 0, 3, 0}), writer::endToken()}},
         {15, 22, 23, 27, 28, 45, 46, 52, 53, 54, 59, 62}},
        {"position", writer::ParamPosition{samplePosition()}, {16}},
        {"shoot", writer::ParamShoot{samplePosition(), -2, 17, 250}, {18}},
        {"zone", writer::ParamZone{-10, 20, 640, 480}, {19}},
        {"colour", writer::ParamColour{0xFF8001}, {24}},
        {"group", writer::ParamGroup{3, 77}, {38}},
        {"group pointer", writer::ParamGroupPointer{77}, {39}},
        {"string", writer::ParamString{u"Level \u00e9"}, {40, 41, 63, 64}},
        {"compare time", writer::ParamCmpTime{3000, 60, 5}, {42}},
        {"two shorts", writer::Param2Shorts{1, 65535}, {47, 51}},
        {"extension", writer::ParamExtension{{9, 8, 7}, std::nullopt}, {55}},
    };
}

TEST(CParam, EveryCodeMakesItsClassAndStopsAtTheRecordEnd) {
    for (bool unicode : {false, true}) {
        for (const auto& c : classCases()) {
            for (int code : c.codes) {
                // The three extra bytes lie inside the record, after the last field. A reader that
                // stopped where its fields end would leave the pointer three short, so it has to
                // move to the end given by the size.
                for (const std::vector<uint8_t>& trailing :
                     {std::vector<uint8_t>{}, std::vector<uint8_t>{1, 2, 3}}) {
                    SCOPED_TRACE(testing::Message() << c.name << " code " << code << " unicode " << unicode
                                                    << " trailing " << trailing.size());
                    const ParamDesc d = writer::param(code, c.body, trailing);
                    auto p = readParam(paramBytes(d, unicode), unicode);
                    expectParam(p.get(), d);
                }
            }
        }
    }
}

TEST(CParam, CodesWithoutClassKeepTheirCode) {
    // Codes 0 to 66 here are the gaps left by classCases, so the two tests together cover 0 to 68
    // without a hole. A code that gains a class has to move from this list to that table.
    for (int code : {0, 7, 8, 20, 30, 33, 65, 66, 68, 200, 0xFFFF}) {
        SCOPED_TRACE(code);
        const ParamDesc d = writer::param(code, writer::ParamRaw{{1, 2, 3, 4, 5}});
        auto p = readParam(paramBytes(d));
        ASSERT_TRUE(p);
        // The typeid of a reference to a polymorphic object gives its dynamic type. That checks
        // for exactly CParam, where a dynamic_cast would also accept a derived class.
        const CParam& held = *p;
        EXPECT_EQ(typeid(held), typeid(CParam));
        EXPECT_EQ(held.code, code);
    }
}

// Both records carry the same 16 bits in both handle fields. Read as signed they are 32769 - 65536
// = -32767, read as unsigned 32769, so the two classes cannot share one way of reading them.
TEST(CParam, CreateAndShootDifferInSignedness) {
    auto shoot = readParam(paramBytes(writer::param(18, writer::ParamShoot{{}, 0x8001, 0x8001, 0})));
    EXPECT_EQ(as<PARAM_SHOOT>(*shoot).cdpOi, -32767);
    EXPECT_EQ(as<PARAM_SHOOT>(*shoot).cdpHFII, -32767);
    auto create = readParam(paramBytes(writer::param(21, writer::ParamCreate{{}, 0x8001, 0x8001})));
    EXPECT_EQ(as<PARAM_CREATE>(*create).cdpOi, 32769);
    EXPECT_EQ(as<PARAM_CREATE>(*create).cdpHFII, 32769);
}

TEST(CParam, ColourBytesAreRedGreenBlue) {
    // A little-endian 32-bit read of these bytes would give 0x332211 instead.
    auto p = readParam(paramBytes(writer::param(24, writer::ParamRaw{{0x11, 0x22, 0x33, 0x00}})));
    EXPECT_EQ(as<PARAM_COLOUR>(*p).color, 0x112233);
}

// Stored codes 1 and 4 are translated on reading, while 65 and 300 pass unchanged. The translation
// must happen once only: 4 becomes 1, and a second pass would turn that into 260.
TEST(CParam, KeysAreHeldAsHostKeys) {
    struct Case {
        int stored, host;
    } cases[] = {{1, 260}, {4, 1}, {65, 65}, {300, 300}};
    for (const auto& c : cases) {
        auto p = readParam(paramBytes(writer::param(14, writer::ParamKey{c.stored})));
        EXPECT_EQ(as<PARAM_KEY>(*p).key, c.host) << c.stored;
    }
}

// The size counts six bytes that come before the data, so 10 leaves four bytes and 7 leaves one.
// Sizes below 6 give empty data, not an error.
TEST(CParam, ExtensionDataFollowsItsSizeField) {
    struct Case {
        int size;
        std::vector<uint8_t> written, held;
    } cases[] = {
        {10, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {6, {}, {}},
        {3, {}, {}},
        {0, {}, {}},
        // The size field governs, not the record: bytes past it are trailing.
        {7, {5, 6, 7}, {5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        auto p = readParam(paramBytes(writer::param(55, writer::ParamExtension{c.written, c.size})));
        EXPECT_EQ(as<PARAM_EXTENSION>(*p).data, c.held);
    }
}

TEST(CParam, ExpressionTokensBecomeTheirClasses) {
    auto endOnly = readParam(paramBytes(writer::param(22, writer::ExpressionDesc{0, {writer::endToken()}})));
    const auto& e = as<PARAM_EXPRESSION>(*endOnly);
    // The end token is kept as an entry of its own, so an expression with nothing in it still has
    // one token.
    ASSERT_EQ(e.tokens.size(), 1u);
    ASSERT_TRUE(e.tokens[0]);
    EXPECT_EQ(e.tokens[0]->code, 0);

    // The constant 5: a 10-byte token, then the 4-byte end token.
    const auto bytes =
        paramBytes(writer::param(22, writer::ExpressionDesc{0, {writer::longToken(5), writer::endToken()}}));
    // The first 4 bytes are the record's size and code, the next 2 the comparison.
    EXPECT_EQ(bytes.size(), 4u + 2u + 10u + 4u);
    auto five = readParam(bytes);
    const auto& f = as<PARAM_EXPRESSION>(*five);
    ASSERT_EQ(f.tokens.size(), 2u);
    ASSERT_TRUE(f.tokens[0]);
    EXPECT_EQ(f.tokens[0]->code, 0xFFFF);
    ASSERT_NE(dynamic_cast<const EXP_LONG*>(f.tokens[0].get()), nullptr);
    EXPECT_EQ(dynamic_cast<const EXP_LONG&>(*f.tokens[0]).value, 5);

    // A token without a class keeps an empty entry, skipped by its size; the
    // next token is read after it.
    auto wide = readParam(paramBytes(writer::param(
        22, writer::ExpressionDesc{
                0, {writer::token(0x00170000, {1, 2, 3}), writer::doubleToken(1.5), writer::endToken()}})));
    const auto& w = as<PARAM_EXPRESSION>(*wide);
    ASSERT_EQ(w.tokens.size(), 3u);
    // Code that walks the tokens has to expect null entries. Keeping the place empty leaves the
    // later tokens at their written positions.
    EXPECT_EQ(w.tokens[0], nullptr);
    ASSERT_NE(dynamic_cast<const EXP_DOUBLE*>(w.tokens[1].get()), nullptr);
    // The skipped token has 23 in its upper half as well, with 0 in the lower. Both halves of the
    // code therefore decide the class.
    EXPECT_EQ(w.tokens[1]->code, (23 << 16) | 0xFFFF);
    EXPECT_DOUBLE_EQ(dynamic_cast<const EXP_DOUBLE&>(*w.tokens[1]).value, 1.5);
}

// In the narrow mode 0xC3 0xA9 is UTF-8 and becomes one character; in the wide mode each character
// takes two bytes, low byte first. Raw bytes keep the writer's own encoding out of the test.
TEST(CParam, StringsFollowTheStringMode) {
    auto narrow = readParam(paramBytes(writer::param(40, writer::ParamRaw{{0x41, 0xC3, 0xA9, 0}})));
    EXPECT_EQ(as<PARAM_STRING>(*narrow).string, u"A\u00e9");
    auto wide = readParam(paramBytes(writer::param(40, writer::ParamRaw{{0x41, 0, 0xE9, 0, 0, 0}})), true);
    EXPECT_EQ(as<PARAM_STRING>(*wide).string, u"A\u00e9");
    auto empty = readParam(paramBytes(writer::param(64, writer::ParamRaw{{0}})));
    EXPECT_EQ(as<PARAM_STRING>(*empty).string, u"");
}

TEST(CParam, MalformedRecordsAreDataErrors) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool unicode = false;
    };
    // Builds a record around a raw body. A given size replaces the true one in the header, which
    // is how a record can claim 3 or 200 bytes; without it the header is right and only the body
    // is at fault.
    auto raw = [](int code, std::vector<uint8_t> body, std::optional<int> size = std::nullopt) {
        auto d = writer::param(code, writer::ParamRaw{std::move(body)});
        d.size = size;
        return paramBytes(d);
    };
    const Case cases[] = {
        {"header cut", {4, 0, 3}},
        {"size 0 would not advance", {0, 0, 3, 0, 1, 0}},
        {"size below the header", raw(3, {1, 0}, 3)},
        {"size past the enclosing record", raw(3, {1, 0}, 200)},
        {"object body shorter than its fields", raw(1, {1, 0})},
        {"short body missing", raw(3, {})},
        {"position block cut", raw(16, std::vector<uint8_t>(20, 0))},
        {"create without its handles", raw(21, std::vector<uint8_t>(22, 0))},
        {"shoot without its speed", raw(18, std::vector<uint8_t>(30, 0))},
        {"string without terminator in its record", raw(40, {'a', 'b', 'c'})},
        {"16-bit string without terminator", raw(40, {'a', 0, 0}), true},
        {"extension data past the record", raw(55, {100, 0, 0, 0, 0, 0, 1, 2})},
        {"expression without end token", raw(22, {0, 0, 0xFF, 0xFF, 0, 0, 10, 0, 5, 0, 0, 0})},
        {"expression without comparison", raw(22, {0})},
        {"token size 0 would not advance", raw(22, {0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"token size below its head", raw(22, {0, 0, 0xFF, 0xFF, 0, 0, 5, 0, 0, 0, 0, 0})},
        {"token size past the record", raw(22, {0, 0, 0xFF, 0xFF, 0, 0, 40, 0, 0, 0, 0, 0})},
        {"token size field cut", raw(22, {0, 0, 0xFF, 0xFF, 0, 0, 6})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The padding reads as more tokens or text if a reader overran.
        std::vector<uint8_t> bytes = c.bytes;
        // The bound is taken before the padding is added, unlike in readParam. Bytes past it exist
        // in the buffer, so the error has to come from the bound and not from the end of the data.
        const size_t end = bytes.size();
        bytes.insert(bytes.end(), 16, 0);
        Reader r(bytes, c.unicode);
        EXPECT_THROW(CParam::create(r.file, end), DataError);
    }
}

} // namespace
