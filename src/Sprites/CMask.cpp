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
