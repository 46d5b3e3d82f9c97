// A little-endian reader and writer over a byte buffer of its own: the data
// blocks of extension objects and plug-in movements, embedded files and
// stored byte arrays. Unlike the data-file reader its seeks do not clamp; a
// read past the end raises EndOfDataError all the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Services/CFontInfo.h"

namespace host {
class Page;
}
class CFile;

class CBinaryFile {
public:
    // The largest buffer a write may grow, as for a data file.
    static constexpr size_t kMaxSize = size_t{512} << 20;

    explicit CBinaryFile(std::vector<uint8_t> bytes = {}, bool unicode = false);

    int readByte();  // signed
    int readShort();
    int readChar();  // unsigned 16-bit
    int32_t readInt();
    int readColor();
    double readFloat();  // 16.16 fixed point
    std::vector<int> readCharArray(size_t n);
    std::vector<uint8_t> readByteArray(size_t n);
    std::u16string readString();
    std::u16string readStringSize(size_t n);
    std::u16string readStringEOL();
    void skipString();
    CFontInfo readLogFont();
    CFontInfo readLogFont16();

    void writeByte(int b);
    void writeShort(int v);
    void writeInt(int32_t v);
    // UTF-8 whatever the string mode, no terminator.
    void writeString(std::u16string_view s);

    size_t getFilePointer() const { return position; }
    void seek(size_t p) { position = p; }
    void skipBytes(size_t n) { position += n; }
    void skipBack(size_t n) { position = n > position ? 0 : position - n; }
    void adjustTo8() { position = (position + 7) & ~size_t{7}; }
    bool isEOF() const { return position >= data.size(); }
    void setUnicode(bool b) { bUnicode = b; }

    // Stores the buffer as the store entry name of the application; a
    // failing store stores nothing and says nothing.
    void save(host::Page& store, std::u16string_view application, std::u16string_view name) const;

    std::vector<uint8_t> data;
    size_t position = 0;
    bool bUnicode = false;

private:
    // Runs one read of the data-file reader at the position and moves the
    // position past what it read.
    template <class Read>
    auto read(Read&& r);
    void reserveWrite(size_t n);
    void write(std::initializer_list<uint8_t> bytes);
    void readLogFontTail(CFile& file, CFontInfo& info, bool wideFace);
};
