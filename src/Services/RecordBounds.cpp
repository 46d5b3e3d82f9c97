/*
 * Checks sizes, counts and strings from the data against the end of their record, and throws
 * DataError with an offset when they do not fit. Ends are exclusive file offsets, the form
 * recordEnd returns and the other checks take. ReadBudget limits the total spent on a block.
 */
#include "Services/RecordBounds.h"

#include <algorithm>
#include <vector>

#include "Services/CFile.h"
#include "Services/DataError.h"
#include "Services/Utf.h"

namespace records {

void need(const CFile& file, size_t end, size_t n, const char* what) {
    const size_t pos = file.getFilePointer();
    // Testing pos > end first keeps the unsigned end - pos from wrapping, and subtracting avoids
    // an overflow in pos + n.
    if (pos > end || end - pos < n) throw DataError(std::string(what) + " runs past its record", pos);
}

size_t recordEnd(size_t start, int64_t size, size_t minSize, size_t end, const char* what) {
    // Negative sizes fail here, so the unsigned cast below keeps the value.
    if (size < static_cast<int64_t>(minSize))
        throw DataError(std::string(what) + " size " + std::to_string(size) + " is too small", start);
    if (start > end || static_cast<uint64_t>(size) > end - start)
        throw DataError(std::string(what) + " size " + std::to_string(size) + " runs past its container",
                        start);
    return start + static_cast<size_t>(size);
}

void checkCount(const CFile& file, int64_t count, size_t minBytesEach, size_t end, const char* what) {
    const size_t pos = file.getFilePointer();
    const size_t room = pos < end ? end - pos : 0;
    // Dividing the room avoids overflow in count * minBytesEach: 100 bytes at 12 each allow 8
    // items, and 9 throws. With minBytesEach 0 only the sign is checked.
    if (count < 0 || (minBytesEach > 0 && static_cast<uint64_t>(count) > room / minBytesEach))
        throw DataError(std::string("bad ") + what + " count " + std::to_string(count), pos);
}

std::u16string readString(CFile& file, size_t end) {
    const size_t start = file.getFilePointer();
    const size_t unit = file.isUnicode() ? 2 : 1;
    std::u16string text;
    std::vector<uint8_t> bytes;
    for (;;) {
        // The terminator too must lie before end; it is consumed but not returned.
        if (file.getFilePointer() > end || end - file.getFilePointer() < unit)
            throw DataError("unterminated string", start);
        const int c = unit == 1 ? file.readAByte() : file.readAShort();
        if (c == 0) break;
        if (unit == 1)
            bytes.push_back(static_cast<uint8_t>(c));
        else
            text.push_back(static_cast<char16_t>(c));
    }
    // Single bytes are decoded together at the end because one UTF-8 character can span several.
    return unit == 1 ? utf::fromUtf8(bytes) : text;
}

// The product saturates at SIZE_MAX instead of wrapping, and small blocks still get FLOOR.
ReadBudget::ReadBudget(size_t blockBytes, const char* block)
    : left_(blockBytes > SIZE_MAX / FACTOR ? SIZE_MAX : std::max(FACTOR * blockBytes, FLOOR)), block_(block) {}

void ReadBudget::spend(const CFile& file, size_t n) {
    // Checked before subtracting, so left_ cannot wrap below zero.
    if (n > left_)
        throw DataError(std::string(block_) + " refers to its records too many times over", file.getFilePointer());
    left_ -= n;
}

} // namespace records
