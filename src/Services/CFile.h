// Little-endian reader over the data file, read in place. The position
// lives in the shared ByteArray. Every read that would pass the end raises
// EndOfDataError; seeks and skips stop at the ends instead.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Services/ByteArray.h"
#include "Services/DataError.h"

class CFile {
public:
    // Opening a reader sets the shared position to 0.
    explicit CFile(ByteArray* data);

    int readAByte();
    int readUnsignedByte() { return readAByte(); }
    int readAShort();   // unsigned 16-bit
    int readShort();    // signed 16-bit
    int readAChar();    // one 16-bit code unit
    int32_t readAInt();
    uint32_t readAUInt();
    int readAColor();   // R, G, B, skipped byte -> 0xRRGGBB
    double readAFloat();   // 16.16 fixed point
    double readADouble();  // 32.32 fixed point

    std::vector<uint8_t> readBuffer(size_t n);
    // In-place view of the next n bytes (valid as long as the data).
    std::span<const uint8_t> readSpan(size_t n);
    void readBytesAsArray(std::vector<int>& list);
    size_t readWithSize(std::vector<uint8_t>& out, size_t n);
    std::vector<int> readACharArray(size_t n);

    std::u16string readAString();
    std::u16string readAStringSize(size_t n);
    std::u16string readAStringEOL();
    void skipAString();

    size_t getFilePointer() const { return data_->position; }
    void seek(size_t p);
    void skipBytes(size_t n);
    void skipBack(size_t n);
    void setUnicode(bool b) { bUnicode = b; }
    bool isUnicode() const { return bUnicode; }
    size_t length() const { return data_->length(); }
    size_t remaining() const { return data_->remaining(); }
    void close() { data_ = nullptr; }

    // Guards a count read from the file before anything is sized by it: the
    // count must be >= 0 and count * minBytesEach must fit in what remains.
    // Raises DataError naming what was counted otherwise.
    void checkCount(int64_t count, size_t minBytesEach, const char* what) const;

    // The debug lines of a load (codes the program has no class for, ...)
    // go to the sink that the reader's owner sets: the application sends
    // them to its host. Without a sink they are dropped.
    using DebugSink = std::function<void(std::string_view line)>;
    void setDebugSink(DebugSink sink) { debugSink_ = std::move(sink); }
    const DebugSink& debugSink() const { return debugSink_; }
    void debug(std::string_view line) const {
        if (debugSink_) debugSink_(line);
    }

    bool bUnicode = false;

private:
    // Raises EndOfDataError unless n bytes remain.
    void need(size_t n, const char* what) const;
    std::u16string decode(std::span<const uint8_t> bytes) const;

    ByteArray* data_;
    DebugSink debugSink_;
};
