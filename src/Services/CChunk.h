// The 8-byte header that opens every chunk of the data file.
#pragma once

#include <cstdint>

class CFile;

class CChunk {
public:
    static constexpr int CHUNK_LAST = 0x7F7F;

    int readHeader(CFile& file);
    void skipChunk(CFile& file);

    int chID = 0;
    int chFlags = 0;
    uint32_t chSize = 0;
};
