/*
 * Reads chunk headers of 2 + 2 + 4 bytes and steps from body to body until the end marker.
 */
#include "Services/CChunk.h"

#include <string>

#include "Services/CFile.h"
#include "Services/DataError.h"

int CChunk::readHeader(CFile& file) {
    chID = file.readAShort();
    chFlags = file.readAShort();
    chSize = file.readAUInt();
    return chID;
}

// Skips from the current position, so it has to follow readHeader directly.
void CChunk::skipChunk(CFile& file) { file.skipBytes(chSize); }

void CChunk::walk(CFile& file, const char* what, const Visit& visit) {
    CChunk chunk;
    for (;;) {
        const int id = chunk.readHeader(file);
        if (id == CHUNK_LAST) {
            chunk.skipChunk(file);
            return;
        }
        if (chunk.chSize == 0) continue;
        const size_t bodyStart = file.getFilePointer();
        // Checked before visiting, since the seek below would quietly clamp an overlong body to
        // the end.
        if (chunk.chSize > file.remaining())
            throw DataError(std::string(what) + " runs past the data", bodyStart);
        const size_t bodyEnd = bodyStart + chunk.chSize;
        visit(chunk, bodyStart, bodyEnd);
        file.seek(bodyEnd);
    }
}
