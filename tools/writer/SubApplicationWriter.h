// The kind's own block of a sub-application definition (kind 9): the
// child's area, its first frame, its options and the name of another
// application file (empty: a frame of the same data).
#pragma once

#include <cstdint>
#include <string>

namespace writer {

class ByteWriter;

struct SubApplicationDesc {
    int32_t width = 0;
    int32_t height = 0;
    int version = 0;
    int startFrame = 0; // frame index, 16 bits
    // ZUBF_INTERNAL: a frame of the same data file.
    int32_t options = 16384;
    std::u16string name;
};

void writeSubApplication(ByteWriter& out, const SubApplicationDesc& desc);

} // namespace writer
