/*
 * Checks the parent and child links of the display tree and the pixel store behind its bitmap
 * nodes. Containers get plain pointers to nodes the tests own, so a node sits in one container at
 * a time and unlinks itself when it dies. The tree tests change a tree and compare its child list
 * in order, one of them over thousands of random steps. The bitmap tests cover pixel access and
 * the versions and ids that caches rely on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Host/Bitmap.h"
#include "Host/Display.h"
#include "Host/Shape.h"

namespace {

using host::Container;
using host::DisplayObject;
using host::Shape;

std::vector<DisplayObject*> kids(const Container& c) {
    return c.children();
}

// The shapes are declared after root and so destroyed before it, often while still its children;
// each must then take itself out of root's list.
struct Tree : ::testing::Test {
    Container root;
    Shape a, b, c;
};

TEST_F(Tree, AddChildAppendsAndSetsParent) {
    root.addChild(&a);
    root.addChild(&b);
    EXPECT_EQ(kids(root), (std::vector<DisplayObject*>{&a, &b}));
    EXPECT_EQ(a.parent(), &root);
    EXPECT_EQ(root.getChildIndex(&b), 1);
    EXPECT_EQ(root.getChildIndex(&c), -1);
    EXPECT_EQ(root.childAt(1), &b);
    EXPECT_EQ(root.childAt(2), nullptr);
    EXPECT_EQ(root.childAt(-1), nullptr);
}

TEST_F(Tree, AddChildAtClampsIndex) {
    struct Case {
        int index;
        std::vector<DisplayObject*> expected;
    };
    // With a and b in place the valid positions run from 0 to 2: -5 becomes 0, and 99 becomes 2,
    // which appends.
    for (const Case& t : {Case{-5, {&c, &a, &b}}, Case{0, {&c, &a, &b}}, Case{1, {&a, &c, &b}},
                          Case{2, {&a, &b, &c}}, Case{99, {&a, &b, &c}}}) {
        Container r;
        r.addChild(&a);
        r.addChild(&b);
        r.addChildAt(&c, t.index);
        EXPECT_EQ(kids(r), t.expected) << "index " << t.index;
        r.removeChild(&a);
        r.removeChild(&b);
        r.removeChild(&c);
    }
}

TEST_F(Tree, AddingAChildOfAnotherContainerMovesIt) {
    Container other;
    other.addChild(&a);
    root.addChild(&b);
    root.addChildAt(&a, 0);
    EXPECT_EQ(other.numChildren(), 0);
    EXPECT_EQ(kids(root), (std::vector<DisplayObject*>{&a, &b}));
    EXPECT_EQ(a.parent(), &root);
}

TEST_F(Tree, ReAddingAnOwnChildMovesItWithoutDuplicating) {
    root.addChild(&a);
    root.addChild(&b);
    root.addChild(&c);
    root.addChild(&a);
    EXPECT_EQ(kids(root), (std::vector<DisplayObject*>{&b, &c, &a}));
    root.addChildAt(&a, 0);
    EXPECT_EQ(kids(root), (std::vector<DisplayObject*>{&a, &b, &c}));
}

TEST_F(Tree, SetChildIndexMovesAndClamps) {
    root.addChild(&a);
    root.addChild(&b);
    root.addChild(&c);
    // The index is the place in the finished list: moving a to 2 in [a, b, c] puts it last, after
    // b and c have moved up.
    root.setChildIndex(&a, 2);
    EXPECT_EQ(kids(root), (std::vector<DisplayObject*>{&b, &c, &a}));
    root.setChildIndex(&a, -3);
    EXPECT_EQ(kids(root), (std::vector<DisplayObject*>{&a, &b, &c}));
    root.setChildIndex(&b, 50);
    EXPECT_EQ(kids(root), (std::vector<DisplayObject*>{&a, &c, &b}));
    Shape stranger;
    root.setChildIndex(&stranger, 0);
    EXPECT_EQ(kids(root), (std::vector<DisplayObject*>{&a, &c, &b}));
    EXPECT_EQ(stranger.parent(), nullptr);
}

TEST_F(Tree, RemoveChild) {
    root.addChild(&a);
    root.addChild(&b);
    root.removeChild(&a);
    EXPECT_EQ(kids(root), (std::vector<DisplayObject*>{&b}));
    EXPECT_EQ(a.parent(), nullptr);
    root.removeChild(&a); // not a child any more: nothing happens
    root.removeChild(nullptr);
    EXPECT_EQ(root.numChildren(), 1);
    b.removeFromParent();
    EXPECT_EQ(root.numChildren(), 0);
    b.removeFromParent();
}

// Removals, inserts, moves and index reads in a seeded random order agree
// with a plain list at every step (removal holes are closed lazily).
TEST(TreeModel, IndicesFollowAPlainList) {
    Container root;
    std::vector<std::unique_ptr<Shape>> pool;
    for (int i = 0; i < 40; ++i)
        pool.push_back(std::make_unique<Shape>());
    std::vector<DisplayObject*> model;
    uint32_t seed = 7;
    // The fixed seed repeats the same run, so a failing step can be reached again. The upper bits
    // are used because the low bits of such a generator repeat in short cycles.
    auto draw = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 3000; ++step) {
        DisplayObject* node = pool[draw(uint32_t(pool.size()))].get();
        auto at = std::find(model.begin(), model.end(), node);
        switch (draw(4)) {
        case 0: { // insert (or move) at an index
            // The index can lie past the end: with 5 children it runs from 0 to 6. If the node is
            // already one of them, the model erases it first and clamps to the 4 left, so
            // addChildAt must count positions without the node too.
            const int index = int(draw(uint32_t(model.size() + 2)));
            if (at != model.end()) model.erase(at);
            const auto where = std::min<size_t>(size_t(index), model.size());
            model.insert(model.begin() + long(where), node);
            root.addChildAt(node, index);
            break;
        }
        case 1:
        case 2: // removal, the most common change
            if (at != model.end()) model.erase(at);
            root.removeChild(node);
            break;
        default: { // a read by index
            const int expected = at == model.end() ? -1 : int(at - model.begin());
            ASSERT_EQ(root.getChildIndex(node), expected) << "step " << step;
            break;
        }
        }
        ASSERT_EQ(root.numChildren(), int(model.size())) << "step " << step;
        // Between full comparisons only the count and single indices are read, so several changes
        // can pile up before the whole list is read.
        if (step % 7 == 0) {
            ASSERT_EQ(kids(root), model) << "step " << step;
        }
    }
}

TEST_F(Tree, DestroyedChildLeavesItsParent) {
    root.addChild(&a);
    {
        auto bitmap = std::make_unique<host::BitmapNode>();
        root.addChild(bitmap.get());
        // The bitmap node sits between a and b, so its death at the end of the block leaves a gap
        // in the middle.
        root.addChild(&b);
        EXPECT_EQ(root.numChildren(), 3);
    }
    EXPECT_EQ(kids(root), (std::vector<DisplayObject*>{&a, &b}));
}

TEST_F(Tree, DestroyedContainerReleasesItsChildren) {
    {
        Container inner;
        root.addChild(&inner);
        inner.addChild(&a);
        inner.addChild(&b);
    }
    EXPECT_EQ(root.numChildren(), 0);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), nullptr);
    root.addChild(&a); // still usable afterwards
    EXPECT_EQ(a.parent(), &root);
}

TEST_F(Tree, RefusesCycles) {
    Container inner, innermost;
    root.addChild(&inner);
    inner.addChild(&innermost);
    // root is two levels above innermost, so the refusal has to look past the direct parent.
    innermost.addChild(&root);
    inner.addChild(&inner);
    root.addChild(nullptr);
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_EQ(inner.parent(), &root);
    EXPECT_EQ(innermost.numChildren(), 0);
    EXPECT_EQ(kids(inner), (std::vector<DisplayObject*>{&innermost}));
    EXPECT_EQ(root.numChildren(), 1);
    root.removeChild(&inner);
}

TEST(BitmapTest, PixelsAndBounds) {
    host::Bitmap bitmap(3, 2, 0xFF102030);
    EXPECT_EQ(bitmap.getPixel32(2, 1), 0xFF102030u);
    // The version goes up with a write that lands and stays put with one outside the bitmap, so a
    // cache can compare it to learn whether pixels changed.
    uint64_t version = bitmap.version();
    bitmap.setPixel32(1, 1, 0x80ABCDEF);
    EXPECT_GT(bitmap.version(), version);
    EXPECT_EQ(bitmap.getPixel32(1, 1), 0x80ABCDEFu);
    EXPECT_EQ(bitmap.getPixel(1, 1), 0xABCDEFu);
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}}) {
        EXPECT_EQ(bitmap.getPixel32(x, y), 0u);
        version = bitmap.version();
        bitmap.setPixel32(x, y, 0xFFFFFFFF);
        EXPECT_EQ(bitmap.version(), version);
    }
    host::Bitmap empty(-4, 5);
    EXPECT_EQ(empty.width(), 0);
    EXPECT_TRUE(empty.pixels().empty());
}

TEST(BitmapTest, FromARGBBytes) {
    // Four bytes a pixel, alpha first: FF 11 22 33 reads as 0xFF112233. Of the 13 bytes, 3 x 1
    // needs 12 and ignores the last, while 2 x 2 needs 16 and is refused.
    const uint8_t bytes[] = {0xFF, 0x11, 0x22, 0x33, 0x80, 0x44, 0x55, 0x66, 0x00, 0x01, 0x02, 0x03, 0xEE};
    auto bitmap = host::Bitmap::fromARGBBytes(bytes, 3, 1);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->pixels(), (std::vector<uint32_t>{0xFF112233, 0x80445566, 0x00010203}));
    EXPECT_EQ(host::Bitmap::fromARGBBytes(bytes, 2, 2), nullptr);
    EXPECT_EQ(host::Bitmap::fromARGBBytes(bytes, -1, 1), nullptr);
}

TEST(BitmapTest, CopiesAreDistinctForCaches) {
    host::Bitmap a(2, 2), b(2, 2);
    EXPECT_NE(a.id(), b.id());
    host::Bitmap c(a);
    EXPECT_NE(c.id(), a.id());
    uint64_t before = b.id();
    // Assignment gives b a fresh id, neither its old one nor a's, so nothing cached under either
    // is taken for b's new pixels.
    b = a;
    EXPECT_NE(b.id(), before);
    EXPECT_NE(b.id(), a.id());
    host::Graphics g;
    g.fillRect(0, 0, 1, 1, 0);
    host::Graphics h(g);
    EXPECT_NE(h.id(), g.id());
    EXPECT_EQ(h.commands().size(), 1u);
}

} // namespace
