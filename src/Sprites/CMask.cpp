#include "Sprites/CMask.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Banks/CImage.h"
#include "Host/Bitmap.h"
#include "Services/Angles.h"
#include "Services/CPoint.h"
#include "Services/CRect.h"
#include "Services/Int32.h"

void CMask::createMask(int flags, const CImage& image) {
    width = std::max(image.width, 0);
    height = std::max(image.height, 0);
    xSpot = image.xSpot;
    ySpot = image.ySpot;
    lineWidth = (width + 7) / 8;
    mask.assign(static_cast<size_t>(lineWidth) * static_cast<size_t>(height), 0);
    const host::Bitmap* img = image.img.get();
    if (img == nullptr) return;

    auto solid = [img](int x, int y) { return (img->getPixel32(x, y) >> 24) != 0; };
    auto set = [this](int x, int y) {
        mask[static_cast<size_t>(y) * static_cast<size_t>(lineWidth) + static_cast<size_t>(x / 8)] |=
            static_cast<uint8_t>(0x80 >> (x & 7));
    };
    if ((flags & GCMF_PLATFORM) == 0) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (solid(x, y)) set(x, y);
        return;
    }
    for (int x = 0; x < width; ++x) {
        int top = 0;
        while (top < height && !solid(x, top))
            ++top;
        const int end = std::min(height, top + HEIGHT_PLATFORM);
        for (int y = top; y < end; ++y)
            if (solid(x, y)) set(x, y);
    }
}

namespace {

int64_t truncInt64(double v) {
    if (!(v == v)) return 0;
    v = std::trunc(v);
    if (v >= 9.2e18) return INT64_MAX;
    if (v <= -9.2e18) return INT64_MIN;
    return static_cast<int64_t>(v);
}

} // namespace

void CMask::rotateRect(CRect& rc, CPoint* hotSpot, double angle) {
    // Plain names, not a structured binding: lambdas below capture them.
    const CosSin cs = cosSinDegrees(angle);
    const double c = cs.c, s = cs.s;
    // With y growing downward this turns counter-clockwise on screen; each
    // corner is cut to whole pixels before the box is taken.
    const double hx = hotSpot ? hotSpot->x : 0, hy = hotSpot ? hotSpot->y : 0;
    struct Corner {
        int64_t x, y;
    };
    auto turn = [c, s](double x, double y) {
        return Corner{truncInt64(x * c + y * s), truncInt64(y * c - x * s)};
    };
    const Corner tl = turn(-hx, -hy);
    const Corner tr = turn(double(rc.right) - hx, -hy);
    const Corner br = turn(double(rc.right) - hx, double(rc.bottom) - hy);
    const Corner bl{tl.x + br.x - tr.x, tl.y + br.y - tr.y};
    const int64_t minX = std::min({tl.x, tr.x, br.x, bl.x}), maxX = std::max({tl.x, tr.x, br.x, bl.x});
    const int64_t minY = std::min({tl.y, tr.y, br.y, bl.y}), maxY = std::max({tl.y, tr.y, br.y, bl.y});
    rc.right = int32::saturate(maxX - minX);
    rc.bottom = int32::saturate(maxY - minY);
    if (hotSpot) {
        hotSpot->x = int32::saturate(-minX);
        hotSpot->y = int32::saturate(-minY);
    }
}

