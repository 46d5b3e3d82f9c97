/*
 * Decodes numbers, blocks and strings from the shared byte array. Reads check the remaining length
 * before they move the position, so one that throws leaves it unchanged. bUnicode sets the string
 * unit to one or two bytes; string reads first measure the text in those units, then pass the
 * bytes to decode.
 */
#include "Services/CFile.h"

#include <cmath>

#include "Services/Utf.h"

CFile::CFile(ByteArray* data) : data_(data) { data_->position = 0; }

void CFile::need(size_t n, const char* what) const {
    if (data_->remaining() < n)
        throw EndOfDataError(std::string("unexpected end of data reading ") + what, data_->position);
}

// Divides the remaining bytes instead of multiplying the count, so a huge count cannot overflow.
// With 10 bytes left and 4 per entry, 2 passes and 3 throws. A minBytesEach of 0 leaves only the
// sign check.
void CFile::checkCount(int64_t count, size_t minBytesEach, const char* what) const {
    if (count < 0 || (minBytesEach > 0 && static_cast<uint64_t>(count) > data_->remaining() / minBytesEach))
        throw DataError(std::string("bad ") + what + " count " + std::to_string(count), data_->position);
}

int CFile::readAByte() {
    need(1, "a byte");
    return data_->bytes[data_->position++];
}

int CFile::readAShort() {
    need(2, "a 16-bit number");
    const uint8_t* p = data_->bytes.data() + data_->position;
    data_->position += 2;
    return p[0] | (p[1] << 8);
}

int CFile::readShort() { return static_cast<int16_t>(readAShort()); }

int CFile::readAChar() { return readAShort(); }

uint32_t CFile::readAUInt() {
    need(4, "a 32-bit number");
    const uint8_t* p = data_->bytes.data() + data_->position;
    data_->position += 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int32_t CFile::readAInt() { return static_cast<int32_t>(readAUInt()); }

// Bytes 12 34 56 00 give 0x123456; the fourth byte is consumed but not used.
int CFile::readAColor() {
    need(4, "a colour");
    const uint8_t* p = data_->bytes.data() + data_->position;
    data_->position += 4;
    return (p[0] << 16) | (p[1] << 8) | p[2];
}

// The raw value 0x00018000 gives 1.5.
double CFile::readAFloat() { return readAInt() / 65536.0; }

double CFile::readADouble() {
    need(8, "a fixed-point real");
    const uint8_t* p = data_->bytes.data() + data_->position;
    data_->position += 8;
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = (u << 8) | p[i];
    double d = static_cast<double>(u);  // nearest, ties to even
    // Patterns above 2^63 stand for negative numbers: an upper half of 0xFFFFFFFF over a zero
    // lower half becomes -2^32 here and -1 after the division.
    if (d > 9223372036854775808.0) d -= 18446744073709551616.0;
    return d / 4294967296.0;
}

std::span<const uint8_t> CFile::readSpan(size_t n) {
    need(n, "a block");
    auto s = data_->bytes.subspan(data_->position, n);
    data_->position += n;
    return s;
}

std::vector<uint8_t> CFile::readBuffer(size_t n) {
    auto s = readSpan(n);
    return {s.begin(), s.end()};
}

// The list's size on entry decides how many bytes are read; the list is not resized.
void CFile::readBytesAsArray(std::vector<int>& list) {
    auto s = readSpan(list.size());
    for (size_t i = 0; i < s.size(); ++i) list[i] = s[i];
}

// Appends to out, keeping what it already holds. The result is n itself, as a short read throws.
size_t CFile::readWithSize(std::vector<uint8_t>& out, size_t n) {
    auto s = readSpan(n);
    out.insert(out.end(), s.begin(), s.end());
    return n;
}

std::vector<int> CFile::readACharArray(size_t n) {
    // Asking for SIZE_MAX forces the throw. Dividing avoids overflow in 2 * n, and the test comes
    // before n entries are allocated.
    if (n > data_->remaining() / 2) need(SIZE_MAX, "a character array");
    std::vector<int> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = readAChar();
    return out;
}

std::u16string CFile::decode(std::span<const uint8_t> bytes) const {
    if (!bUnicode) return utf::fromUtf8(bytes);
    // In 16-bit mode an odd last byte is dropped.
    std::u16string s(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return s;
}

std::u16string CFile::readAString() {
    const size_t unit = bUnicode ? 2 : 1;
    const size_t start = data_->position;
    const auto bytes = data_->bytes;
    size_t p = start;
    for (;;) {
        // The first test guards the unsigned subtraction, which would wrap if the shared position
        // lay beyond the end.
        if (p > bytes.size() || bytes.size() - p < unit)
            throw EndOfDataError("unterminated string", start);
        // A 16-bit terminator is a whole zero unit: in 41 00 00 00 the text ends at the third
        // byte, not the second.
        bool zero = unit == 1 ? bytes[p] == 0 : (bytes[p] == 0 && bytes[p + 1] == 0);
        if (zero) break;
        p += unit;
    }
    data_->position = p + unit;
    return decode(bytes.subspan(start, p - start));
}

void CFile::skipAString() { (void)readAString(); }

// Consumes the full field of n units even when a zero ends the text early: "AB" in a field of 8
// returns two characters and moves on by 8 units.
std::u16string CFile::readAStringSize(size_t n) {
    const size_t unit = bUnicode ? 2 : 1;
    if (n > data_->remaining() / unit) need(SIZE_MAX, "a string field");
    auto field = readSpan(n * unit);
    size_t len = 0;
    while (len < n && !(unit == 1 ? field[len] == 0 : (field[2 * len] == 0 && field[2 * len + 1] == 0))) ++len;
    return decode(field.subspan(0, len * unit));
}

// Counts the units before the line end with a local position, then reads them from the unmoved
// shared one. A different second line-end character is taken too, so 13 10 ends one line while 10
// 10 leaves an empty line to read next. At the end of the data the result is empty, so callers
// need their own end check.
std::u16string CFile::readAStringEOL() {
    const size_t unit = bUnicode ? 2 : 1;
    const auto bytes = data_->bytes;
    auto charAt = [&](size_t p) { return unit == 1 ? bytes[p] : (bytes[p] | (bytes[p + 1] << 8)); };
    size_t p = data_->position;
    size_t n = 0;
    int end = 0;
    while (bytes.size() >= p + unit) {
        int c = charAt(p);
        p += unit;
        if (c == 10 || c == 13) {
            end = c;
            break;
        }
        ++n;
    }
    std::u16string line = readAStringSize(n);
    if (end != 0) {
        data_->position += unit;
        if (data_->remaining() >= unit) {
            int next = charAt(data_->position);
            if ((next == 10 || next == 13) && next != end) data_->position += unit;
        }
    }
    return line;
}

void CFile::seek(size_t p) { data_->position = p < data_->length() ? p : data_->length(); }

void CFile::skipBytes(size_t n) {
    // Comparing n with what remains keeps a large n from overflowing the position.
    data_->position = n < data_->remaining() ? data_->position + n : data_->length();
}

void CFile::skipBack(size_t n) { data_->position = n < data_->position ? data_->position - n : 0; }
