#include "Services/CChunk.h"

#include "Services/CFile.h"

int CChunk::readHeader(CFile& file) {
    chID = file.readAShort();
    chFlags = file.readAShort();
    chSize = file.readAUInt();
    return chID;
}

void CChunk::skipChunk(CFile& file) { file.skipBytes(chSize); }
