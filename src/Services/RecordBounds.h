// Bounds of the event block's nested records. Every record of the block
// (line, condition, action, parameter, token) lies inside the one that holds
// it, and the block inside its chunk; the readers pass the enclosing end down
// and check against it, so a bad size or count is a DataError and never a
// read into the next record or past the chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CFile;

namespace records {

// Raises DataError unless n bytes lie between the reader's position and end.
void need(const CFile& file, size_t end, size_t n, const char* what);

// A record starting at start whose stored size is size: the size must hold
// at least the record's fixed head (so the next record starts further on)
// and must not pass end. Answers the record's end.
size_t recordEnd(size_t start, int64_t size, size_t minSize, size_t end, const char* what);

// A count read from the block: count records of at least minBytesEach bytes
// must fit between the reader's position and end.
void checkCount(const CFile& file, int64_t count, size_t minBytesEach, size_t end, const char* what);

// A zero-terminated string in the reader's string mode whose terminator lies
// before end; the terminator is consumed.
std::u16string readString(CFile& file, size_t end);

// What a block may build. Its records may share bytes, but the block reads
// at most FACTOR times the bytes it could hold (never less than FLOOR), so
// offsets that point back at the same records cannot multiply what loading
// builds.
class ReadBudget {
public:
    static constexpr size_t FACTOR = 32;
    static constexpr size_t FLOOR = size_t(1) << 20;

    // block names the block in the error.
    ReadBudget(size_t blockBytes, const char* block);
    // Takes n bytes off; a DataError at the reader's position when they are
    // not there.
    void spend(const CFile& file, size_t n);

private:
    size_t left_;
    const char* block_;
};

} // namespace records
