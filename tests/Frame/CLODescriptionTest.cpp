// Level objects of a JSON game description reach the frame's sub-chunk as
// the level-object list reads them.
#include <gtest/gtest.h>

#include "Application/AppFixture.h"
#include "Frame/CLOList.h"
#include "writer/FrameWriter.h"
#include "writer/JsonDescription.h"

using nlohmann::json;

namespace {

// Turns JSON text into an AppDesc and checks both what a good text yields and how a bad one is
// refused. In the first test the parsed level objects go through the writer into bytes, and
// CLOList reads those bytes with the definitions of an application loaded from the same
// description, so parser, writer and reader have to agree. The second test only parses, and looks
// at how the error message begins.
writer::AppDesc parse(const char* text) {
    return writer::parseAppDescription(json::parse(text), ".");
}

TEST(LevelObjectDescription, FieldsDefaultsAndNames) {
    const writer::AppDesc d = parse(R"({
        "objects": [{"handle": 5, "type": 2}],
        "frames": [{"levelObjects": [
            {"oiHandle": 5, "x": -10, "y": 300000, "layer": 2, "parentType": "PARENT_QUALIFIER", "parentHandle": 9},
            {"handle": 40, "oiHandle": 5, "parentType": 1},
            {"oiHandle": 7}
        ]}]
    })");
    ASSERT_EQ(d.frames.size(), 1u);
    const auto& los = d.frames[0].levelObjects;
    ASSERT_EQ(los.size(), 3u);

    // The frame's sub-chunk, read back by the list.
    writer::ByteWriter out;
    writer::writeLevelObjects(out, los);
    // The writer puts 8 bytes ahead of the body. The list is handed the body alone, together with
    // its size, so they are dropped here.
    std::vector<uint8_t> body(out.bytes().begin() + 8, out.bytes().end());
    ByteArray data{body};
    CFile file(&data);
    // The list takes each object's kind from the definitions, so an application holding definition
    // 5 (type 2) is needed for loType to become 2.
    auto app = apptest::loadApp(d);
    CLOList list;
    list.load(file, *app->OIList, body.size());
    ASSERT_EQ(list.nIndex, 3);
    const CLO* a = list.getLOFromIndex(0);
    EXPECT_EQ(a->loHandle, 0) << "handles default to the position in the list";
    EXPECT_EQ(a->loOiHandle, 5);
    EXPECT_EQ(a->loX, -10);
    EXPECT_EQ(a->loY, 300000);
    EXPECT_EQ(a->loLayer, 2);
    EXPECT_EQ(a->loParentType, CLO::PARENT_QUALIFIER);
    EXPECT_EQ(a->loOiParentHandle, 9);
    EXPECT_EQ(a->loType, 2);
    EXPECT_EQ(list.getLOFromHandle(40), list.getLOFromIndex(1));
    EXPECT_EQ(list.getLOFromIndex(1)->loParentType, CLO::PARENT_FRAME);
    // The third record gives no handle and takes its position, 2, although the record before it
    // has handle 40.
    EXPECT_EQ(list.getLOFromIndex(2)->loHandle, 2);
}

TEST(LevelObjectDescription, ErrorsNameTheField) {
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {R"({"frames": [{"levelObjects": [{}]}]})", "frames[0].levelObjects[0]"},
        {R"({"frames": [{"levelObjects": [{"oiHandle": 1, "parentType": "PARENT_OTHER"}]}]})",
         "frames[0].levelObjects[0]"},
        {R"({"frames": [{"levelObjects": [{"oiHandle": 1}, {"oiHandle": 1, "layer": 70000}]}]})",
         "frames[0].levelObjects[1]"},
        {R"({"frames": [{"levelObjects": [{"oiHandle": 1, "z": 3}]}]})", "frames[0].levelObjects[0]"},
        {R"({"frames": [{"levelObjects": {}}]})", "frames[0].levelObjects"},
    };
    for (const auto& c : cases) {
        try {
            parse(c.text);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const writer::DescriptionError& e) {
            // rfind with start 0 can match only at the beginning, so the message must open with
            // the path of the field.
            EXPECT_EQ(std::string(e.what()).rfind(c.field, 0), 0u) << e.what();
        }
    }
}

} // namespace
