// The kind's own block of a sub-application definition (kind 9): the
// child's area, its first frame, its options and the name of another
// application file (empty: a frame of the same data).
#pragma once

#include <cstdint>
#include <map>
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

// The ZUBF_* option names.
extern const std::map<std::string, int> kSubApplicationOptions;

void writeSubApplication(ByteWriter& out, const SubApplicationDesc& desc);

// Reads a "subApplication" object through the description reader's field
// helper (anything with integer, flags and text as JsonDescription.cpp's).
template <class Fields> SubApplicationDesc readSubApplication(Fields& f) {
    SubApplicationDesc d;
    d.width = static_cast<int32_t>(f.integer("width", 0));
    d.height = static_cast<int32_t>(f.integer("height", 0));
    d.version = static_cast<int>(f.integer("version", 0));
    d.startFrame = static_cast<int>(f.integer("startFrame", 0));
    if (f.get("options")) d.options = f.flags("options", kSubApplicationOptions);
    d.name = f.text("name").value_or(u"");
    return d;
}

} // namespace writer
