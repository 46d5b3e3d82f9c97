// An integer rectangle; right and bottom are exclusive.
#pragma once

#include <cstdint>

class CFile;

class CRect {
public:
    CRect() = default;
    CRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}

    // Four signed 32-bit ints: left, top, right, bottom.
    void load(CFile& file);
    bool ptInRect(int32_t x, int32_t y) const { return left <= x && x < right && top <= y && y < bottom; }
    // True when the spans overlap both ways; touching edges count as overlap.
    bool intersectRect(const CRect& r) const;
    void inflateRect(int32_t dx, int32_t dy);
    void copyRect(const CRect& r) { *this = r; }

    bool operator==(const CRect&) const = default;

    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
