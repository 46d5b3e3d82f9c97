// Backdrop definitions in the JSON description: the records they write, as
// the frame loader reads them, and the errors that name the field.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../Application/AppFixture.h"
#include "Application/CRunFrame.h"
#include "OI/COCBackground.h"
#include "OI/COCQBackdrop.h"
#include "OI/COI.h"
#include "OI/COIList.h"
#include "writer/JsonDescription.h"

using nlohmann::json;

namespace {

// The definitions are placed in the one frame, so their records are read.
std::unique_ptr<apptest::LoadedApp> loaded(const std::string& objects) {
    // The argument is the text of a JSON array and must define handles 0 and 1, since the frame
    // places both. The one image has handle 3, which a backdrop record can name.
    const std::string text = R"({"objects": )" + objects +
                             R"(, "frames": [{"levelObjects": [{"oiHandle": 0}, {"oiHandle": 1}]}],
                                "images": [{"handle": 3, "width": 2, "height": 2, "color": "#FFFFFF"}]})";
    auto app = std::make_unique<apptest::LoadedApp>(
        apptest::loadApp(writer::parseAppDescription(json::parse(text), ".")));
    // The frame ends with this function, but the records belong to the definitions in the app's
    // list, so the tests can still read them from the returned app.
    CRunFrame frame(app->app.get());
    frame.loadFullFrame(0);
    return app;
}

TEST(BackdropJson, DefinitionsWriteTheirRecords) {
    auto app = loaded(R"([
        {"handle": 0, "quickBackdrop": {"shape": "ellipse", "width": 30, "height": 20, "fill": "gradient",
                                        "colour": "#102030", "colour2": "#405060", "vertical": true,
                                        "border": 2, "borderColour": "#FF0000", "obstacle": "platform"}},
        {"handle": 1, "inkEffect": 1, "inkEffectParam": 32,
         "backdrop": {"image": 3, "obstacle": "solid", "collisionBox": true}}])");
    // The star reaches the LoadedApp inside the unique_ptr, and its own arrow operator then leads
    // to the app with the definition list.
    const COI* q = (*app)->OIList->getOIFromHandle(0);
    // The description gives no type: the key that holds the record, quickBackdrop or backdrop,
    // decides it.
    EXPECT_EQ(q->oiType, COI::OBJ_BOX);
    const auto* oc = dynamic_cast<const COCQBackdrop*>(q->oiOC.get());
    ASSERT_NE(oc, nullptr);
    EXPECT_EQ(oc->ocShape, COCQBackdrop::SHAPE_ELLIPSE);
    EXPECT_EQ(oc->ocFillType, COCQBackdrop::FILLTYPE_GRADIENT);
    EXPECT_EQ(oc->ocCx, 30);
    EXPECT_EQ(oc->ocCy, 20);
    // The text colour "#102030" becomes 0x102030, with red in the highest of the three bytes.
    EXPECT_EQ(oc->ocColor1, 0x102030);
    EXPECT_EQ(oc->ocColor2, 0x405060);
    // The check asks just for a non-zero value, so it does not fix which bit stands for a vertical
    // gradient.
    EXPECT_NE(oc->ocGradientFlags, 0);
    EXPECT_EQ(oc->ocBorderSize, 2);
    EXPECT_EQ(oc->ocBorderColor, 0xFF0000);
    EXPECT_EQ(oc->ocObstacleType, COC::OBSTACLE_PLATFORM);

    const COI* b = (*app)->OIList->getOIFromHandle(1);
    EXPECT_EQ(b->oiType, COI::OBJ_BKD);
    // The ink is written beside the record in the description and is read from the definition, not
    // from its oiOC.
    EXPECT_EQ(b->oiInkEffectParam, 32);
    const auto* bkd = dynamic_cast<const COCBackground*>(b->oiOC.get());
    ASSERT_NE(bkd, nullptr);
    EXPECT_EQ(bkd->ocImage, 3);
    EXPECT_EQ(bkd->ocObstacleType, COC::OBSTACLE_SOLID);
    // A true collisionBox becomes collision mode 1.
    EXPECT_EQ(bkd->ocColMode, 1);
}

TEST(BackdropJson, DefaultsAndLines) {
    auto app = loaded(R"([
        {"handle": 0, "quickBackdrop": {"width": 4, "height": 4, "colour": "#00FF00"}},
        {"handle": 1, "quickBackdrop": {"shape": "line", "width": 9, "height": 3, "border": 1,
                                        "lineFlags": ["LINEF_INVY"]}}])");
    const auto* box = dynamic_cast<const COCQBackdrop*>((*app)->OIList->getOIFromHandle(0)->oiOC.get());
    ASSERT_NE(box, nullptr);
    // The description names neither shape, fill nor obstacle here, so this and the checks below
    // pin the defaults: a solid rectangle that is no obstacle.
    EXPECT_EQ(box->ocShape, COCQBackdrop::SHAPE_RECTANGLE);
    EXPECT_EQ(box->ocFillType, COCQBackdrop::FILLTYPE_SOLID);
    EXPECT_EQ(box->ocColor1, 0x00FF00);
    EXPECT_EQ(box->ocObstacleType, COC::OBSTACLE_NONE);
    const auto* line = dynamic_cast<const COCQBackdrop*>((*app)->OIList->getOIFromHandle(1)->oiOC.get());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->ocShape, COCQBackdrop::SHAPE_LINE);
    // Flags are given as a list of names. Equality, not a bit test, also shows that no other flag
    // was set.
    EXPECT_EQ(line->ocLineFlags, COCQBackdrop::LINEF_INVY);
}

TEST(BackdropJson, ErrorsNameTheField) {
    struct Case {
        const char* object;
        // A part of the expected message, so a case can leave out its end, such as the list of
        // accepted names.
        const char* message;
    } cases[] = {
        {R"({"quickBackdrop": {}, "backdrop": {}})", "objects[0]: a definition has one record"},
        {R"({"quickBackdrop": {"shape": "star"}})", "objects[0].quickBackdrop: shape is a number or one of"},
        {R"({"quickBackdrop": {"fill": "dots"}})", "objects[0].quickBackdrop: fill is a number or one of"},
        {R"({"backdrop": {"obstacle": "wall"}})", "objects[0].backdrop: obstacle is a number or one of"},
        {R"({"backdrop": {"picture": 1}})", "objects[0].backdrop: unknown field \"picture\""},
        {R"({"quickBackdrop": {"colour": "red"}})", "objects[0].quickBackdrop.colour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        try {
            // Each object is the sole entry of the array, which is why the messages start with
            // objects[0]. No app is loaded here: the errors come from the description alone.
            writer::parseAppDescription(json::parse(std::string(R"({"objects": [)") + c.object + "]}"), ".");
            // Reached when parsing accepts a faulty object. An exception of another type is not
            // caught below and fails the test by itself.
            ADD_FAILURE() << "no error";
        } catch (const writer::DescriptionError& e) {
            // The full message is printed on failure, to show what was reported in place of the
            // expected part.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
