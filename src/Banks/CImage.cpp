#include "Banks/CImage.h"

#include <cstring>

#include "Banks/CImageBank.h"
#include "Host/Inflate.h"
#include "Services/CFile.h"

namespace {

// Deflate cannot expand data by more than 1032 to 1 (a 258-byte match in
// two bits), so a stream of n bytes inflates to at most about 1032 * n.
constexpr int64_t kMaxInflateRatio = 1032;

// Inflates exactly out.size() bytes from one zlib stream; bytes the stream
// holds beyond that are ignored.
void inflateInto(std::span<const uint8_t> in, std::span<uint8_t> out, size_t at) {
    switch (host::inflateExactly(in, out)) {
    case host::InflateResult::Full:
        return;
    case host::InflateResult::CannotStart:
        throw DataError("cannot start inflating image pixels", at);
    case host::InflateResult::TooShort:
        throw DataError("image pixel data inflates to fewer than width x height x 4 bytes", at);
    case host::InflateResult::Truncated:
        throw DataError("image pixel data ends inside its zlib stream", at);
    case host::InflateResult::Invalid:
        break;
    }
    throw DataError("image pixel data is not a valid zlib stream", at);
}

} // namespace

int CImage::loadHandle(CFile& file) {
    const int h = file.readAShort();
    file.skipBytes(12);
    const size_t at = file.getFilePointer();
    const int32_t dataSize = file.readAInt();
    if (dataSize < 0) throw DataError("negative image data size", at);
    file.skipBytes(static_cast<size_t>(dataSize));
    return h;
}

void CImage::load(CFile& file) {
    const size_t start = file.getFilePointer();
    handle = file.readAShort();
    width = file.readAShort();
    height = file.readAShort();
    xSpot = file.readShort();
    ySpot = file.readShort();
    xAP = file.readShort();
    yAP = file.readShort();
    const size_t at = file.getFilePointer();
    const int32_t dataSize = file.readAInt();
    if (dataSize < 0) throw DataError("negative image data size", at);

    const int64_t pixels = int64_t(width) * height;
    if (pixels > MAX_PIXELS)
        throw DataError(
            "image of " + std::to_string(width) + " x " + std::to_string(height) + " is too large", start);
    if (pixels * 4 > (int64_t(dataSize) + 1) * kMaxInflateRatio)
        throw DataError("image of " + std::to_string(width) + " x " + std::to_string(height) +
                            " cannot come from " + std::to_string(dataSize) + " bytes of pixel data",
                        start);
    const std::span<const uint8_t> data = file.readSpan(static_cast<size_t>(dataSize));

    auto bitmap = std::make_unique<host::Bitmap>(width, height);
    std::vector<uint32_t>& words = bitmap->mutablePixels();
    // Inflate straight into the pixel words, then turn each group of bytes
    // alpha, red, green, blue into its 0xAARRGGBB value in place.
    auto* bytes = reinterpret_cast<uint8_t*>(words.data());
    inflateInto(data, {bytes, words.size() * 4}, at + 4);
    for (uint32_t& w : words) {
        uint8_t b[4];
        std::memcpy(b, &w, 4);
        w = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    }
    img = std::move(bitmap);
    maskNormal.reset();
    maskPlatform.reset();
    maskRotation.reset();
}
