#include "Banks/CSoundBank.h"

#include "Services/CFile.h"

namespace {
// Reads a record's handle and name length and skips the name.
int loadSoundHandle(CFile& file) {
    const int handle = file.readAShort();
    const size_t nameLength = static_cast<size_t>(file.readAShort());
    file.skipBytes(file.isUnicode() ? 2 * nameLength : nameLength);
    return handle;
}
} // namespace

void CSoundBank::preLoad(CFile& f) {
    file = &f;
    nHandlesReel = f.readAShort();
    offsetsToSounds.assign(static_cast<size_t>(nHandlesReel), -1);
    fileOffsetsToSounds.assign(static_cast<size_t>(nHandlesReel), 0);

    const int count = f.readAShort();
    f.checkCount(count, 4, "sound record");
    for (int i = 0; i < count; ++i) {
        const size_t start = f.getFilePointer();
        const int handle = loadSoundHandle(f);
        if (handle < nHandlesReel) {
            offsetsToSounds[static_cast<size_t>(handle)] = i;
            fileOffsetsToSounds[static_cast<size_t>(handle)] = start;
        }
    }

    useCount.assign(static_cast<size_t>(nHandlesReel), 0);
    handleToIndex.clear();
    nSounds = 0;
    nHandlesTotal = nHandlesReel;
}

void CSoundBank::resetToLoad() {
    useCount.assign(static_cast<size_t>(nHandlesReel), 0);
}

void CSoundBank::setToLoad(int handle) {
    if (handle >= 0 && handle < nHandlesReel) ++useCount[static_cast<size_t>(handle)];
}

int CSoundBank::enumerate(int handle) {
    setToLoad(handle);
    return -1;
}
