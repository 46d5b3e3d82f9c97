// Little-endian byte builder mirroring CFile: every writer of the data file
// (application chunks, frames, event blocks, banks) writes through this.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace writer {

class ByteWriter {
public:
    explicit ByteWriter(bool unicode = false) : unicode_(unicode) {}

    bool unicode() const { return unicode_; }
    void setUnicode(bool u) { unicode_ = u; }
    size_t size() const { return bytes_.size(); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t> take() { return std::move(bytes_); }

    void u8(int v) { bytes_.push_back(static_cast<uint8_t>(v)); }
    void u16(int v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void s16(int v) { u16(v); }
    void i32(int64_t v) {
        uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) u8((u >> (8 * i)) & 0xFF);
    }
    void u32(uint32_t v) { i32(v); }
    // 0xRRGGBB -> bytes R, G, B, 0
    void color(uint32_t rgb) {
        u8((rgb >> 16) & 0xFF);
        u8((rgb >> 8) & 0xFF);
        u8(rgb & 0xFF);
        u8(0);
    }
    // 16.16 fixed point
    void fixed16(double v) { i32(static_cast<int64_t>(v * 65536.0)); }
    // 32.32 fixed point, rounded to nearest
    void fixed32(double v);
    void raw(std::span<const uint8_t> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    void zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }

    // Zero-terminated string in the writer's string mode (UTF-8 or 16-bit).
    void string(std::u16string_view s);
    void string(std::string_view utf8);
    // Exactly n characters, padded with 0 (truncated when longer).
    void stringSize(std::u16string_view s, size_t n);

    // Chunk framing: begin writes the 8-byte header with a size placeholder,
    // end patches the body size. Chunks nest.
    size_t beginChunk(int id, int flags = 0);
    void endChunk(size_t handle);
    // A whole chunk from a ready body.
    void chunk(int id, std::span<const uint8_t> body, int flags = 0);
    void endMarker() { chunk(0x7F7F, {}); }

    // Patching for writers that fill in sizes or offsets afterwards.
    void patchU16(size_t at, int v);
    void patchI32(size_t at, int64_t v);

private:
    std::vector<uint8_t> bytes_;
    bool unicode_;
};

}  // namespace writer
