// The sub-application block: read from bytes laid out by hand, written
// from a JSON description in both string modes, and the description's
// mistakes; and the global flag of a definition by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "../Application/AppFixture.h"
#include "Application/CRunFrame.h"
#include "OI/CDefZUB.h"
#include "OI/COI.h"
#include "OI/CObjectCommon.h"
#include "Services/DataError.h"
#include "writer/ByteWriter.h"
#include "writer/JsonDescription.h"

namespace {

// The string width has to be set before the load, as it decides how the name is read. The byte
// array and the file end with this call, so the block returned must not refer to them.
std::unique_ptr<CDefZUB> readBlock(const std::vector<uint8_t>& bytes, bool unicode) {
    ByteArray data{bytes};
    CFile file(&data);
    file.setUnicode(unicode);
    auto block = std::make_unique<CDefZUB>();
    block->load(file, bytes.size());
    return block;
}

// The fixed fields add up to 28 bytes and the name follows them. The fields marked as not read
// hold -1, so a read at the wrong offset would show up in the checks.
TEST(SubApplicationBlock, FieldsSitAtTheirOffsets) {
    for (bool unicode : {false, true}) {
        SCOPED_TRACE(unicode ? "16-bit strings" : "8-bit strings");
        writer::ByteWriter out(unicode);
        out.i32(-1);       // not read
        out.i32(320);      // odCx
        out.i32(200);      // odCy
        out.u16(3);        // odVersion
        out.u16(0xFFFE);   // odNStartFrame
        out.i32(0x4011);   // odOptions
        out.i32(-1);       // not read
        out.i32(-1);
        out.string(u"game2.app");
        const auto b = readBlock(out.take(), unicode);
        EXPECT_EQ(b->odCx, 320);
        EXPECT_EQ(b->odCy, 200);
        EXPECT_EQ(b->odVersion, 3);
        // The start frame is unsigned: read as a signed 16-bit number it would be -2.
        EXPECT_EQ(b->odNStartFrame, 0xFFFE);
        EXPECT_EQ(b->odOptions, 0x4011);
        EXPECT_EQ(b->odName, u"game2.app");
    }
    writer::ByteWriter shortBlock(false);
    // One byte less than the fixed fields need.
    shortBlock.zeros(27);
    EXPECT_THROW(readBlock(shortBlock.take(), false), DataError);
    writer::ByteWriter noEnd(false);
    // Here the fixed fields are complete, so the error can come only from the name, whose single
    // letter runs into the end of the data.
    noEnd.zeros(28);
    noEnd.u8('a');
    EXPECT_THROW(readBlock(noEnd.take(), false), DataError) << "a name without its terminator";
}

// UNICODE is replaced before parsing, as the bare word is not JSON. Box spells out its size,
// version, start frame and options but has no name; the second definition gives only a name, to
// show the defaults. Both set the common options to 0 instead of taking the defaults of an active
// object.
const char* kGame = R"({
  "unicode": UNICODE,
  "objects": [
    { "handle": 1, "type": 9, "name": "Box", "flags": ["OIF_GLOBAL"],
      "common": { "options": 0,
                  "subApplication": { "width": 160, "height": 90, "version": 2, "startFrame": 1,
                                      "options": ["ZUBF_INTERNAL", "ZUBF_SHARE_SCORES"] } } },
    { "handle": 2, "type": 9, "common": { "options": 0, "subApplication": { "name": "other.app" } } }
  ],
  "frames": [{ "levelObjects": [{ "oiHandle": 1 }, { "oiHandle": 2 }] }, {}]
})";

TEST(SubApplicationJson, DescribedBlocksLoad) {
    for (bool unicode : {false, true}) {
        SCOPED_TRACE(unicode ? "16-bit strings" : "8-bit strings");
        std::string text = kGame;
        text.replace(text.find("UNICODE"), 7, unicode ? "true" : "false");
        auto app = apptest::loadApp(writer::parseAppDescription(nlohmann::json::parse(text), "."));
        CRunFrame frame(app.app.get());
        frame.loadFullFrame(0);
        const COI* oi = app->OIList->getOIFromHandle(1);
        // Loading the frame marks the definitions it places, so that bit is masked out to leave
        // only the flag from the description.
        EXPECT_EQ(oi->oiFlags & ~COI::OILF_CURFRAME, COI::OIF_GLOBAL);
        const auto* c = dynamic_cast<const CObjectCommon*>(oi->oiOC.get());
        ASSERT_NE(c, nullptr);
        // The block hangs from the common record as a general object, and the cast checks that the
        // right class was made for it.
        const auto* b = dynamic_cast<const CDefZUB*>(c->ocObject.get());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->odCx, 160);
        EXPECT_EQ(b->odCy, 90);
        EXPECT_EQ(b->odVersion, 2);
        EXPECT_EQ(b->odNStartFrame, 1);
        // Two option names combined: 16384 and 4 give 16388.
        EXPECT_EQ(b->odOptions, 16384 | 4);
        // A missing name loads as an empty string.
        EXPECT_EQ(b->odName, u"");

        const auto* other = dynamic_cast<const CDefZUB*>(
            dynamic_cast<const CObjectCommon*>(app->OIList->getOIFromHandle(2)->oiOC.get())->ocObject.get());
        ASSERT_NE(other, nullptr);
        // This description lists no options, so the bit comes from the default, even though a file
        // name is given.
        EXPECT_EQ(other->odOptions, 16384) << "internal unless told otherwise";
        EXPECT_EQ(other->odName, u"other.app");
    }
}

// The cases are an unknown key, an unknown option name, two kinds of block in one record, and an
// unknown definition flag. A bad name in a list is reported at the list, while an unknown key or a
// clash is reported at the object holding it.
TEST(SubApplicationJson, MistakesNameTheirField) {
    const struct Case {
        const char* object;
        const char* field;
    } cases[] = {
        {R"({ "common": { "subApplication": { "start": 1 } } })", "objects[0].common.subApplication"},
        {R"({ "common": { "subApplication": { "options": ["ZUBF_NOPE"] } } })",
         "objects[0].common.subApplication.options"},
        {R"({ "common": { "subApplication": {}, "text": {} } })", "objects[0].common"},
        {R"({ "flags": ["OIF_LOCAL"], "common": {} })", "objects[0].flags"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        // Each case supplies the whole object, not just its common part, so the flags beside it
        // can be tested too.
        const std::string text = std::string(R"({ "objects": [)") + c.object + "] }";
        try {
            writer::parseAppDescription(nlohmann::json::parse(text), ".");
            // Reached only when parsing raises no error; the failure is recorded and the remaining
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const writer::DescriptionError& e) {
            // The path must stand at the very start of the message; the text after it is left
            // open.
            EXPECT_EQ(std::string(e.what()).rfind(c.field, 0), 0u) << e.what();
        }
    }
}

} // namespace
