/*
 * Converts text between UTF-8 and 16-bit units and writes length-prefixed names in the writer's
 * string mode.
 */
#include "writer/Text.h"

#include "Services/Utf.h"
#include "writer/ByteWriter.h"

namespace writer {

std::u16string toU16(std::string_view utf8) { return utf::fromUtf8(utf8); }

std::string toUtf8(std::u16string_view text) { return utf::toUtf8(text); }

// The same text can differ in length: "é" counts 1 in 16-bit mode and 2 in UTF-8.
size_t fieldLength(std::u16string_view text, bool unicode) {
    return unicode ? text.size() : toUtf8(text).size();
}

void writeNameField(ByteWriter& out, std::u16string_view name) {
    out.u16(static_cast<int>(fieldLength(name, out.unicode())));
    if (out.unicode()) {
        for (char16_t c : name)
            out.u16(c);
    } else {
        for (char c : toUtf8(name))
            out.u8(static_cast<unsigned char>(c));
    }
}

} // namespace writer
