#include "writer/ByteWriter.h"

#include <cmath>

namespace writer {

namespace {
std::u16string widen(std::string_view utf8) {
    // Enough for the writer's inputs: decodes well-formed UTF-8.
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = utf8[i];
        char32_t cp;
        int len;
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
        else { cp = c & 0x07; len = 4; }
        for (int k = 1; k < len && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
        i += len;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

void appendUtf8(std::vector<uint8_t>& out, std::u16string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size()) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) out.push_back(cp);
        else if (cp < 0x800) { out.push_back(0xC0 | (cp >> 6)); out.push_back(0x80 | (cp & 0x3F)); }
        else if (cp < 0x10000) {
            out.push_back(0xE0 | (cp >> 12)); out.push_back(0x80 | ((cp >> 6) & 0x3F)); out.push_back(0x80 | (cp & 0x3F));
        } else {
            out.push_back(0xF0 | (cp >> 18)); out.push_back(0x80 | ((cp >> 12) & 0x3F));
            out.push_back(0x80 | ((cp >> 6) & 0x3F)); out.push_back(0x80 | (cp & 0x3F));
        }
    }
}
}  // namespace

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
        appendUtf8(bytes_, s);
        u8(0);
    }
}

void ByteWriter::string(std::string_view utf8) { string(widen(utf8)); }

void ByteWriter::stringSize(std::u16string_view s, size_t n) {
    if (unicode_) {
        for (size_t i = 0; i < n; ++i) u16(i < s.size() ? s[i] : 0);
    } else {
        std::vector<uint8_t> enc;
        appendUtf8(enc, s);
        for (size_t i = 0; i < n; ++i) u8(i < enc.size() ? enc[i] : 0);
    }
}

size_t ByteWriter::beginChunk(int id, int flags) {
    u16(id);
    u16(flags);
    size_t at = bytes_.size();
    i32(0);
    return at;
}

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
