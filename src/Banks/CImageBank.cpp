#include "Banks/CImageBank.h"

#include "Services/CFile.h"

namespace {
// Handle, width, height, hot spot, action point and data size.
constexpr size_t kImageRecordHead = 18;

// Reads a record's handle and skips the rest of the record.
int loadImageHandle(CFile& file) {
    const int handle = file.readAShort();
    file.skipBytes(12);
    const size_t at = file.getFilePointer();
    const int32_t dataSize = file.readAInt();
    if (dataSize < 0) throw DataError("negative image data size", at);
    file.skipBytes(static_cast<size_t>(dataSize));
    return handle;
}
} // namespace

void CImageBank::preLoad(CFile& f) {
    file = &f;
    nHandlesReel = f.readAShort();
    offsetsToImage.assign(static_cast<size_t>(nHandlesReel), 0);

    const int count = f.readAShort();
    f.checkCount(count, kImageRecordHead, "image record");
    for (int i = 0; i < count; ++i) {
        const size_t start = f.getFilePointer();
        const int handle = loadImageHandle(f);
        if (handle < nHandlesReel) offsetsToImage[static_cast<size_t>(handle)] = start;
    }

    useCount.assign(static_cast<size_t>(nHandlesReel), 0);
    handleToIndex.clear();
    nImages = 0;
    nHandlesTotal = nHandlesReel;
}

void CImageBank::resetToLoad() {
    useCount.assign(static_cast<size_t>(nHandlesReel), 0);
}

void CImageBank::setToLoad(int handle) {
    if (handle >= 0 && handle < nHandlesReel) ++useCount[static_cast<size_t>(handle)];
}

int CImageBank::enumerate(int handle) {
    setToLoad(handle);
    return -1;
}
