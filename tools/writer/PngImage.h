// Pictures of a description read from PNG files.
#pragma once

#include <filesystem>

#include "writer/AppDesc.h"

namespace writer {

// Sets the image's width, height and pixels (0xAARRGGBB, not premultiplied)
// from a PNG file. Raises std::runtime_error naming the file when it cannot
// be read or is larger than an image record can hold.
void readPngImage(const std::filesystem::path& path, ImageDesc& image);

} // namespace writer
