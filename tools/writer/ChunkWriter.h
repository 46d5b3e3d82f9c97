// Single chunks of the data file, for every writer that frames its own:
// raw ones with any id, flags and declared size, empty ones, string ones and
// the end marker. Tests use them to build odd files by hand.
#pragma once

#include <string>
#include <vector>

#include "writer/AppDesc.h"
#include "writer/ByteWriter.h"

namespace writer {

void writeRawChunk(ByteWriter& out, const RawChunk& chunk);
// A chunk header with size 0 (no body).
void writeEmptyChunk(ByteWriter& out, int id);
// The end marker, with an optional body.
void writeEndMarker(ByteWriter& out, const std::vector<uint8_t>& body = {});
// A chunk holding one zero-terminated string (name, texts).
void writeStringChunk(ByteWriter& out, int id, const std::u16string& text);

} // namespace writer
