/*
 * Builds the table of object definitions and keeps their records in step with the frame being
 * loaded. preLoad must run first, since it sizes the handle map and the oiToLoad and oiLoaded
 * arrays that the other methods index. For each frame, setToLoad marks handles, load reads or
 * drops records to match, and enumElements then visits what is loaded. Lookups by handle go
 * through oiHandleToIndex to a position in ois, while getFirstOI and getNextOI walk ois directly
 * with currentOI as their cursor.
 */
#include "OI/COIList.h"

#include <algorithm>

#include "Services/CChunk.h"
#include "Services/CFile.h"
#include "Services/DataError.h"

void COIList::preLoad(CFile& file) {
    const int32_t count = file.readAInt();
    // Every definition ends with at least an 8-byte end marker.
    file.checkCount(count, 8, "object definition");

    ois.clear();
    ois.reserve(static_cast<size_t>(count));
    oiMaxHandle = 0;
    for (int32_t n = 0; n < count; ++n) {
        std::unique_ptr<COI> oi;
        CChunk::walk(file, "object definition sub-chunk", [&](const CChunk& chunk, size_t bodyStart, size_t) {
            // Name and properties belong to the definition the header made.
            if (chunk.chID == CHUNK_OBJINFOHEADER) {
                oi = std::make_unique<COI>();
                oi->loadHeader(file);
                // Kept one above the largest handle, because it sizes the per-handle arrays:
                // handles 3 and 7 give 8.
                if (oi->oiHandle >= oiMaxHandle) oiMaxHandle = oi->oiHandle + 1;
            } else if (chunk.chID == CHUNK_OBJINFONAME || chunk.chID == CHUNK_OBJECTSCOMMON) {
                if (!oi) throw DataError("object definition without header", bodyStart);
                if (chunk.chID == CHUNK_OBJINFONAME)
                    oi->oiName = file.readAString();
                else {
                    oi->oiFileOffset = bodyStart;
                    oi->oiFileSize = chunk.chSize;
                }
            }
        });
        if (!oi) throw DataError("object definition without header", file.getFilePointer());
        ois.push_back(std::move(oi));
    }
    oiMaxIndex = count;

    oiHandleToIndex.assign(static_cast<size_t>(oiMaxHandle), -1);
    // If two definitions share a handle, the later one takes the map entry and the earlier is then
    // found only by position.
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

void COIList::resetToLoad() {
    std::fill(oiToLoad.begin(), oiToLoad.end(), 0);
}

void COIList::setToLoad(int handle) {
    if (handle >= 0 && handle < oiMaxHandle) oiToLoad[static_cast<size_t>(handle)] = 1;
}

void COIList::load(CFile& file) {
    for (int h = 0; h < oiMaxHandle; ++h) {
        const size_t i = static_cast<size_t>(h);
        COI* oi = getOIFromHandle(h);
        if (oi == nullptr) continue;
        if (oiToLoad[i] != 0) {
            // A record already read stays as it is.
            if (oiLoaded[i] == 0) {
                // The loaded flag is set after the read, so a record whose read throws is tried
                // again next time.
                oi->load(file);
                oiLoaded[i] = 1;
            }
        } else if (oiLoaded[i] != 0) {
            oi->unLoad();
            oiLoaded[i] = 0;
        }
    }
    // The next frame starts without marks and must mark again the loaded definitions it wants to
    // keep.
    resetToLoad();
}

void COIList::enumElements(IEnum* imageBank, IEnum* fontBank) {
    for (int h = 0; h < oiMaxHandle; ++h)
        if (oiLoaded[static_cast<size_t>(h)] != 0)
            if (COI* oi = getOIFromHandle(h)) oi->enumElements(imageBank, fontBank);
}

void COIList::resetOICurrent() {
    for (const auto& oi : ois)
        oi->oiFlags &= ~COI::OILF_CURFRAME;
}

void COIList::setOICurrent(int handle) {
    if (COI* oi = getOIFromHandle(handle)) oi->oiFlags |= COI::OILF_CURFRAME;
}

COI* COIList::getFirstOI() {
    // Starts before position 0, since getNextOI looks from currentOI + 1.
    currentOI = -1;
    return getNextOI();
}

COI* COIList::getNextOI() {
    for (int i = currentOI + 1; i < oiMaxIndex; ++i) {
        if ((ois[static_cast<size_t>(i)]->oiFlags & COI::OILF_CURFRAME) != 0) {
            currentOI = i;
            return ois[static_cast<size_t>(i)].get();
        }
    }
    // Parks the cursor at the end, so further calls keep returning null until getFirstOI restarts
    // the walk.
    currentOI = oiMaxIndex;
    return nullptr;
}
