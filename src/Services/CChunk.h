// The 8-byte header that opens every chunk of the data file, and the walk
// over a run of chunks that every reader of a run uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

class CFile;

class CChunk {
public:
    static constexpr int CHUNK_LAST = 0x7F7F;

    int readHeader(CFile& file);
    void skipChunk(CFile& file);

    // Reads the run of chunks at the reader's position up to its end
    // marker. visit gets each chunk that has a body, with the body's start
    // and end; reading goes on at the body's end whatever visit consumed.
    // A size-0 chunk has no body and is not visited. The end marker's body
    // is skipped (up to the end of the data), so what follows the run reads
    // right. A body that runs past the data is a DataError naming what.
    using Visit = std::function<void(const CChunk& chunk, size_t bodyStart, size_t bodyEnd)>;
    static void walk(CFile& file, const char* what, const Visit& visit);

    int chID = 0;
    int chFlags = 0;
    uint32_t chSize = 0;
};
