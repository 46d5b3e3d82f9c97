/*
 * Writes each bank as one chunk: counts first, then one record per entry, with the chunk size
 * filled in by endChunk once the records are out. Image records also carry a zlib stream, made by
 * compressPixels unless the description brings its own bytes.
 */
#include "writer/BankWriter.h"

#include <stdexcept>
#include <zlib.h>

#include "writer/ChunkIds.h"
#include "writer/Text.h"

namespace writer {

std::vector<uint8_t> compressPixels(const ImageDesc& image) {
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    std::vector<uint8_t> argb;
    argb.reserve(count * 4);
    for (size_t i = 0; i < count; ++i) {
        // Missing pixels become 0 and surplus ones are ignored, so the stream always expands to
        // width * height * 4 bytes: a 2 by 2 image with three pixels gives 16 bytes, the last four
        // 0.
        const uint32_t p = i < image.pixels.size() ? image.pixels[i] : 0;
        argb.push_back(static_cast<uint8_t>(p >> 24));
        argb.push_back(static_cast<uint8_t>(p >> 16));
        argb.push_back(static_cast<uint8_t>(p >> 8));
        argb.push_back(static_cast<uint8_t>(p));
    }
    uLongf size = compressBound(static_cast<uLong>(argb.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, argb.data(), static_cast<uLong>(argb.size()), Z_BEST_COMPRESSION) !=
        Z_OK)
        throw std::runtime_error("cannot compress image pixels");
    // compress2 has replaced the upper bound in size with the real length, so the unused tail is
    // cut off here.
    out.resize(size);
    return out;
}

void writeImageBank(ByteWriter& out, const std::vector<ImageDesc>& images, int handleCount) {
    const size_t c = out.beginChunk(chunk::kImages);
    // The handle count is written as passed and is independent of the number of records that
    // follows it.
    out.u16(handleCount);
    out.u16(static_cast<int>(images.size()));
    for (const auto& img : images) {
        out.u16(img.handle);
        out.u16(img.width);
        out.u16(img.height);
        out.s16(img.xSpot);
        out.s16(img.ySpot);
        out.s16(img.xAP);
        out.s16(img.yAP);
        const std::vector<uint8_t> data = img.rawData ? *img.rawData : compressPixels(img);
        out.i32(static_cast<int64_t>(data.size()));
        out.raw(data);
    }
    out.endChunk(c);
}

void writeFontBank(ByteWriter& out, const std::vector<FontDesc>& fonts) {
    const size_t c = out.beginChunk(chunk::kFonts);
    out.i32(static_cast<int64_t>(fonts.size()));
    for (const auto& f : fonts) {
        out.i32(f.handle);
        out.zeros(12);
        out.i32(f.height);
        out.i32(f.width);
        out.i32(f.escapement);
        out.i32(f.orientation);
        out.i32(f.weight);
        for (int b : {f.italic, f.underline, f.strikeOut, f.charSet, f.outPrecision, f.clipPrecision,
                      f.quality, f.pitchAndFamily})
            out.u8(b);
        // 32 characters take 64 bytes in 16-bit mode and 32 bytes otherwise, so the record length
        // depends on the writer's string mode.
        out.stringSize(f.faceName, 32);
    }
    out.endChunk(c);
}

void writeSoundBank(ByteWriter& out, const std::vector<SoundDesc>& sounds, int handleCount) {
    const size_t c = out.beginChunk(chunk::kSounds);
    out.u16(handleCount);
    out.u16(static_cast<int>(sounds.size()));
    for (const auto& s : sounds) {
        out.u16(s.handle);
        writeNameField(out, s.name);
    }
    out.endChunk(c);
}

} // namespace writer
