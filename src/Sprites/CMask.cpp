#include "Sprites/CMask.h"

#include <algorithm>

#include "Banks/CImage.h"
#include "Host/Bitmap.h"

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

bool CMask::createRotatedMask(const CMask& /*source*/, int /*angle*/, double /*scaleX*/, double /*scaleY*/) {
    width = height = xSpot = ySpot = lineWidth = 0;
    mask.clear();
    return false;
}

bool CMask::testPoint(int left, int top, int x, int y) const {
    const int64_t dx = int64_t(x) - left, dy = int64_t(y) - top;
    if (dx < 0 || dy < 0 || dx >= width || dy >= height) return false;
    return (mask[static_cast<size_t>(dy) * static_cast<size_t>(lineWidth) + static_cast<size_t>(dx / 8)] &
            (0x80 >> (dx & 7))) != 0;
}

namespace {

// Rows [top, bottom) of a shape of height rows at y, cut to its bottom band.
struct Span {
    int64_t begin, end;
};
Span bandRows(int64_t y, int64_t height, int band) {
    if (height < 0) height = 0;
    if (band > 0 && band < height) return {y + height - band, y + height};
    return {y, y + height};
}

} // namespace

bool CMask::testRect(int left, int top, int maskBand, int rx, int ry, int rw, int rh, int rectBand) const {
    const Span rows = bandRows(top, height, maskBand);
    const Span rectRows = bandRows(ry, rh, rectBand);
    const int64_t y0 = std::max(rows.begin, rectRows.begin), y1 = std::min(rows.end, rectRows.end);
    const int64_t x0 = std::max<int64_t>(left, rx);
    const int64_t x1 = std::min<int64_t>(int64_t(left) + width, int64_t(rx) + std::max(rw, 0));
    for (int64_t y = y0; y < y1; ++y)
        for (int64_t x = x0; x < x1; ++x)
            if (testPoint(left, top, static_cast<int>(x), static_cast<int>(y))) return true;
    return false;
}

bool CMask::testMask(int left1, int top1, int band1, const CMask& other, int left2, int top2,
                     int band2) const {
    const Span rows1 = bandRows(top1, height, band1);
    const Span rows2 = bandRows(top2, other.height, band2);
    const int64_t y0 = std::max(rows1.begin, rows2.begin), y1 = std::min(rows1.end, rows2.end);
    const int64_t x0 = std::max<int64_t>(left1, left2);
    const int64_t x1 = std::min<int64_t>(int64_t(left1) + width, int64_t(left2) + other.width);
    for (int64_t y = y0; y < y1; ++y)
        for (int64_t x = x0; x < x1; ++x) {
            const int px = static_cast<int>(x), py = static_cast<int>(y);
            if (testPoint(left1, top1, px, py) && other.testPoint(left2, top2, px, py)) return true;
        }
    return false;
}
