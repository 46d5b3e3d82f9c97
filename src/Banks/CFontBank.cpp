#include "Banks/CFontBank.h"

#include <algorithm>

#include "Services/CFile.h"

namespace {
// Handle, 12 skipped bytes, then the LOGFONT layout.
size_t fontRecordSize(const CFile& file) {
    return file.isUnicode() ? 108 : 76;
}

// Reads a record's handle and skips the rest of the record.
int loadFontHandle(CFile& file) {
    const size_t at = file.getFilePointer();
    const int32_t handle = file.readAInt();
    if (handle < 0 || handle > CFontBank::MAX_FONT_HANDLE) throw DataError("bad font handle", at);
    file.skipBytes(fontRecordSize(file) - 4);
    return handle;
}
} // namespace

void CFontBank::preLoad(CFile& file) {
    const int32_t count = file.readAInt();
    file.checkCount(count, fontRecordSize(file), "font record");
    const size_t first = file.getFilePointer();

    maxHandlesReel = 0;
    for (int32_t i = 0; i < count; ++i)
        maxHandlesReel = std::max(maxHandlesReel, loadFontHandle(file) + 1);

    file.seek(first);
    offsetsToFonts.assign(static_cast<size_t>(maxHandlesReel), 0);
    for (int32_t i = 0; i < count; ++i) {
        const size_t start = file.getFilePointer();
        offsetsToFonts[static_cast<size_t>(loadFontHandle(file))] = start;
    }

    useCount.assign(static_cast<size_t>(maxHandlesReel), 0);
    handleToIndex.clear();
    nFonts = 0;
    maxHandlesTotal = maxHandlesReel;
}

void CFontBank::resetToLoad() {
    useCount.assign(static_cast<size_t>(maxHandlesReel), 0);
}

// The default font (handle -1) is made with the fonts, when a frame loads.
void CFontBank::setToLoad(int handle) {
    if (handle >= 0 && handle < maxHandlesReel) ++useCount[static_cast<size_t>(handle)];
}

int CFontBank::enumerate(int handle) {
    setToLoad(handle);
    return -1;
}
