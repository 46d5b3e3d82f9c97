// UTF-8 and 16-bit text for the writers and the JSON description.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace writer {

class ByteWriter;

// Decodes UTF-8; invalid bytes become U+FFFD.
std::u16string toU16(std::string_view utf8);
std::string toUtf8(std::u16string_view text);
// Characters a fixed-size string field of the data file needs for text:
// 16-bit units in 16-bit mode, UTF-8 bytes otherwise.
size_t fieldLength(std::u16string_view text, bool unicode);
// A name field of sound and embedded-file records: u16 length in
// characters, then the characters without a terminator.
void writeNameField(ByteWriter& out, std::u16string_view name);

} // namespace writer
