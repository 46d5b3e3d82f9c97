// Layers: their three planes in the application's container, reset to the
// loaded state, the ink-effect rule, the background fill of layer 0 and the
// layers hidden at frame start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "../Application/StateMachineFixture.h"
#include "Frame/CLayer.h"
#include "Host/Shape.h"
#include "Sprites/CRSpr.h"

using statetest::frames;
using statetest::Game;

namespace {

// An application with a container and a frame whose visible area is 300 x 200.
struct Stage {
    Stage() : app(apptest::loadApp(frames(1), &host)) {
        // The frame is made by hand, not loaded, so a test can build layers without running the
        // game.
        app->frame = std::make_unique<CRunFrame>(app.app.get());
        app->frame->leEditWinWidth = 300;
        app->frame->leEditWinHeight = 200;
    }
    host::Container& main() const { return *app->mainSprite; }
    // Declared before app because app is loaded with this host's address: the host is constructed
    // first and destroyed last.
    host::HeadlessHost host;
    apptest::LoadedApp app;
};

TEST(CLayer, PlanesStackInLayerOrderAndFollowTheOffset) {
    Stage s;
    CLayer back(s.app.app.get());
    CLayer front(s.app.app.get());
    back.createPlanes(10, 20);
    front.createPlanes(10, 20);
    // Each layer adds three planes to the container, so two layers give six children, the first
    // layer's below the second's.
    ASSERT_EQ(s.main().numChildren(), 6);
    EXPECT_EQ(s.main().childAt(0), back.planeBack.get());
    EXPECT_EQ(s.main().childAt(1), back.planeQuickDisplay.get());
    EXPECT_EQ(s.main().childAt(2), back.planeSprites.get());
    EXPECT_EQ(s.main().childAt(3), front.planeBack.get());
    EXPECT_TRUE(back.bVisible);
    for (const host::Container* plane :
         {back.planeBack.get(), back.planeQuickDisplay.get(), back.planeSprites.get()}) {
        EXPECT_EQ(plane->x, 10);
        EXPECT_EQ(plane->y, 20);
        // The window shows, not only the frame's visible area: the clip
        // covers the window (640 x 480) from its corner.
        ASSERT_TRUE(plane->clip.has_value());
        // The clip is in the plane's own coordinates. With the plane at x 10, a clip starting at
        // -10 falls on the window's left edge, 10 - 10 = 0.
        EXPECT_EQ(plane->clip->x, -10);
        EXPECT_EQ(plane->clip->y, -20);
        EXPECT_EQ(plane->clip->width, 640);
        EXPECT_EQ(plane->clip->height, 480);
    }

    // Hiding reaches the planes as well as the flag; the resetPlanes call below has to undo both.
    back.hide();
    EXPECT_FALSE(back.bVisible);
    EXPECT_FALSE(back.planeSprites->visible);
    // A scrolled layer: planes at offset - scroll, the clip on the window.
    back.x = 40;
    back.y = 5;
    back.resetPlanes(100, 50);
    EXPECT_TRUE(back.bVisible);
    EXPECT_TRUE(back.planeBack->visible);
    // The layer's own scroll is taken off the offset: 100 - 40 = 60 across and 50 - 5 = 45 down.
    // The clip moves the opposite way, to -60 and -45, and so stays on the window.
    EXPECT_EQ(back.planeQuickDisplay->x, 60);
    EXPECT_EQ(back.planeQuickDisplay->y, 45);
    EXPECT_EQ(back.planeBack->clip->x, -60);
    EXPECT_EQ(back.planeBack->clip->y, -45);

    back.deletePlanes();
    EXPECT_EQ(back.planeBack, nullptr);
    // Only this layer's three planes leave the container; the other layer's move down to index 0.
    EXPECT_EQ(s.main().numChildren(), 3);
    EXPECT_EQ(s.main().childAt(0), front.planeBack.get());
}

TEST(CLayer, ResetRestoresTheLoadedStateAndShows) {
    Stage s;
    CLayer layer(s.app.app.get());
    // Live and backup values are set alike, as after a load. The changes further down touch only
    // the live ones, so reset has something to restore.
    layer.dwOptions = layer.backUp_dwOptions = CLayer::FLOPT_TOHIDE;
    layer.xCoef = layer.backUp_xCoef = 0.5;
    layer.nBkdLOs = layer.backUp_nBkdLOs = 2;
    layer.createPlanes(0, 0);
    layer.dwOptions |= CLayer::FLOPT_VISIBLE;
    layer.xCoef = 3;
    layer.nBkdLOs = 9;
    layer.x = 12;
    layer.y = 7;
    layer.hide();
    layer.reset();
    // Equality also shows that the FLOPT_VISIBLE bit added above is gone: reset replaces the
    // options and does not merge them.
    EXPECT_EQ(layer.dwOptions, CLayer::FLOPT_TOHIDE);
    EXPECT_DOUBLE_EQ(layer.xCoef, 0.5);
    EXPECT_EQ(layer.nBkdLOs, 2);
    EXPECT_EQ(layer.x, 0);
    EXPECT_EQ(layer.y, 0);
    // Hiding the flagged layers is a frame start's own step.
    EXPECT_TRUE(layer.bVisible);
    EXPECT_TRUE(layer.planeBack->visible);
}

TEST(CLayer, BackPlaneKeepsItsOwnDrawing) {
    Stage s;
    CLayer layer(s.app.app.get());
    layer.createPlanes(0, 0);
    layer.fillBack(64, 32, 0x336699);
    // A local object placed on the plane from outside. deleteBackObjects has to detach it, and its
    // parent can still be read afterwards because the test owns it.
    host::Shape item;
    layer.planeBack->addChild(&item);
    layer.deleteBackObjects();
    EXPECT_EQ(item.parent(), nullptr);
    // The one child left is the layer's own drawing, which holds the background fill.
    ASSERT_EQ(layer.planeBack->numChildren(), 1);
    auto* drawing = static_cast<host::Shape*>(layer.planeBack->childAt(0));
    ASSERT_EQ(drawing->graphics.commands().size(), 1u);
    const auto& fill = std::get<host::FillRectCmd>(drawing->graphics.commands()[0]);
    EXPECT_EQ(fill.width, 64);
    EXPECT_EQ(fill.height, 32);
    EXPECT_EQ(fill.fill.rgb, 0x336699u);
    // A second fill replaces the first.
    layer.fillBack(8, 8, 0);
    // The same drawing object is used again, and its command list still has one entry, not two.
    EXPECT_EQ(drawing->graphics.commands().size(), 1u);
}

// The one rule for the application's display, layers and backdrops.
struct EffectCase {
    std::string name;
    int effect;
    uint32_t param;
    host::BlendMode blend;
    double red, green, blue; // multipliers
    // One value serves for the three colours. Inversion uses multiplier -1 with offset 255, so a
    // channel of 200 becomes 55.
    double offset;           // red, green and blue offsets
    double alpha;
};

// Expected display state for each effect and parameter. A plain blend gives opacity 1 - param /
// 128, so 64 gives 0.5. With the filter flag the parameter is read as four bytes: the top one is
// the opacity out of 255 and the others are the red, green and blue multipliers. 0x80FF0000
// therefore keeps red only, at 128 / 255.
const EffectCase kEffects[] = {
    {"copy", CRSpr::BOP_COPY, 0, host::BlendMode::Normal, 1, 1, 1, 0, 1},
    {"blend 64 is half opaque, untinted", CRSpr::BOP_BLEND, 64, host::BlendMode::Normal, 1, 1, 1, 0, 0.5},
    {"invert", CRSpr::BOP_INVERT, 0, host::BlendMode::Normal, -1, -1, -1, 255, 1},
    {"add", CRSpr::BOP_ADD, 0, host::BlendMode::Add, 1, 1, 1, 0, 1},
    {"subtract", CRSpr::BOP_SUB, 0, host::BlendMode::Subtract, 1, 1, 1, 0, 1},
    {"red filter at 128", CRSpr::BOP_RGBAFILTER, 0x80FF0000u, host::BlendMode::Normal, 1, 0, 0, 0,
     128 / 255.0},
    {"white filter keeps all", CRSpr::BOP_RGBAFILTER, 0xFFFFFFFFu, host::BlendMode::Normal, 1, 1, 1, 0, 1},
    {"black filter", CRSpr::BOP_RGBAFILTER, 0xFF000000u, host::BlendMode::Normal, 0, 0, 0, 0, 1},
    {"filtered add", CRSpr::BOP_RGBAFILTER | CRSpr::BOP_ADD, 0xFF00FF00u, host::BlendMode::Add, 0, 1, 0, 0,
     1},
    // The filter, not the blend coefficient, gives the opacity.
    {"filtered blend", CRSpr::BOP_RGBAFILTER | CRSpr::BOP_BLEND, 0x400000FFu, host::BlendMode::Normal, 0, 0,
     1, 0, 64 / 255.0},
};

void expectEffect(const host::DisplayObject& node, const EffectCase& c) {
    EXPECT_EQ(node.blendMode, c.blend);
    // The transform must be present even for a plain copy. The ASSERT also guards the dereference
    // below, but it leaves only this helper, not the calling test.
    ASSERT_TRUE(node.colorTransform.has_value());
    const host::ColorTransform& t = *node.colorTransform;
    EXPECT_DOUBLE_EQ(t.redMultiplier, c.red);
    EXPECT_DOUBLE_EQ(t.greenMultiplier, c.green);
    EXPECT_DOUBLE_EQ(t.blueMultiplier, c.blue);
    // Opacity is carried by the node's alpha, so the transform's alpha part stays neutral. Setting
    // both would apply the opacity twice.
    EXPECT_DOUBLE_EQ(t.alphaMultiplier, 1);
    EXPECT_DOUBLE_EQ(t.redOffset, c.offset);
    EXPECT_DOUBLE_EQ(t.greenOffset, c.offset);
    EXPECT_DOUBLE_EQ(t.blueOffset, c.offset);
    EXPECT_DOUBLE_EQ(t.alphaOffset, 0);
    EXPECT_DOUBLE_EQ(node.alpha, c.alpha);
}

TEST(CLayer, EffectOnItsThreePlanes) {
    for (const auto& c : kEffects) {
        SCOPED_TRACE(c.name);
        Stage s;
        CLayer layer(s.app.app.get());
        layer.effect = c.effect;
        // Parameters such as 0x80FF0000 are above the int32_t maximum and become negative here;
        // the bits are what count.
        layer.effectParam = static_cast<int32_t>(c.param);
        // The effect is set before the planes are made, so createPlanes itself must apply it.
        layer.createPlanes(0, 0);
        for (const host::Container* plane :
             {layer.planeBack.get(), layer.planeQuickDisplay.get(), layer.planeSprites.get()})
            expectEffect(*plane, c);
        // Its own effect, whatever it is handed.
        layer.setEffect(CRSpr::BOP_INVERT, 99);
        expectEffect(*layer.planeSprites, c);
    }
}

TEST(CLayer, ApplicationDisplayEffect) {
    for (const auto& c : kEffects) {
        SCOPED_TRACE(c.name);
        Stage s;
        s.app->setEffect(c.effect, static_cast<int32_t>(c.param));
        EXPECT_EQ(s.app->effect, c.effect);
        EXPECT_EQ(s.app->effectParam, static_cast<int32_t>(c.param));
        // For the application the effect lands on the main container, under which the layers'
        // planes sit.
        expectEffect(s.main(), c);
    }
}

// Every frame start makes that frame's stored effect the current one.
TEST(CLayer, FramesStoredEffectAtItsStart) {
    auto d = frames(2);
    // Only frame 0 gets an effect. Its opacity is 1 - 32 / 128 = 0.75, and frame 1 must bring the
    // display back to plain.
    d.frames[0].effect = writer::EffectDesc{CRSpr::BOP_BLEND, 32};
    Game g(d);
    g.start();
    g.tick();
    EXPECT_EQ(g.app->effect, CRSpr::BOP_BLEND);
    EXPECT_DOUBLE_EQ(g.app->mainSprite->alpha, 0.75);
    // The quit code takes effect in the next tick, which ends frame 0 and starts frame 1.
    g.run().rhQuit = CRun::LOOPEXIT_NEXTLEVEL;
    g.tick();
    EXPECT_EQ(g.app->effect, 0);
    EXPECT_DOUBLE_EQ(g.app->mainSprite->alpha, 1);
}

// Reads the first command of the layer's own drawing, child 0 of its back plane. The planes must
// exist. Null means that the drawing is there but empty, as on layers above 0.
const host::FillRectCmd* background(const CLayer& layer) {
    auto* drawing = static_cast<const host::Shape*>(layer.planeBack->childAt(0));
    if (drawing->graphics.commands().empty()) return nullptr;
    return &std::get<host::FillRectCmd>(drawing->graphics.commands()[0]);
}

TEST(CLayer, LayerZeroCarriesTheBackground) {
    struct Case {
        std::string name;
        int options;
        // Wrapping doubles the fill in the wrapped direction: 640 becomes 1280 and 480 becomes
        // 960. The two wrapping cases leave out FLOPT_VISIBLE and still expect a background.
        double width, height;
    } cases[] = {
        {"plain", CLayer::FLOPT_VISIBLE, 640, 480},
        {"wrapping horizontally", CLayer::FLOPT_WRAP_HORZ, 1280, 480},
        {"wrapping both ways", CLayer::FLOPT_WRAP_HORZ | CLayer::FLOPT_WRAP_VERT, 1280, 960},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = frames(1);
        d.frames[0].header->background = 0x445566;
        // The second layer is there to show that the fill goes to layer 0 only.
        d.frames[0].layers.resize(2);
        d.frames[0].layers[0].options = c.options;
        Game g(d);
        g.start();
        g.tick();
        const auto* fill = background(*g.app->frame->layers[0]);
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->x, 0);
        EXPECT_EQ(fill->y, 0);
        EXPECT_EQ(fill->width, c.width);
        EXPECT_EQ(fill->height, c.height);
        EXPECT_EQ(fill->fill.rgb, 0x445566u);
        EXPECT_DOUBLE_EQ(fill->fill.alpha, 1);
        EXPECT_EQ(background(*g.app->frame->layers[1]), nullptr);
    }
}

