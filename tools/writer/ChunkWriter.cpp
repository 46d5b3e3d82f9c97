/*
 * Frames single chunks through ByteWriter, either from a ready body or by writing the content
 * between beginChunk and endChunk.
 */
#include "writer/ChunkWriter.h"

#include "writer/ChunkIds.h"

namespace writer {

void writeRawChunk(ByteWriter& out, const RawChunk& chunk) {
    out.u16(chunk.id);
    out.u16(chunk.flags);
    // A declared size wins over the real one, and the body is still written whole.
    out.u32(chunk.size.value_or(static_cast<uint32_t>(chunk.body.size())));
    out.raw(chunk.body);
}

void writeEmptyChunk(ByteWriter& out, int id) {
    out.chunk(id, {});
}

void writeEndMarker(ByteWriter& out, const std::vector<uint8_t>& body) {
    out.chunk(chunk::kLast, body);
}

void writeStringChunk(ByteWriter& out, int id, const std::u16string& text) {
    const size_t c = out.beginChunk(id);
    out.string(text);
    out.endChunk(c);
}

} // namespace writer
