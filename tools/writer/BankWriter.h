// Writes the image, font and sound bank chunks.
#pragma once

#include <vector>

#include "writer/AppDesc.h"
#include "writer/ByteWriter.h"

namespace writer {

void writeImageBank(ByteWriter& out, const std::vector<ImageDesc>& images, int handleCount);
void writeFontBank(ByteWriter& out, const std::vector<FontDesc>& fonts);
void writeSoundBank(ByteWriter& out, const std::vector<SoundDesc>& sounds, int handleCount);

// The zlib stream of an image's pixels as the image record stores them
// (alpha, red, green, blue per pixel).
std::vector<uint8_t> compressPixels(const ImageDesc& image);

} // namespace writer
