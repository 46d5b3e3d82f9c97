// The backdrop definitions' records: what each kind reads, the per-frame
// cycle that reads the records of the definitions a frame places and drops
// the others, the images they mark for the bank, and damaged records.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../Application/AppFixture.h"
#include "Application/CRunFrame.h"
#include "Banks/CImageBank.h"
#include "OI/COCBackground.h"
#include "OI/COCQBackdrop.h"
#include "OI/COI.h"
#include "OI/COIList.h"
#include "Services/DataError.h"
#include "writer/BackdropWriter.h"

using writer::AppDesc;
using writer::BackdropDesc;
using writer::QuickBackdropDesc;

namespace {

// Pass std::nullopt for a definition that has no properties record at all. Such a definition can
// still be placed in a frame.
writer::ObjectInfoDesc definition(int handle, int type, std::optional<std::vector<uint8_t>> properties) {
    writer::ObjectInfoDesc oi;
    oi.handle = handle;
    oi.type = type;
    oi.properties = std::move(properties);
    return oi;
}

// The argument is the handle of the definition, not its position in the object list.
writer::LevelObjectDesc placed(int oi) {
    writer::LevelObjectDesc lo;
    lo.oiHandle = oi;
    return lo;
}

// Frames that place the given definitions, with five 1 x 1 pictures.
AppDesc game(std::vector<writer::ObjectInfoDesc> objects, std::vector<std::vector<int>> frames) {
    AppDesc d;
    d.objects = std::move(objects);
    // Each inner vector becomes one frame, in order, so its index is the one Frames::load takes.
    for (const auto& handles : frames) {
        writer::FrameDesc f;
        for (int h : handles)
            f.levelObjects.push_back(placed(h));
        d.frames.push_back(f);
    }
    // Picture i has handle i and i in its blue byte, so a test can pick an image by number and
    // then ask the bank for that same number.
    for (int i = 0; i < 5; ++i) {
        writer::ImageDesc img;
        img.handle = i;
        img.pixels = {0xFF000000u | static_cast<uint32_t>(i)};
        d.images.push_back(img);
    }
    return d;
}

// Keeps one loaded app while frames replace each other in it, as in a running game. Records and
// images belong to the app, so what one frame leaves behind is visible when the next one is
// loaded.
struct Frames {
    explicit Frames(const AppDesc& d) : app(apptest::loadApp(d)) {}
    void load(int index) {
        // The next frame is loaded while the previous one still exists, and the assignment then
        // destroys the old one. If loadFullFrame throws, the previous frame stays in place.
        auto next = std::make_unique<CRunFrame>(app.app.get());
        next->loadFullFrame(index);
        frame = std::move(next);
    }
    // Returns a pointer the definition still owns, or null when its record has not been read or
    // was dropped. It stays valid until a load drops the record.
    COC* record(int handle) const { return app->OIList->getOIFromHandle(handle)->oiOC.get(); }
    bool hasImage(int handle) const { return app->imageBank->getImageFromHandle(handle) != nullptr; }
    // Declared before the frame so that it is destroyed after it, because the frame was given a
    // raw pointer to the app.
    apptest::LoadedApp app;
    std::unique_ptr<CRunFrame> frame;
};

TEST(BackdropDefinition, QuickBackdropReadsTheFieldsOfItsShapeAndFill) {
    struct Case {
        const char* name;
        QuickBackdropDesc q;
    } cases[] = {
        {"solid", {1, 1, 30, 20, 2, 0x102030, 2, 1, 0xA0B0C0, 0, 0, 0, 0}},
        {"gradient", {2, 0, 5, 6, 0, 0, 3, 2, 0x010203, 0x040506, 7, 0, 0}},
        {"motif", {3, 0, 8, 8, 1, 0xFFFFFF, 2, 3, 0, 0, 0, 4, 0}},
        {"no fill", {4, 0, 8, 8, 0, 0, 3, 0, 0, 0, 0, 0, 0}},
        // A line reads its flags whatever its fill type says.
        {"line", {0, 0, 10, -4, 3, 0xFF0000, 1, 2, 0, 0, 0, 0, COCQBackdrop::LINEF_INVX}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new app for each case, so an image loaded by the motif case cannot be found in the
        // bank by the cases after it.
        Frames f(game({definition(0, COI::OBJ_BOX, writer::quickBackdropRecord(c.q))}, {{0}}));
        f.load(0);
        const auto* oc = dynamic_cast<const COCQBackdrop*>(f.record(0));
        // The cast gives null both for a missing record and for one of another class, and the test
        // must stop before it reads the fields.
        ASSERT_NE(oc, nullptr);
        EXPECT_EQ(oc->ocObstacleType, c.q.obstacleType);
        EXPECT_EQ(oc->ocColMode, c.q.colMode);
        EXPECT_EQ(oc->ocCx, c.q.width);
        EXPECT_EQ(oc->ocCy, c.q.height);
        EXPECT_EQ(oc->ocBorderSize, c.q.borderSize);
        EXPECT_EQ(oc->ocBorderColor, static_cast<int>(c.q.borderColour));
        EXPECT_EQ(oc->ocShape, c.q.shape);
        EXPECT_EQ(oc->ocFillType, c.q.fillType);
        EXPECT_EQ(oc->ocLineFlags, c.q.lineFlags);
        // The line case has fill type 2, the same as the gradient case, yet its colour stays 0:
        // the shape is tested before the fill type.
        const bool line = c.q.shape == COCQBackdrop::SHAPE_LINE;
        EXPECT_EQ(oc->ocColor1, line ? 0 : static_cast<int>(c.q.colour1));
        EXPECT_EQ(oc->ocColor2, static_cast<int>(c.q.colour2));
        EXPECT_EQ(oc->ocGradientFlags, c.q.gradientFlags);
        EXPECT_EQ(oc->ocImage, c.q.image);
        // Only a motif's image is loaded with the frame.
        EXPECT_EQ(f.hasImage(4), c.q.fillType == COCQBackdrop::FILLTYPE_MOTIF && !line);
        // The other kinds leave their image at 0, and picture 0 exists in the app. Marking the
        // image without looking at the fill type would therefore load it.
        EXPECT_FALSE(f.hasImage(0));
    }
}

TEST(BackdropDefinition, ImageBackdropReadsItsImage) {
    // The record holds obstacle 2, collision mode 1, size 40 x 50 and image 3.
    Frames f(game({definition(3, COI::OBJ_BKD, writer::backdropRecord({2, 1, 40, 50, 3}))}, {{3}}));
    f.load(0);
    const auto* oc = dynamic_cast<const COCBackground*>(f.record(3));
    ASSERT_NE(oc, nullptr);
    EXPECT_EQ(oc->ocObstacleType, COC::OBSTACLE_PLATFORM);
    EXPECT_EQ(oc->ocColMode, 1);
    EXPECT_EQ(oc->ocCx, 40);
    EXPECT_EQ(oc->ocCy, 50);
    EXPECT_EQ(oc->ocImage, 3);
    EXPECT_TRUE(f.hasImage(3));
    // Picture 2 is in the app too, but no placed definition names it.
    EXPECT_FALSE(f.hasImage(2));
}

TEST(BackdropDefinition, RecordsFollowTheFramesThatPlaceThem) {
    // Definition n uses picture n, so the presence of a picture can be checked alongside the
    // record that asks for it.
    const auto bkd = [](int image) { return writer::backdropRecord({0, 0, 0, 0, image}); };
    // Definition 0 in frames 0 and 1, definition 1 in frames 0 and 2,
    // definition 2 placed nowhere, definition 3 in frame 2.
    Frames f(game({definition(0, COI::OBJ_BKD, bkd(0)), definition(1, COI::OBJ_BKD, bkd(1)),
                   definition(2, COI::OBJ_BKD, bkd(2)), definition(3, COI::OBJ_BOX, std::nullopt)},
                  {{0, 1}, {0}, {1, 3}}));
    f.load(0);
    // Kept to compare addresses after the next load. It may be used until frame 2 is loaded, which
    // drops this record.
    COC* kept = f.record(0);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(f.record(1), nullptr);
    EXPECT_EQ(f.record(2), nullptr);
    EXPECT_TRUE(f.hasImage(0) && f.hasImage(1));
    EXPECT_FALSE(f.hasImage(2));

    f.load(1);
    EXPECT_EQ(f.record(0), kept); // not read again
    // Frame 1 places definition 0 alone, so the record of definition 1 goes and its picture leaves
    // the bank with it.
    EXPECT_EQ(f.record(1), nullptr);
    EXPECT_FALSE(f.hasImage(1));

    f.load(2);
    EXPECT_EQ(f.record(0), nullptr);
    // Read a second time: a record dropped by one frame comes back when a later frame places its
    // definition.
    ASSERT_NE(f.record(1), nullptr);
    EXPECT_TRUE(f.hasImage(1));
    // A definition without a properties sub-chunk is placed without a record.
    EXPECT_EQ(f.record(3), nullptr);
    // The loaded flag is separate from the record, so a null record does not mean the definition
    // is absent from the frame.
    EXPECT_EQ(f.app->OIList->oiLoaded[3], 1);
    // The marks are cleared after every load.
    for (uint8_t mark : f.app->OIList->oiToLoad)
        EXPECT_EQ(mark, 0);
}

TEST(BackdropDefinition, CurrentFrameDefinitionsIterateInListOrder) {
    Frames f(game({definition(4, COI::OBJ_SPR, std::nullopt), definition(1, COI::OBJ_BKD, std::nullopt),
                   definition(2, COI::OBJ_TEXT, std::nullopt), definition(0, COI::OBJ_SPR, std::nullopt)},
                  {{0, 1, 4}, {1}}));
    f.load(0);
    COIList& list = *f.app->OIList;
    std::vector<int> handles;
    for (COI* oi = list.getFirstOI(); oi != nullptr; oi = list.getNextOI())
        handles.push_back(oi->oiHandle);
    // Handles come in the order of the definition list (4, 1, 2, 0), not in the order of placing
    // (0, 1, 4). Definition 1 is placed but left out because it is a backdrop, and definition 2 is
    // not placed.
    EXPECT_EQ(handles, (std::vector<int>{4, 0}));
    // Asking again after the end still gives null; the walk does not start over.
    EXPECT_EQ(list.getNextOI(), nullptr);

    f.load(1);
    // Frame 1 places just the backdrop, so the walk is empty from the start.
    EXPECT_EQ(list.getFirstOI(), nullptr);
}

TEST(BackdropDefinition, RecordsShorterThanTheirFieldsAreDataErrors) {
    // n must be smaller than the full record, because resize would otherwise pad with zeros and
    // the record would no longer be short.
    auto cut = [](std::vector<uint8_t> bytes, size_t n) {
        bytes.resize(n);
        return bytes;
    };
    // Fill type and shape decide which fields follow the common head, so these two records reach
    // reads that the default one does not.
    QuickBackdropDesc gradient;
    gradient.fillType = COCQBackdrop::FILLTYPE_GRADIENT;
    QuickBackdropDesc line;
    line.shape = COCQBackdrop::SHAPE_LINE;
    struct Case {
        const char* name;
        int type;
        std::vector<uint8_t> record;
    } cases[] = {
        {"quick backdrop head", COI::OBJ_BOX, cut(writer::quickBackdropRecord({}), 20)},
        {"quick backdrop colour", COI::OBJ_BOX, cut(writer::quickBackdropRecord({}), 28)},
        {"gradient", COI::OBJ_BOX, cut(writer::quickBackdropRecord(gradient), 34)},
        {"line flags", COI::OBJ_BOX, cut(writer::quickBackdropRecord(line), 27)},
        {"backdrop image", COI::OBJ_BKD, cut(writer::backdropRecord({}), 17)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A definition after the short one: its bytes must not be read as
        // the short record's.
        Frames f(
            game({definition(0, c.type, c.record), definition(1, COI::OBJ_BKD, writer::backdropRecord({}))},
                 {{0}}));
        // Frame 0 places definition 0 alone, so the error has to come from the short record. An
        // error raised earlier, while the app is opened, falls outside the expectation and fails
        // the test.
        CRunFrame frame(f.app.app.get());
        EXPECT_THROW(frame.loadFullFrame(0), DataError);
    }
}

} // namespace