TEST(CLayer, LayersToShowAndToHideAtFrameStart) {
    auto d = frames(1);
    d.frames[0].layers.resize(3);
    d.frames[0].layers[1].options = CLayer::FLOPT_TOSHOW;
    d.frames[0].layers[2].options = CLayer::FLOPT_VISIBLE | CLayer::FLOPT_TOHIDE;
    Game g(d);
    g.start();
    g.tick();
    // A reference into the current frame. It survives the restart in place, but must not be used
    // after the final tick, which destroys the frame.
    const auto& layers = g.app->frame->layers;
    // The layer is loaded without FLOPT_VISIBLE; starting the frame adds it next to FLOPT_TOSHOW.
    EXPECT_EQ(layers[1]->dwOptions, CLayer::FLOPT_TOSHOW | CLayer::FLOPT_VISIBLE);
    EXPECT_TRUE(layers[0]->bVisible);
    // FLOPT_TOHIDE wins over FLOPT_VISIBLE at the start, and the planes are hidden along with the
    // flag.
    EXPECT_FALSE(layers[2]->bVisible);
    EXPECT_FALSE(layers[2]->planeSprites->visible);

    // A restart in place shows every layer; drawing adds the option again.
    g.run().rhQuit = CRun::LOOPEXIT_RESTART;
    g.tick();
    EXPECT_TRUE(layers[2]->bVisible);
    EXPECT_TRUE(layers[2]->planeBack->visible);
    EXPECT_EQ(layers[1]->dwOptions, CLayer::FLOPT_TOSHOW | CLayer::FLOPT_VISIBLE);
    ASSERT_NE(background(*layers[0]), nullptr);

    // A frame end resets the options as loaded and removes the planes.
    g.run().rhQuit = CRun::LOOPEXIT_QUIT;
    g.tick();
    EXPECT_EQ(g.app->frame, nullptr);
}

} // namespace
