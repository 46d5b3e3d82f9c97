// Pictures of a JSON game description read from PNG files: they reach the
// data file with their hot spot and action point and decode as drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Application/AppFixture.h"
#include "Host/Host.h"
#include "writer/JsonDescription.h"

using nlohmann::json;

namespace {

// Each test works in a directory of its own under the system's temporary directory. The test name
// in the path keeps the two tests of this fixture apart, and TearDown removes the whole tree.
struct PngDescription : ::testing::Test {
    std::filesystem::path dir;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("qdm-png-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "art");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(PngDescription, PicturesFromFilesDecodeAsDrawn) {
    host::Bitmap drawn(3, 2);
    // Values that survive the premultiplied round trip through PNG exactly.
    const std::vector<uint32_t> pixels = {0xFF123456, 0x00000000, 0x80FFFFFF,
                                          0xFF00FF00, 0xFFFFFFFF, 0x80FF0000};
    // Index i runs along the rows: 4 becomes x 1, y 1. The final comparison relies on the same row
    // order.
    for (int i = 0; i < 6; ++i)
        drawn.setPixel32(i % 3, i / 3, pixels[static_cast<size_t>(i)]);
    ASSERT_TRUE(host::writePng(drawn, (dir / "art" / "hero.png").string()));

    // The file path is relative and resolves against dir, the second argument. The JSON gives no
    // width or height, so the 3 x 2 expected below can only come from the PNG.
    const writer::AppDesc d = writer::parseAppDescription(json::parse(R"({
        "images": [{"handle": 2, "file": "art/hero.png", "xSpot": 1, "ySpot": 2, "xAP": -3, "yAP": 4}]
    })"),
                                                          dir);
    auto app = apptest::loadApp(d);
    CImageBank& bank = *app->imageBank;
    // The handle has to be enumerated before load, and it is 2 although the list holds a single
    // picture: handles are not positions.
    bank.enumerate(2);
    bank.load(*app->file);
    const CImage* p = bank.getImageFromHandle(2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width, 3);
    EXPECT_EQ(p->height, 2);
    EXPECT_EQ(p->xSpot, 1);
    EXPECT_EQ(p->ySpot, 2);
    EXPECT_EQ(p->xAP, -3);
    EXPECT_EQ(p->yAP, 4);
    EXPECT_EQ(p->img->pixels(), pixels);
}

TEST_F(PngDescription, ErrorsNameTheField) {
    std::ofstream(dir / "broken.png") << "not a picture";
    host::Bitmap one(1, 1, 0xFFFFFFFF);
    ASSERT_TRUE(host::writePng(one, (dir / "one.png").string()));
    // The index in the expected field counts list entries, so the empty first entry of the second
    // case is accepted and the error names images[1]. The last two cases show that a size or a
    // colour cannot accompany a file.
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {R"({"images": [{"file": "missing.png"}]})", "images[0]"},
        {R"({"images": [{}, {"file": "broken.png"}]})", "images[1]"},
        {R"({"images": [{"file": 3}]})", "images[0]"},
        {R"({"images": [{"file": "one.png", "width": 1}]})", "images[0]"},
        {R"({"images": [{"file": "one.png", "color": "#FFFFFF"}]})", "images[0]"},
    };
    for (const auto& c : cases) {
        try {
            writer::parseAppDescription(json::parse(c.text), dir);
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const writer::DescriptionError& e) {
            // Searching backwards from position 0 can match only at the very start, so this
            // requires the message to begin with the field.
            EXPECT_EQ(std::string(e.what()).rfind(c.field, 0), 0u) << e.what();
        }
    }
}

} // namespace