bool CMask::createRotatedMask(const CMask& source, int angle, double scaleX, double scaleY) {
    width = height = xSpot = ySpot = lineWidth = 0;
    mask.clear();
    const int w0 = source.width, h0 = source.height;
    CRect box(0, 0, int32::truncate(w0 * scaleX), int32::truncate(h0 * scaleY));
    // A scaled box without a pixel has nothing to turn (and a scale of 0
    // cannot be divided by below).
    if (box.right <= 0 || box.bottom <= 0) return false;
    CPoint spot{int32::truncate(source.xSpot * scaleX), int32::truncate(source.ySpot * scaleY)};
    rotateRect(box, &spot, angle);
    const int w = box.right, h = box.bottom;
    if (w <= 0 || h <= 0) return false;
    // Bounded like a picture of the bank, so no scale asks for more.
    if (int64_t{w} * h > CImage::MAX_PIXELS) return false;

    width = w;
    height = h;
    xSpot = spot.x;
    ySpot = spot.y;
    lineWidth = (w + 7) / 8;
    mask.assign(static_cast<size_t>(lineWidth) * static_cast<size_t>(h), 0);
    if (source.mask.empty()) return true;

    // Each destination pixel samples the source at its top-left corner,
    // walked in 16.16 fixed point; 64 bits keep pictures of 32768 pixels and
    // more inside the range.
    const double a = angle * std::numbers::pi / 180;
    const double c = std::cos(a), s = std::sin(a);
    constexpr double ONE = 65536;
    int64_t rowX = truncInt64((w0 / 2.0 - ((w / 2.0) * c - (h / 2.0) * s) / scaleX) * ONE);
    int64_t rowY = truncInt64((h0 / 2.0 - ((w / 2.0) * s + (h / 2.0) * c) / scaleY) * ONE);
    const int64_t stepXX = truncInt64(c * ONE / scaleX);
    const int64_t stepXY = truncInt64(s * ONE / scaleY);
    const int64_t stepYX = truncInt64(s * ONE / scaleX);
    const int64_t stepYY = truncInt64(c * ONE / scaleY);
    const int64_t limitX = int64_t{w0} << 16, limitY = int64_t{h0} << 16;
    for (int v = 0; v < h; ++v) {
        int64_t x = rowX, y = rowY;
        uint8_t* row = mask.data() + static_cast<size_t>(v) * static_cast<size_t>(lineWidth);
        for (int u = 0; u < w; ++u, x += stepXX, y += stepXY) {
            if (x < 0 || x >= limitX || y < 0 || y >= limitY) continue;
            const size_t sx = static_cast<size_t>(x >> 16), sy = static_cast<size_t>(y >> 16);
            if ((source.mask[sy * static_cast<size_t>(source.lineWidth) + sx / 8] & (0x80 >> (sx & 7))) != 0)
                row[u / 8] |= static_cast<uint8_t>(0x80 >> (u & 7));
        }
        rowX -= stepYX;
        rowY += stepYY;
    }
    return true;
}

bool CMask::testPoint(int left, int top, int x, int y) const {
    const int64_t dx = int64_t(x) - left, dy = int64_t(y) - top;
    if (dx < 0 || dy < 0 || dx >= width || dy >= height) return false;
    return (mask[static_cast<size_t>(dy) * static_cast<size_t>(lineWidth) + static_cast<size_t>(dx / 8)] &
            (0x80 >> (dx & 7))) != 0;
}

namespace {

// The rows of a shape of height rows placed at y that take part: all of
// them, or the bottom band rows when band is above 0 (a band of the height
// or more is the whole shape).
struct Band {
    int64_t top;   // level row of the first row taking part
    int64_t first; // its index in the shape
    int64_t rows;
};
Band bandOf(int64_t y, int64_t height, int band) {
    if (height < 0) height = 0;
    if (band > 0 && band < height) return {y + height - band, height - band, band};
    return {y, 0, height};
}

} // namespace

bool CMask::testRect(int left, int top, int maskBand, int rx, int ry, int rw, int rh, int rectBand) const {
    if (width <= 0 || height <= 0 || rw <= 0 || rh <= 0) return false;
    const Band m = bandOf(top, height, maskBand);
    const Band r = bandOf(ry, rh, rectBand);
    // Level columns and rows both cover.
    const int64_t x0 = std::max<int64_t>(left, rx), x1 = std::min<int64_t>(int64_t{left} + width, int64_t{rx} + rw);
    const int64_t y0 = std::max(m.top, r.top), y1 = std::min(m.top + m.rows, r.top + r.rows);
    if (x0 >= x1 || y0 >= y1) return false;

    // Mask columns b0 to b0 + n - 1, scanned a byte at a time.
    const int64_t b0 = x0 - left, n = x1 - x0;
    const int64_t firstByte = b0 / 8, lastByte = (b0 + n - 1) / 8;
    const uint8_t leftBits = lMask[static_cast<size_t>(b0 & 7)];
    const uint8_t rightBits = rMask[static_cast<size_t>(((b0 + n - 1) & 7) + 1)];
    for (int64_t y = y0; y < y1; ++y) {
        const uint8_t* row = mask.data() + static_cast<size_t>(y - top) * static_cast<size_t>(lineWidth);
        if (firstByte == lastByte) {
            if ((row[firstByte] & leftBits & rightBits) != 0) return true;
            continue;
        }
        if ((row[firstByte] & leftBits) != 0 || (row[lastByte] & rightBits) != 0) return true;
        for (int64_t b = firstByte + 1; b < lastByte; ++b)
            if (row[b] != 0) return true;
    }
    return false;
}

