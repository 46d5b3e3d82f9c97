/*
 * Checks the integer rectangle: loading it from a byte reader, testing points and other rectangles
 * against it, growing and copying it. The two tests treat edges differently: a point on the right
 * or bottom edge is outside, while rectangles that merely share an edge count as meeting.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "Services/CFile.h"
#include "Services/CPoint.h"
#include "Services/CRect.h"
#include "writer/ByteWriter.h"

namespace {

TEST(CRect, LoadReadsLeftTopRightBottom) {
    writer::ByteWriter w;
    w.i32(-5);
    w.i32(10);
    w.i32(640);
    w.i32(-1);
    auto bytes = w.take();
    ByteArray data{bytes};
    CFile file(&data);
    CRect r;
    r.load(file);
    EXPECT_EQ(r, CRect(-5, 10, 640, -1));
    EXPECT_EQ(file.getFilePointer(), 16u);
}

TEST(CRect, LoadPastTheEndRaises) {
    // Twelve bytes hold three of the four 32-bit sides, so the read of the last side fails.
    std::vector<uint8_t> bytes(12, 0);
    ByteArray data{bytes};
    CFile file(&data);
    CRect r;
    EXPECT_THROW(r.load(file), EndOfDataError);
}

TEST(CRect, NewRectAndPointAreZero) {
    CRect r;
    EXPECT_EQ(r, CRect(0, 0, 0, 0));
    CPoint p;
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
}

TEST(CRect, PtInRectExcludesRightAndBottom) {
    const CRect r(0, 0, 10, 20);
    struct Case {
        int x, y;
        // With a width of 10, x runs from 0 to 9: 9 is inside and 10 is not.
        bool in;
    } cases[] = {{0, 0, true}, {9, 19, true}, {10, 5, false}, {5, 20, false}, {-1, 5, false}, {5, -1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(r.ptInRect(c.x, c.y), c.in) << c.x << "," << c.y;
}

TEST(CRect, IntersectCountsTouchingEdges) {
    const CRect base(0, 0, 10, 10);
    struct Case {
        const char* name;
        CRect other;
        bool meets;
    } cases[] = {
        {"overlap", {5, 5, 15, 15}, true},
        {"touching on the right", {10, 0, 20, 10}, true},
        {"touching below", {0, 10, 10, 20}, true},
        {"gap on the right", {11, 0, 20, 10}, false},
        {"gap below", {0, 11, 10, 20}, false},
        {"inside", {2, 2, 4, 4}, true},
        {"surrounding", {-5, -5, 15, 15}, true},
        {"zero width inside", {3, 0, 3, 10}, true},
        {"apart on one axis only", {20, 0, 30, 10}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base.intersectRect(c.other), c.meets) << c.name;
        // Asked the other way round as well, since the answer must not depend on which rectangle
        // makes the call.
        EXPECT_EQ(c.other.intersectRect(base), c.meets) << c.name;
    }
    // A rectangle without width does not meet its own equal, although one lying inside a wider
    // rectangle does meet that.
    EXPECT_FALSE(CRect(5, 0, 5, 10).intersectRect(CRect(5, 0, 5, 10)));
}

TEST(CRect, InflateAndCopy) {
    CRect r(0, 0, 10, 10);
    // Each side moves outward by the amount, so the width grows by twice 64: from 10 to 138.
    // Negative amounts undo it.
    r.inflateRect(64, 16);
    EXPECT_EQ(r, CRect(-64, -16, 74, 26));
    r.inflateRect(-64, -16);
    EXPECT_EQ(r, CRect(0, 0, 10, 10));
    CRect huge(INT_MIN, 0, INT_MAX, 0);
    huge.inflateRect(1, 0); // wraps rather than overflowing
    // INT_MIN - 1 becomes INT_MAX and INT_MAX + 1 becomes INT_MIN, leaving left and right
    // exchanged.
    EXPECT_EQ(huge, CRect(INT_MAX, 0, INT_MIN, 0));
    CRect copy;
    copy.copyRect(r);
    EXPECT_EQ(copy, r);
}

} // namespace
