// A 32-bit ARGB bitmap: 0xAARRGGBB per pixel, colour not premultiplied.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "Host/Display.h"

namespace host {

class Bitmap {
public:
    // Negative sizes count as 0.
    Bitmap(int width, int height, uint32_t fill = 0);
    // A copy is a new bitmap: it gets its own id.
    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap& other);

    // Bytes in the order alpha, red, green, blue per pixel, rows top to
    // bottom; needs width * height * 4 bytes (extra bytes are ignored);
    // nullptr when there are fewer.
    static std::unique_ptr<Bitmap> fromARGBBytes(std::span<const uint8_t> bytes, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // 0 outside the bitmap.
    uint32_t getPixel32(int x, int y) const;
    // The colour without its alpha (0xRRGGBB).
    uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
    void setPixel32(int x, int y, uint32_t argb);
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    std::vector<uint32_t>& mutablePixels() { ++version_; return pixels_; }
    // Bumped by every change, so renderers can cache what they derive.
    uint64_t version() const { return version_; }
    // Unique among all bitmaps made in this run; with version() it names
    // the pixels exactly, even when a freed bitmap's address is reused.
    uint64_t id() const { return id_; }

private:
    int width_, height_;
    std::vector<uint32_t> pixels_;
    uint64_t version_ = 0;
    uint64_t id_;
};

// A display node showing a bitmap it does not own.
class BitmapNode : public DisplayObject {
public:
    explicit BitmapNode(const Bitmap* bitmap = nullptr) : DisplayObject(Kind::Bitmap), bitmap(bitmap) {}
    const Bitmap* bitmap;
    bool smoothing = false;
};

}  // namespace host