namespace {

// A row of a mask at most 8 bytes wide, its leftmost pixel in the top bit.
uint64_t rowWord(const CMask& m, int64_t row) {
    const uint8_t* bytes = m.mask.data() + static_cast<size_t>(row) * static_cast<size_t>(m.lineWidth);
    uint64_t word = 0;
    for (int i = 0; i < m.lineWidth; ++i)
        word |= static_cast<uint64_t>(bytes[i]) << (56 - 8 * i);
    return word;
}

} // namespace

bool CMask::testMask(int left1, int top1, int band1, const CMask& other, int left2, int top2,
                     int band2) const {
    if (width <= 0 || height <= 0 || other.width <= 0 || other.height <= 0) return false;
    // A is the mask further left, B the other.
    const bool thisLeft = left1 <= left2;
    const CMask& a = thisLeft ? *this : other;
    const CMask& b = thisLeft ? other : *this;
    const int64_t ax = thisLeft ? left1 : left2, bx = thisLeft ? left2 : left1;
    const Band aRows = bandOf(thisLeft ? top1 : top2, a.height, thisLeft ? band1 : band2);
    const Band bRows = bandOf(thisLeft ? top2 : top1, b.height, thisLeft ? band2 : band1);
    const int64_t aTop = aRows.top - aRows.first, bTop = bRows.top - bRows.first;

    const int64_t dx = bx - ax;
    if (dx >= a.width) return false;
    const int64_t y0 = std::max(aRows.top, bRows.top);
    const int64_t y1 = std::min(aRows.top + aRows.rows, bRows.top + bRows.rows);
    if (y0 >= y1) return false;

    // B's byte j covers A's pixels dx + 8j to dx + 8j + 7: A's bytes from
    // dx / 8 shifted by dx AND 7. A's bits past its width are 0, so B's
    // pixels beyond A's right edge never match.
    if (a.lineWidth <= 8 && b.lineWidth <= 8) {
        // Rows of at most 64 pixels: one word each, A's shifted onto B's.
        for (int64_t y = y0; y < y1; ++y) {
            const uint64_t rowA = rowWord(a, y - aTop), rowB = rowWord(b, y - bTop);
            if (((rowA << dx) & rowB) != 0) return true;
        }
        return false;
    }
    const int64_t n = std::min<int64_t>(a.width - dx, b.width);
    const int64_t bytes = (n + 7) / 8;
    const int64_t offset = dx / 8;
    const int k = static_cast<int>(dx & 7);
    for (int64_t y = y0; y < y1; ++y) {
        const uint8_t* rowA = a.mask.data() + static_cast<size_t>(y - aTop) * static_cast<size_t>(a.lineWidth);
        const uint8_t* rowB = b.mask.data() + static_cast<size_t>(y - bTop) * static_cast<size_t>(b.lineWidth);
        for (int64_t j = 0; j < bytes; ++j) {
            const int64_t i = offset + j;
            unsigned bitsA = static_cast<unsigned>(rowA[i]) << k;
            if (k != 0 && i + 1 < a.lineWidth) bitsA |= static_cast<unsigned>(rowA[i + 1]) >> (8 - k);
            if ((bitsA & 0xFFu & rowB[j]) != 0) return true;
        }
    }
    return false;
}
