/*
 * Holds the longer operations of the byte builder: strings, chunk framing and patching. Writes
 * append to the buffer, while patches overwrite bytes that are already there.
 */
#include "writer/ByteWriter.h"

#include <cmath>

#include "Services/Utf.h"

namespace writer {

// Scales by 2 to the 32nd and writes the low byte first: 1.5 gives 00 00 00 80 01 00 00 00.
void ByteWriter::fixed32(double v) {
    int64_t f = static_cast<int64_t>(std::llround(v * 4294967296.0));
    uint64_t u = static_cast<uint64_t>(f);
    for (int i = 0; i < 8; ++i) u8((u >> (8 * i)) & 0xFF);
}

void ByteWriter::string(std::u16string_view s) {
    if (unicode_) {
        for (char16_t c : s) u16(c);
        u16(0);
    } else {
        const std::string enc = utf::toUtf8(s);
        bytes_.insert(bytes_.end(), enc.begin(), enc.end());
        u8(0);
    }
}

void ByteWriter::string(std::string_view utf8) { string(utf::fromUtf8(utf8)); }

void ByteWriter::stringSize(std::u16string_view s, size_t n) {
    if (unicode_) {
        for (size_t i = 0; i < n; ++i) u16(i < s.size() ? s[i] : 0);
    } else {
        const std::string enc = utf::toUtf8(s);
        // In this mode n counts UTF-8 bytes, not characters.
        for (size_t i = 0; i < n; ++i) u8(i < enc.size() ? static_cast<uint8_t>(enc[i]) : 0);
    }
}

size_t ByteWriter::beginChunk(int id, int flags) {
    u16(id);
    u16(flags);
    size_t at = bytes_.size();
    i32(0);
    // The handle is the offset of the size field, not of the chunk's start.
    return at;
}

// The 4 leaves out the size field itself: handle 4 and 11 bytes written give a body of 3.
void ByteWriter::endChunk(size_t handle) { patchI32(handle, static_cast<int64_t>(bytes_.size() - handle - 4)); }

void ByteWriter::chunk(int id, std::span<const uint8_t> body, int flags) {
    u16(id);
    u16(flags);
    i32(static_cast<int64_t>(body.size()));
    raw(body);
}

void ByteWriter::patchU16(size_t at, int v) {
    bytes_[at] = v & 0xFF;
    bytes_[at + 1] = (v >> 8) & 0xFF;
}

void ByteWriter::patchI32(size_t at, int64_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes_[at + i] = (u >> (8 * i)) & 0xFF;
}

}  // namespace writer
