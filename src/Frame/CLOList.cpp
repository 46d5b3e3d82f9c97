/*
 * Reads a frame's level objects and finds them by index, by handle or in sequence. The loader
 * checks the count against the body, reads the records, gives each its definition's kind and
 * builds handleToIndex, which the handle lookup follows into the list. first_LevObj rewinds the
 * cursor that next_LevObj advances.
 */
#include "Frame/CLOList.h"

#include "OI/COI.h"
#include "OI/COIList.h"
#include "Services/CFile.h"

void CLOList::load(CFile& file, const COIList& oiList, size_t bodySize) {
    const size_t start = file.getFilePointer();
    const int32_t count = file.readAInt();
    const size_t room = bodySize < 4 ? 0 : bodySize - 4;
    // Dividing the room avoids an overflowing product: a 44-byte body leaves 40 after the count,
    // so at most 2 records.
    if (count < 0 || static_cast<uint64_t>(count) > room / CLO::RECORD_SIZE)
        throw DataError("bad level object count " + std::to_string(count), start);
    file.checkCount(count, CLO::RECORD_SIZE, "level object");

    list.clear();
    list.reserve(static_cast<size_t>(count));
    int handleCount = 0;
    for (int32_t i = 0; i < count; ++i) {
        auto lo = std::make_unique<CLO>();
        lo->load(file);
        if (lo->loHandle >= handleCount) handleCount = lo->loHandle + 1;
        if (const COI* oi = oiList.getOIFromHandle(lo->loOiHandle)) lo->loType = oi->oiType;
        list.push_back(std::move(lo));
    }
    nIndex = count;

    handleToIndex.assign(static_cast<size_t>(handleCount), -1);
    // Where two records share a handle, the later one wins.
    for (int i = 0; i < nIndex; ++i)
        handleToIndex[static_cast<size_t>(list[static_cast<size_t>(i)]->loHandle)] = i;
    loFranIndex = 0;
}

CLO* CLOList::getLOFromIndex(int index) const {
    if (index < 0 || index >= nIndex) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

CLO* CLOList::getLOFromHandle(int handle) const {
    if (handle < 0 || handle >= static_cast<int>(handleToIndex.size())) return nullptr;
    return getLOFromIndex(handleToIndex[static_cast<size_t>(handle)]);
}

CLO* CLOList::first_LevObj() {
    loFranIndex = 0;
    return next_LevObj();
}

CLO* CLOList::next_LevObj() {
    while (loFranIndex < nIndex) {
        // The cursor advances before the kind check, so the next call resumes after the object
        // returned.
        CLO* lo = list[static_cast<size_t>(loFranIndex++)].get();
        if (lo->loType >= COI::OBJ_SPR) return lo;
    }
    return nullptr;
}
