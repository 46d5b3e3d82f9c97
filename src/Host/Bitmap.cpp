/*
 * Keeps pixels row by row in one vector, beside the id and version that renderers cache by; a copy
 * takes over the source's version but draws a fresh id, so the pair still differs from the
 * source's.
 */
#include "Host/Bitmap.h"

#include <algorithm>

namespace host {

// width_ and height_ are declared before pixels_, so the vector is sized from the clamped values:
// -3 by 5 is kept as 0 by 5 with no pixels.
Bitmap::Bitmap(int width, int height, uint32_t fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill), id_(nextUniqueId()) {}

Bitmap::Bitmap(const Bitmap& other)
    : width_(other.width_), height_(other.height_), pixels_(other.pixels_), version_(other.version_),
      id_(nextUniqueId()) {}

Bitmap& Bitmap::operator=(const Bitmap& other) {
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = other.pixels_;
        version_ = other.version_;
        id_ = nextUniqueId();
    }
    return *this;
}

std::unique_ptr<Bitmap> Bitmap::fromARGBBytes(std::span<const uint8_t> bytes, int width, int height) {
    if (width < 0 || height < 0) return nullptr;
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Dividing the byte count avoids multiplying count by 4, which could wrap. For 2 by 2, 17
    // bytes pass (17 / 4 is 4) and 15 do not.
    if (bytes.size() / 4 < count) return nullptr;
    auto bitmap = std::make_unique<Bitmap>(width, height);
    const uint8_t* b = bytes.data();
    for (uint32_t& p : bitmap->pixels_) {
        p = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
        b += 4;
    }
    return bitmap;
}

uint32_t Bitmap::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Bitmap::setPixel32(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = argb;
    ++version_;
}

} // namespace host
