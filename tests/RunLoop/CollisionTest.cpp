// Collision services of the run header: play-area sides, backdrop tests of
// an object by box on its own layer, point and rectangle tests on layers,
// the overlap search between objects, and the dispatch after a movement
// step with the events it raises.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "../Frame/PlayfieldFixture.h"
#include "CollisionFixture.h"
#include "Events/CEventProgram.h"
#include "Events/EventCodes.h"
#include "Frame/CLayer.h"
#include "Movements/CMovePlatform.h"
#include "OI/COC.h"
#include "RunLoop/CObjInfo.h"
#include "RunLoop/CRun.h"
#include "RunLoop/CRunCollisions.h"
#include "Services/CRect.h"
#include "writer/BackdropWriter.h"

using collidetest::Parked;
using playfield::Played;
using playfield::Scene;

namespace {

constexpr int TEXT = 3;
constexpr int OBSTACLE = CRun::CM_TEST_OBSTACLE;
constexpr int PLATFORM = CRun::CM_TEST_PLATFORM;

// A backdrop known only by its size and its obstacle type; the other fields keep their defaults.
writer::QuickBackdropDesc box(int w, int h, int obstacle) {
    writer::QuickBackdropDesc q;
    q.width = w;
    q.height = h;
    q.obstacleType = obstacle;
    return q;
}

// A 100 x 80 level: a solid box (10, 10, 20 x 10) and a platform box
// (40, 10, 20 x 10) on layer 0, a solid box (70, 50, 10 x 10) on layer 1.
Scene field() {
    // The pieces lie well apart, so a small test object meets one of them at a time and a hit
    // tells which one was found.
    Scene s(100, 80);
    s.place(s.quick(box(20, 10, COC::OBSTACLE_SOLID)), 10, 10);
    s.place(s.quick(box(20, 10, COC::OBSTACLE_PLATFORM)), 40, 10);
    s.layer(1, CLayer::FLOPT_VISIBLE);
    s.place(s.quick(box(10, 10, COC::OBSTACLE_SOLID)), 70, 50, 1);
    return s;
}

struct SideCase {
    int x1, y1, x2, y2;
    // First the sides beyond which the whole box lies, then the sides that some part of it passes.
    // The second corner is exclusive: a box ending at x 0 is wholly out on the left, and one
    // ending at 100 is still inside a level 100 wide.
    int in, out;
};

TEST(Collision, PlayAreaSides) {
    Played p(Scene(100, 80));
    const CRun& run = p.run();
    const SideCase cases[] = {
        {10, 10, 20, 20, 0, 0},
        {-10, 10, 0, 20, CRun::BORDER_LEFT, CRun::BORDER_LEFT},
        {-1, 10, 5, 20, 0, CRun::BORDER_LEFT},
        {100, 10, 110, 20, CRun::BORDER_RIGHT, CRun::BORDER_RIGHT},
        {90, 10, 100, 20, 0, 0},
        {10, -10, 20, 0, CRun::BORDER_TOP, CRun::BORDER_TOP},
        {10, 80, 20, 90, CRun::BORDER_BOTTOM, CRun::BORDER_BOTTOM},
        {-10, -10, 0, 0, CRun::BORDER_LEFT | CRun::BORDER_TOP, CRun::BORDER_LEFT | CRun::BORDER_TOP},
        // Wider than the level: out on both sides reports nothing.
        {-5, 10, 105, 20, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        EXPECT_EQ(run.quadran_In(c.x1, c.y1, c.x2, c.y2), c.in);
        EXPECT_EQ(run.quadran_Out(c.x1, c.y1, c.x2, c.y2), c.out);
    }
}

struct BackdropCase {
    int x, y;
    int layer;
    int type;
    // With 0 the whole box is tested, otherwise only that many of its lowest rows. A box 4 high at
    // y 7 with a band of 1 tests row 10 alone, the first row of the solid box.
    int footBand;
    bool hit;
};

TEST(Collision, ObjectAgainstBackdropsByBox) {
    Played p(field());
    CRun& run = p.run();
    Parked parked(run);
    // The object is 4 x 4. At (6, 6) it covers 6 to 9 and stops just short of the solid box that
    // starts at 10; at (7, 7) it shares pixel 10. At (45, 17) it still covers platform rows 17 to
    // 19, but only the upper rows of a platform count.
    const BackdropCase cases[] = {
        {0, 0, 0, OBSTACLE, 0, false},   {6, 6, 0, OBSTACLE, 0, false},   // touches the solid box's corner
        {7, 7, 0, OBSTACLE, 0, true},                                     // one pixel inside
        {29, 19, 0, OBSTACLE, 0, true},                                   // last pixel of the solid box
        {30, 12, 0, OBSTACLE, 0, false}, {45, 12, 0, OBSTACLE, 0, false}, // platforms are not obstacles
        {45, 12, 0, PLATFORM, 0, true},  {15, 12, 0, PLATFORM, 0, true}, // solid backdrops count as platforms
        {45, 17, 0, PLATFORM, 0, false},                                 // below the platform's top rows
        {15, 4, 0, OBSTACLE, 1, false},                                  // only the bottom row tested: above
        {15, 7, 0, OBSTACLE, 1, true},   {72, 52, 0, OBSTACLE, 0, false}, // the backdrop of another layer
        {72, 52, 1, OBSTACLE, 0, true},  {15, 12, 1, OBSTACLE, 0, false},
        {15, 12, 7, OBSTACLE, 0, false}, // no such layer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " layer " << c.layer << " type " << c.type);
        // The object stands at (0, 0) throughout; the place under test is the one passed to the
        // call, not the object's own.
        CObject& o = parked.add(TEXT, 0, 0, 4, 4, c.layer);
        EXPECT_EQ(run.colMask_TestObject_IXY(&o, -1, 0, 1, 1, c.x, c.y, c.footBand, c.type), c.hit);
        // Held by the grid, the test reads the grid's copy of its layer.
        run.collisions->grid().add(o);
        EXPECT_EQ(run.colMask_TestObject_IXY(&o, -1, 0, 1, 1, c.x, c.y, c.footBand, c.type), c.hit);
        // Parked clears only the slots and the count when it goes, so the grid has to let go of
        // the object here, while it still exists.
        run.collisions->grid().remove(o);
    }
}

TEST(Collision, BoxTestUsesTheHotSpot) {
    Played p(field());
    CRun& run = p.run();
    Parked parked(run);
    CObject& o = parked.add(TEXT, 0, 0, 4, 4);
    o.hoImgXSpot = 2;
    o.hoImgYSpot = 2;
    // The box starts at the position less the hot spot. At 8 it covers 6 to 9 and misses the solid
    // box at 10; at 9 it covers 7 to 10 and reaches it.
    EXPECT_FALSE(run.colMask_TestObject_IXY(&o, -1, 0, 1, 1, 8, 8, 0, OBSTACLE));
    EXPECT_TRUE(run.colMask_TestObject_IXY(&o, -1, 0, 1, 1, 9, 9, 0, OBSTACLE));
}

TEST(Collision, KindsWithoutABoxTestFindNothing) {
    Played p(field());
    CRun& run = p.run();
    Parked parked(run);
    // The place lies inside the solid box, where a text of the same size is found, so the kind
    // alone decides that nothing is hit.
    for (int kind : {4, 7, 32}) {
        CObject& o = parked.add(kind, 15, 12, 4, 4);
        EXPECT_FALSE(run.colMask_TestObject_IXY(&o, -1, 0, 1, 1, 15, 12, 0, OBSTACLE)) << kind;
    }
    // An active object by box.
    CObject& a = parked.active(15, 12, 4, 4);
    EXPECT_TRUE(run.colMask_TestObject_IXY(&a, -1, 0, 1, 1, 15, 12, 0, OBSTACLE));
}

// 4 x 4, its rightmost column transparent.
std::vector<uint32_t> openRight() {
    // Every pixel starts opaque white; then index y * 4 + 3 clears the last column of each row.
    std::vector<uint32_t> px(16, 0xFFFFFFFF);
    for (int y = 0; y < 4; ++y)
        px[static_cast<size_t>(y * 4 + 3)] = 0;
    return px;
}

TEST(Collision, ActiveAgainstBackdropsByMaskOrBox) {
    // The picture is 4 wide and the solid box starts at x 10. At x 7 only column 3 lands on 10,
    // and it is clear, so the mask misses where the box hits. At x 8 the opaque column 2 lands
    // there. At x 5 the picture ends at 8 and even the box misses.
    struct Case {
        int x;
        bool colBox;
        bool hit;
    } const cases[] = {
        {7, false, false}, // only the transparent column reaches the backdrop
        {7, true, true},
        {8, false, true},
        {5, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " box " << c.colBox);
        Scene s = field();
        const int img = s.image(4, 4, openRight());
        // Keeps the picture in the bank; it collides with nothing.
        s.place(s.backdrop({COC::OBSTACLE_NONE, 0, 0, 0, img}), 90, 70);
        Played p(s);
        CRun& run = p.run();
        Parked parked(run);
        // The flag chooses the test by box; without it the picture's mask is used.
        CObject& o = parked.active(0, 0, 4, 4, 0, c.colBox ? CRSpr::RSFLAG_COLBOX : 0);
        // The object must show the same picture that the call names, since the second test below
        // goes by what the grid holds of the object.
        o.roc->rcImage = img;
        EXPECT_EQ(run.colMask_TestObject_IXY(&o, img, 0, 1, 1, c.x, 12, 0, OBSTACLE), c.hit);
        // Held by the grid, the test reads the grid's copy of the object.
        run.collisions->grid().add(o);
        EXPECT_EQ(run.colMask_TestObject_IXY(&o, img, 0, 1, 1, c.x, 12, 0, OBSTACLE), c.hit);
        run.collisions->grid().remove(o);
    }
}

TEST(Collision, MaskTestWithoutAPictureFindsNothing) {
    Played p(field());
    CRun& run = p.run();
    Parked parked(run);
    CObject& o = parked.active(0, 0, 4, 4, 0, 0);
    // The sprite flags are 0, so the test goes by mask, and picture 42 has none to offer. The
    // place lies inside the solid box, so a fall back to the box would report a hit.
    EXPECT_FALSE(run.colMask_TestObject_IXY(&o, 42, 0, 1, 1, 15, 12, 0, OBSTACLE));
}

struct LayerTestCase {
    int x, y, w, h;
    // -1 stands for all layers. A layer that does not exist, such as 3, finds nothing.
    int layer;
    // The point is (x, y) alone, the rectangle spreads w x h from it. From (5, 5) a 10 x 10
    // rectangle covers 5 to 14 and meets the solid box though the point does not; a 5 x 5 one ends
    // at 9 and misses it.
    bool point, rect;
};

TEST(Collision, PointAndRectangleOnLayers) {
    Played p(field());
    CRun& run = p.run();
    const LayerTestCase cases[] = {
        {15, 15, 2, 2, -1, true, true},  {15, 15, 2, 2, 0, true, true},   {15, 15, 2, 2, 1, false, false},
        {72, 52, 2, 2, -1, true, true},  {72, 52, 2, 2, 0, false, false}, {72, 52, 2, 2, 1, true, true},
        {5, 5, 10, 10, -1, false, true}, {5, 5, 5, 5, -1, false, false},  {15, 15, 2, 2, 3, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " layer " << c.layer);
        EXPECT_EQ(run.colMask_Test_XY(c.x, c.y, c.layer, OBSTACLE), c.point);
        EXPECT_EQ(run.colMask_Test_Rect(c.x, c.y, c.w, c.h, c.layer, OBSTACLE), c.rect);
    }
}

TEST(Collision, BackdropTestsFollowTheScrolledWindow) {
    Scene s(200, 80);
    s.d.header->windowWidth = 100;
    s.place(s.quick(box(20, 10, COC::OBSTACLE_SOLID)), 150, 10);
    Played p(s);
    CRun& run = p.run();
    // The window is 100 wide, so centring it on x 150 puts its left edge at 150 - 50 = 100, which
    // is also the furthest a level of 200 allows. The window moves when doScroll runs.
    run.setDisplay(150, 40, -1, 1);
    run.doScroll();
    ASSERT_EQ(run.rhWindowX, 100);
    Parked parked(run);
    CObject& o = parked.add(TEXT, 0, 0, 4, 4);
    // Positions are given in the level, not in the window. The backdrop is found at its level
    // position 155 and not at 55, where it shows in a window scrolled by 100.
    EXPECT_TRUE(run.colMask_Test_XY(155, 15, -1, OBSTACLE));
    EXPECT_FALSE(run.colMask_Test_XY(55, 15, -1, OBSTACLE));
    EXPECT_TRUE(run.colMask_TestObject_IXY(&o, -1, 0, 1, 1, 150, 12, 0, OBSTACLE));
    // From 140 the object covers 140 to 143 and falls short of the backdrop at 150.
    EXPECT_FALSE(run.colMask_TestObject_IXY(&o, -1, 0, 1, 1, 140, 12, 0, OBSTACLE));
}

TEST(Collision, LadderAtAPointOnTheLayers) {
    Scene s = field();
    s.place(s.quick(box(10, 20, COC::OBSTACLE_LADDER)), 70, 10, 1);
    Played p(s);
    CRun& run = p.run();
    // The ladder covers x 70 to 79 on layer 1. It is found through that layer or through -1 for
    // all, not at x 80, the first column past it, nor through a layer that does not exist.
    const struct {
        int layer, x, y;
        bool found;
    } cases[] = {
        {-1, 75, 15, true}, {1, 75, 15, true}, {0, 75, 15, false}, {-1, 80, 15, false}, {4, 75, 15, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "layer " << c.layer << " at " << c.x << "," << c.y);
        const CRect* r = run.y_GetLadderAt(c.layer, c.x, c.y);
        // No ladder gives null, so the result is settled before its corners are read.
        ASSERT_EQ(r != nullptr, c.found);
        if (r != nullptr) {
            EXPECT_EQ(r->left, 70);
            EXPECT_EQ(r->top, 10);
        }
    }
}

struct OverlapCase {
    const char* what;
    int kind;
    int x, y;
    int layer;
    int spriteFlags;
    bool hit;
};

TEST(Collision, OverlapSearchByBox) {
    constexpr int RAMBO_BOX = CRSpr::RSFLAG_RAMBO | CRSpr::RSFLAG_COLBOX;
    // The mover covers 10 to 19 both ways, so a box starting at 20 only touches it. Another active
    // counts only on the mover's layer and with RSFLAG_RAMBO set; a text is found whatever its
    // layer.
    const OverlapCase cases[] = {
        {"overlapping active", 2, 12, 12, 0, RAMBO_BOX, true},
        {"touching active", 2, 20, 10, 0, RAMBO_BOX, false},
        {"active on another layer", 2, 12, 12, 1, RAMBO_BOX, false},
        {"active outside object collisions", 2, 12, 12, 0, CRSpr::RSFLAG_COLBOX, false},
        {"text on another layer", TEXT, 12, 12, 1, 0, true},
        {"touching text", TEXT, 10, 20, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Played p(field());
        CRun& run = p.run();
        Parked parked(run);
        CObject& mover = parked.active(10, 10, 10, 10);
        CObject& other = c.kind == 2 ? parked.active(c.x, c.y, 10, 10, c.layer, c.spriteFlags)
                                     : parked.add(c.kind, c.x, c.y, 10, 10, c.layer);
        const auto hits = run.objectAllCol_IXY(&mover, -1, 0, 1, 1, mover.hoX, mover.hoY, nullptr);
        if (c.hit) {
            ASSERT_NE(hits, nullptr);
            ASSERT_EQ(hits->size(), 1u);
            EXPECT_EQ((*hits)[0], &other);
        } else {
            // A search without a hit returns null, not an empty list, so callers must test the
            // pointer before its size.
            EXPECT_EQ(hits, nullptr);
        }
        // The search must leave the mover in collisions. Were the flag left set, the mover's next
        // search would find nothing.
        EXPECT_EQ(mover.hoFlags & CObject::HOF_NOCOLLISION, 0);
    }
}

TEST(Collision, OverlapSearchSkipsExcludedObjects) {
    Played p(field());
    CRun& run = p.run();
    Parked parked(run);
    CObject& mover = parked.active(10, 10, 10, 10);
    CObject& quiet = parked.active(12, 12, 10, 10);
    quiet.hoFlags |= CObject::HOF_NOCOLLISION;
    CObject& gone = parked.active(14, 14, 10, 10);
    gone.hoFlags |= CObject::HOF_DESTROYED;
    // All three boxes overlap. The partner out of collisions is left out, and so is the mover
    // itself, which leaves one hit.
    const auto hits = run.objectAllCol_IXY(&mover, -1, 0, 1, 1, 10, 10, nullptr);
    // A destroyed partner is still found; the dispatch skips it.
    ASSERT_NE(hits, nullptr);
    ASSERT_EQ(hits->size(), 1u);
    EXPECT_EQ((*hits)[0], &gone);
    // A mover out of collisions finds nothing.
    mover.hoFlags |= CObject::HOF_NOCOLLISION;
    EXPECT_EQ(run.objectAllCol_IXY(&mover, -1, 0, 1, 1, 10, 10, nullptr), nullptr);
    // The flag was set by the caller, so the search must not clear it on its way out.
    EXPECT_NE(mover.hoFlags & CObject::HOF_NOCOLLISION, 0);
}

// A definition entry appended to the run's list for the test's length.
struct ExtraDefinition {
    explicit ExtraDefinition(CRun& r) : run(r) {
        run.rhOiList.push_back(std::make_unique<CObjInfo>());
        index = static_cast<int>(run.rhOiList.size()) - 1;
        // A new definition has no objects yet, so its chain ends at once.
        entry().oilObject = CRun::CHAIN_END;
    }
    // Removes the last entry, whichever it is. Several of these must therefore go in the reverse
    // order of their making, as locals of one test do.
    ~ExtraDefinition() { run.rhOiList.pop_back(); }
    CObjInfo& entry() { return *run.rhOiList[static_cast<size_t>(index)]; }
    // Links the object in front of the definition's chain.
    void chain(CObject& o) {
        // The object takes over the old head before it becomes the head itself; the other way
        // round the rest of the chain would be lost. Links are slot numbers, and the object
        // chained last is met first.
        o.hoNumNext = entry().oilObject;
        entry().oilObject = o.hoNumber;
    }
    CRun& run;
    int index = 0;
};

TEST(Collision, PartnerListSearchesTheChainsOnly) {
    Played p(field());
    CRun& run = p.run();
    Parked parked(run);
    ExtraDefinition partners(run);
    CObject& mover = parked.active(10, 10, 10, 10);
    CObject& older = parked.active(12, 12, 10, 10);
    parked.active(13, 13, 10, 10); // overlaps but is not a partner
    CObject& newer = parked.active(14, 14, 10, 10);
    partners.chain(older);
    partners.chain(newer);
    // Each pair holds a definition's number and its place in the run's list. The search goes by
    // the place, so 77 need not match any object, and place 999, far past the end of the list, is
    // passed over.
    const std::vector<std::pair<int, int>> pairs{{77, partners.index}, {78, 999}};
    const auto hits = run.objectAllCol_IXY(&mover, -1, 0, 1, 1, 10, 10, &pairs);
    ASSERT_NE(hits, nullptr);
    ASSERT_EQ(hits->size(), 2u);
    // The hits come in chain order, so the partner chained last is first, although it sits in the
    // higher slot.
    EXPECT_EQ((*hits)[0], &newer);
    EXPECT_EQ((*hits)[1], &older);
}

// An object that moved from its old box to (x, y), 10 x 10.
CObject& moved(Parked& parked, int kind, int oldX, int oldY, int x, int y, int limitFlags) {
    CObject& o = kind == 2 ? parked.active(x, y, 10, 10) : parked.add(kind, x, y, 10, 10);
    // Actives come with a common part but other kinds do not, and the old box is kept there.
    if (!o.roc) o.roc = std::make_unique<CRCom>();
    o.rom = std::make_unique<CRMvt>();
    // The dispatch compares this old box with the present one, which is how it tells entering and
    // leaving from staying. Its second corner is exclusive, as for the play-area tests.
    o.roc->rcOldX1 = oldX;
    o.roc->rcOldY1 = oldY;
    o.roc->rcOldX2 = oldX + 10;
    o.roc->rcOldY2 = oldY + 10;
    // These flags choose what the dispatch looks at: the level's borders, the backdrops or other
    // objects.
    o.hoLimitFlags = limitFlags;
    return o;
}

using codes::code;

struct BorderCase {
    const char* what;
    int oldX, oldY, x, y;
    // The sides on which the object wraps. One matching side is enough for both axes: with only
    // the left side set, (-10, -10) becomes (-10 + 100, -10 + 80) = (90, 70).
    int wrap;
    // -11 is raised when a box that was wholly out comes partly in, -12 when a box that was inside
    // comes to stick out. A box that already stuck out, as 93 to 103 did, raises nothing by moving
    // on to 95.
    int event; // 0 none
    int param;
    int endX, endY;
};

TEST(Collision, PlayAreaEventsAndWrapping) {
    constexpr int L = CRun::BORDER_LEFT, R = CRun::BORDER_RIGHT, T = CRun::BORDER_TOP;
    const BorderCase cases[] = {
        {"stays inside", 20, 20, 24, 20, 0, 0, 0, 24, 20},
        {"enters from above left", -15, -15, -5, -5, 0, -11, L | T, -5, -5},
        {"sticks out on the right", 85, 20, 95, 20, 0, -12, R, 95, 20},
        {"keeps sticking out", 93, 20, 95, 20, 0, 0, 0, 95, 20},
        // Wrapped back inside before the leaving test: no event.
        {"wraps on both axes", 5, 5, -10, -10, L, 0, 0, 90, 70},
        {"wholly out but no wrap side", 5, 5, -10, 20, R, -12, L, -10, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Played p(Scene(100, 80));
        CRun& run = p.run();
        ASSERT_NE(run.rhEvtProg, nullptr);
        Parked parked(run);
        CObject& o = moved(parked, TEXT, c.oldX, c.oldY, c.x, c.y, CObjInfo::OILIMITFLAGS_QUICKBORDER);
        o.rom->rmWrapping = c.wrap;
        // The event code stays from one dispatch to the next, so it is cleared to let 0 mean that
        // nothing was raised.
        run.rhEvtProg->rhCurCode = 0;
        run.rhEvtProg->rhCurParam0 = 0;
        EXPECT_FALSE(run.newHandle_Collisions(&o));
        EXPECT_EQ(run.rhEvtProg->rhCurCode, c.event == 0 ? 0 : code(c.event, TEXT));
        EXPECT_EQ(run.rhEvtProg->rhCurParam0, c.param);
        EXPECT_EQ(o.hoX, c.endX);
        EXPECT_EQ(o.hoY, c.endY);
    }
}

TEST(Collision, DispatchRaisesTheBackdropEvent) {
    struct Case {
        int x, y, movementType;
        // Type 9 alone keeps the dispatch from testing backdrops. With the movement object
        // installed as well, the event is raised at (15, 12), while (0, 0) touches no backdrop and
        // stays silent.
        bool platform; // the platform movement installed
        bool raised;
    } const cases[] = {
        {0, 0, 0, false, false},
        {15, 12, 0, false, true},
        {45, 12, 0, false, true},  // platforms count
        {15, 12, 9, false, false}, // the platform movement tests for itself
        {15, 12, 9, true, true},
        {0, 0, 9, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " movement " << c.movementType
                                        << (c.platform ? " installed" : ""));
        Played p(field());
        CRun& run = p.run();
        Parked parked(run);
        // Old and new box are the same: the backdrop test looks at where the object stands, not at
        // how far it moved.
        CObject& o = moved(parked, TEXT, c.x, c.y, c.x, c.y, CObjInfo::OILIMITFLAGS_QUICKBACK);
        o.roc->rcMovementType = c.movementType;
        if (c.platform) {
            o.rom->rmMovement = std::make_unique<CMovePlatform>();
            o.rom->rmMovement->hoPtr = &o;
        }
        run.rhEvtProg->rhCurCode = 0;
        run.newHandle_Collisions(&o);
        EXPECT_EQ(run.rhEvtProg->rhCurCode, c.raised ? code(-13, TEXT) : 0);
    }
}

TEST(Collision, DispatchRaisesTheObjectEventOnTheLowerKind) {
    Played p(field());
    CRun& run = p.run();
    Parked parked(run);
    ExtraDefinition actives(run);
    ExtraDefinition texts(run);
    CObject& text = moved(parked, TEXT, 30, 30, 30, 30, CObjInfo::OILIMITFLAGS_ONCOLLIDE);
    // A plain pointer into the run's list, so the definition has to last as long as the dispatches
    // below.
    text.hoOi = 5;
    text.hoOiList = &texts.entry();
    texts.chain(text);
    CObject& active = moved(parked, 2, 35, 35, 35, 35, CObjInfo::OILIMITFLAGS_ONCOLLIDE);
    active.hoOi = 4;
    active.hoOiList = &actives.entry();
    actives.chain(active);
    // Each definition names the other as its partner, so the pair is found whichever of the two
    // moves. The boxes share 35 to 39 on both axes.
    texts.entry().oilColList = std::make_unique<std::vector<std::pair<int, int>>>(
        std::vector<std::pair<int, int>>{{4, actives.index}});
    actives.entry().oilColList = std::make_unique<std::vector<std::pair<int, int>>>(
        std::vector<std::pair<int, int>>{{5, texts.index}});

    int seenCode = 0;
    for (CObject* mover : {&text, &active}) {
        run.rhEvtProg->rhCurCode = 0;
        run.newHandle_Collisions(mover);
        seenCode = run.rhEvtProg->rhCurCode;
        // The event is filed under the active's kind 2, the lower of 2 and 3, whichever object
        // moved. The text is then the other party: the parameter is its definition 5 and the
        // object number is its slot.
        EXPECT_EQ(seenCode, code(-14, 2));
        EXPECT_EQ(run.rhEvtProg->rhCurParam0, 5);
        EXPECT_EQ(run.rhEvtProg->rh1stObjectNumber, text.hoNumber);
    }

    // A destroyed partner raises nothing.
    text.hoFlags |= CObject::HOF_DESTROYED;
    // Cleared again because the loop above left the collision code behind, which would hide that
    // nothing new was raised.
    run.rhEvtProg->rhCurCode = 0;
    run.newHandle_Collisions(&active);
    EXPECT_EQ(run.rhEvtProg->rhCurCode, 0);
}

TEST(Collision, WithoutAPartnerListEveryObjectIsTested) {
    // No list tests every object; an empty list tests none.
    for (bool listed : {false, true}) {
        SCOPED_TRACE(listed);
        Played p(field());
        CRun& run = p.run();
        Parked parked(run);
        ExtraDefinition movers(run);
        ExtraDefinition others(run);
        CObject& mover = moved(parked, 2, 30, 30, 30, 30, CObjInfo::OILIMITFLAGS_ONCOLLIDE);
        mover.hoOi = 4;
        mover.hoOiList = &movers.entry();
        movers.chain(mover);
        // The partner asks for no collision tests of its own; it is enough that the mover does.
        CObject& other = moved(parked, 2, 35, 35, 35, 35, 0);
        other.hoOi = 5;
        other.hoOiList = &others.entry();
        others.chain(other);
        // The list exists but is empty, which differs from the null it replaces: null lets the
        // search look at every object, while an empty list leaves no chain to follow.
        if (listed) movers.entry().oilColList = std::make_unique<std::vector<std::pair<int, int>>>();
        run.rhEvtProg->rhCurCode = 0;
        run.newHandle_Collisions(&mover);
        EXPECT_EQ(run.rhEvtProg->rhCurCode, listed ? 0 : code(-14, 2));
        if (!listed) {
            // Both are of kind 2, so the kind cannot order them. The parameter names the partner's
            // definition 5, not the mover's 4.
            EXPECT_EQ(run.rhEvtProg->rhCurParam0, 5);
        }
    }
}

TEST(Collision, ObjectsAtAPoint) {
    Played p(field());
    CRun& run = p.run();
    Parked parked(run);
    CObject& a = parked.active(10, 10, 10, 10);
    parked.add(TEXT, 10, 10, 10, 10);
    // The point lies inside both boxes. The search goes by what is displayed, and neither parked
    // object has anything on display.
    EXPECT_EQ(run.getObjectAtXY(15, 15), nullptr); // no display item
    EXPECT_EQ(run.getObjectAtXY(50, 50), nullptr);
    (void)a;
}

TEST(Collision, PointerOverObjectsWithoutSelection) {
    Played p(field());
    CRun& run = p.run();
    ASSERT_NE(run.rhEvtProg, nullptr);
    // The second argument turns the condition round: nothing is found under the pointer, so the
    // plain form fails and the negated one holds.
    EXPECT_FALSE(run.getMouseOnObjectsEDX(0, false));
    EXPECT_TRUE(run.getMouseOnObjectsEDX(0, true));
}

} // namespace
