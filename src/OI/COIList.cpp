#include "OI/COIList.h"

#include "Services/CChunk.h"
#include "Services/CFile.h"

void COIList::preLoad(CFile& file) {
    const int32_t count = file.readAInt();
    // Every definition ends with at least an 8-byte end marker.
    file.checkCount(count, 8, "object definition");

    ois.clear();
    ois.reserve(static_cast<size_t>(count));
    oiMaxHandle = 0;
    for (int32_t n = 0; n < count; ++n) {
        std::unique_ptr<COI> oi;
        CChunk chunk;
        while (chunk.readHeader(file) != CChunk::CHUNK_LAST) {
            if (chunk.chSize == 0) continue;
            const size_t bodyStart = file.getFilePointer();
            // Name and properties belong to the definition the header made.
            if (chunk.chID == CHUNK_OBJINFOHEADER) {
                oi = std::make_unique<COI>();
                oi->loadHeader(file);
                if (oi->oiHandle >= oiMaxHandle) oiMaxHandle = oi->oiHandle + 1;
            } else if (chunk.chID == CHUNK_OBJINFONAME || chunk.chID == CHUNK_OBJECTSCOMMON) {
                if (!oi) throw DataError("object definition without header", bodyStart);
                if (chunk.chID == CHUNK_OBJINFONAME)
                    oi->oiName = file.readAString();
                else
                    oi->oiFileOffset = bodyStart;
            }
            file.seek(bodyStart + chunk.chSize);
        }
        if (!oi) throw DataError("object definition without header", file.getFilePointer());
        ois.push_back(std::move(oi));
    }
    oiMaxIndex = count;

    oiHandleToIndex.assign(static_cast<size_t>(oiMaxHandle), -1);
    for (int i = 0; i < oiMaxIndex; ++i)
        oiHandleToIndex[static_cast<size_t>(ois[i]->oiHandle)] = i;
    oiToLoad.assign(static_cast<size_t>(oiMaxHandle), 0);
    oiLoaded.assign(static_cast<size_t>(oiMaxHandle), 0);
    currentOI = 0;
}

COI* COIList::getOIFromHandle(int handle) const {
    if (handle < 0 || handle >= oiMaxHandle) return nullptr;
    const int index = oiHandleToIndex[static_cast<size_t>(handle)];
    return index < 0 ? nullptr : ois[static_cast<size_t>(index)].get();
}

COI* COIList::getOIFromIndex(int index) const {
    if (index < 0 || index >= oiMaxIndex) return nullptr;
    return ois[static_cast<size_t>(index)].get();
}
