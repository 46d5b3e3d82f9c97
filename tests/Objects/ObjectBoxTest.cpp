#include <gtest/gtest.h>

#include <cstdint>

#include "Objects/CObject.h"

namespace {

constexpr int MAX = INT32_MAX;
constexpr int MIN = INT32_MIN;

// Every place that needs an object's box (collisions, zones, the pointer,
// the borders) reads this one; near the ends of the range an edge keeps its
// side instead of wrapping to the other end.
TEST(ObjectBox, HotSpotOffsetAndSizeWithEdgesClampedTo32Bits) {
    const struct {
        const char* what;
        int x, y, xSpot, ySpot, width, height;
        ObjectBox box;
    } cases[] = {
        {"hot spot at the corner", 10, 20, 0, 0, 4, 6, {10, 20, 14, 26}},
        {"hot spot inside", 10, 20, 2, 3, 4, 6, {8, 17, 12, 23}},
        {"hot spot outside the image", 0, 0, -5, 7, 4, 6, {5, -7, 9, -1}},
        {"empty image", 3, 4, 0, 0, 0, 0, {3, 4, 3, 4}},
        {"right edge past the top", MAX - 1, 0, 0, 0, 10, 1, {MAX - 1, 0, MAX, 1}},
        {"left edge past the bottom", MIN + 1, MIN, 5, 1, 3, 3, {MIN, MIN, MIN + 3, MIN + 3}},
        {"left edge past the top", MAX, MAX, -5, -5, 2, 2, {MAX, MAX, MAX, MAX}},
    };
    for (const auto& c : cases) {
        CObject o;
        o.hoImgXSpot = c.xSpot;
        o.hoImgYSpot = c.ySpot;
        o.hoImgWidth = c.width;
        o.hoImgHeight = c.height;
        o.hoX = c.x;
        o.hoY = c.y;
        // At a given position, and at the object's own.
        for (const ObjectBox& b : {o.saturatedBoxAt(c.x, c.y), o.saturatedBox()}) {
            EXPECT_EQ(b.left, c.box.left) << c.what;
            EXPECT_EQ(b.top, c.box.top) << c.what;
            EXPECT_EQ(b.right, c.box.right) << c.what;
            EXPECT_EQ(b.bottom, c.box.bottom) << c.what;
        }
    }
}

} // namespace
