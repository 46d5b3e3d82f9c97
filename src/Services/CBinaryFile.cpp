/*
 * Typed reads go through one private template, which runs a temporary CFile over the buffer and
 * copies its position back, so decoding and end checks are CFile's. Writes bypass CFile:
 * reserveWrite checks the limit and grows the buffer, then the bytes are stored at the position.
 * Reads and writes share that one position, so a caller switching between them has to seek.
 */
#include "Services/CBinaryFile.h"

#include "Host/Page.h"
#include "Services/ByteArray.h"
#include "Services/CFile.h"
#include "Services/Int32.h"
#include "Services/Utf.h"

CBinaryFile::CBinaryFile(std::vector<uint8_t> bytes, bool unicode) : data(std::move(bytes)), bUnicode(unicode) {}

// The position is updated only after r returns, so a read that throws leaves it where it was.
template <class Read>
auto CBinaryFile::read(Read&& r) {
    // A seek may have left the position beyond the end.
    if (position > data.size()) throw EndOfDataError("unexpected end of data reading past the buffer", position);
    ByteArray view{data};
    CFile file(&view);
    file.setUnicode(bUnicode);
    // Opening the CFile put the view at 0, so the seek has to follow it. This seek clamps to the
    // end, which is why a position beyond the end is refused first.
    file.seek(position);
    auto result = r(file);
    position = file.getFilePointer();
    return result;
}

int CBinaryFile::readByte() {
    // The cast gives the byte its sign: 0xFF reads as -1.
    return static_cast<int8_t>(read([](CFile& f) { return f.readAByte(); }));
}
int CBinaryFile::readShort() {
    return read([](CFile& f) { return f.readShort(); });
}
int CBinaryFile::readChar() {
    return read([](CFile& f) { return f.readAChar(); });
}
int32_t CBinaryFile::readInt() {
    return read([](CFile& f) { return f.readAInt(); });
}
int CBinaryFile::readColor() {
    return read([](CFile& f) { return f.readAColor(); });
}
double CBinaryFile::readFloat() {
    return read([](CFile& f) { return f.readAFloat(); });
}
std::vector<int> CBinaryFile::readCharArray(size_t n) {
    return read([n](CFile& f) { return f.readACharArray(n); });
}
std::vector<uint8_t> CBinaryFile::readByteArray(size_t n) {
    return read([n](CFile& f) { return f.readBuffer(n); });
}
std::u16string CBinaryFile::readString() {
    return read([](CFile& f) { return f.readAString(); });
}
std::u16string CBinaryFile::readStringSize(size_t n) {
    return read([n](CFile& f) { return f.readAStringSize(n); });
}
std::u16string CBinaryFile::readStringEOL() {
    return read([](CFile& f) { return f.readAStringEOL(); });
}
void CBinaryFile::skipString() {
    read([](CFile& f) {
        f.skipAString();
        // The template stores what the lambda returns, so it needs some value even here.
        return 0;
    });
}

namespace {
// Negates in 64 bits, because the lowest 32-bit value has no positive counterpart in 32.
int32_t positive(int32_t v) {
    if (v >= 0) return v;
    return int32::saturate(-int64_t{v});
}
}  // namespace

// Expects the reader just past the weight. The mode set here belongs to the temporary reader, so
// the object's own bUnicode is unaffected. The face field takes 32 bytes, or 64 when wideFace is
// set.
void CBinaryFile::readLogFontTail(CFile& file, CFontInfo& info, bool wideFace) {
    info.lfItalic = file.readAByte() != 0;
    info.lfUnderline = file.readAByte() != 0;
    info.lfStrikeOut = file.readAByte() != 0;
    file.skipBytes(5);
    file.setUnicode(wideFace);
    info.lfFaceName = file.readAStringSize(32);
}

// Consumes 60 bytes with an 8-bit face and 92 with a 16-bit one; a negative height is stored as
// its magnitude.
CFontInfo CBinaryFile::readLogFont() {
    return read([this](CFile& f) {
        CFontInfo info;
        info.lfHeight = positive(f.readAInt());
        f.skipBytes(12);
        info.lfWeight = f.readAInt();
        readLogFontTail(f, info, bUnicode);
        return info;
    });
}

// Consumes 50 bytes: 10 up to and including the weight, 8 for flags and padding, 32 for the face.
CFontInfo CBinaryFile::readLogFont16() {
    return read([this](CFile& f) {
        CFontInfo info;
        info.lfHeight = positive(f.readShort());
        f.skipBytes(6);
        info.lfWeight = f.readShort();
        // The 16-bit layout's face is 8-bit in either mode.
        readLogFontTail(f, info, false);
        return info;
    });
}

// Comparing n with the room left, not position + n with the limit, keeps the sum from wrapping
// around.
void CBinaryFile::reserveWrite(size_t n) {
    // A seek far past the end must not turn the next write into an
    // allocation of that size.
    if (position > kMaxSize || n > kMaxSize - position)
        throw DataError("write beyond the byte buffer's limit", position);
    // What a write past the end leaves between the old end and the
    // position is zeros.
    if (data.size() < position + n) data.resize(position + n, 0);
}

// Overwrites what lies at the position and lengthens the buffer only where the bytes run past its
// end.
void CBinaryFile::write(std::initializer_list<uint8_t> bytes) {
    reserveWrite(bytes.size());
    for (uint8_t b : bytes)
        data[position++] = b;
}

void CBinaryFile::writeByte(int b) {
    write({static_cast<uint8_t>(b)});
}
// Low byte first: 0x1234 is stored as 34 12. Bits above the low 16 are dropped.
void CBinaryFile::writeShort(int v) {
    write({static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
}
void CBinaryFile::writeInt(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    write({static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
           static_cast<uint8_t>(u >> 24)});
}
// No length is written either, so a caller that wants to read the text back must record where it
// ends.
void CBinaryFile::writeString(std::u16string_view s) {
    const std::string utf8 = utf::toUtf8(s);
    reserveWrite(utf8.size());
    for (char c : utf8)
        data[position++] = static_cast<uint8_t>(c);
}

// Stores the whole buffer, wherever the position stands.
void CBinaryFile::save(host::Page& store, std::u16string_view application, std::u16string_view name) const {
    store.writeStored(utf::toUtf8(application), utf::toUtf8(name), data);
}
