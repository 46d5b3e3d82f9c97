/*
 * Makes the sounds that a frame has counted and finds them by handle. preLoad scans the chunk and
 * keeps the file for later reads; setToLoad or enumerate then count uses, and load builds a new
 * list from the counts and clears them. Each load renumbers the list, so handleToIndex is rebuilt
 * with it and older indexes do not carry over.
 */
#include "Banks/CSoundBank.h"

#include <string>

#include "Banks/SoundAssets.h"
#include "Services/CFile.h"

CSoundBank::CSoundBank(SoundAssets* assets, std::function<void(std::string_view)> debug)
    : assets(assets), debug(std::move(debug)) {}

CSoundBank::~CSoundBank() = default;

void CSoundBank::preLoad(CFile& f) {
    file = &f;
    nHandlesReel = f.readAShort();
    offsetsToSounds.assign(static_cast<size_t>(nHandlesReel), -1);
    fileOffsetsToSounds.assign(static_cast<size_t>(nHandlesReel), 0);

    const int count = f.readAShort();
    // A record takes at least 4 bytes: its handle and the length of a name that may be empty.
    f.checkCount(count, 4, "sound record");
    for (int i = 0; i < count; ++i) {
        const size_t start = f.getFilePointer();
        const int handle = CSound::loadHandle(f);
        if (handle < nHandlesReel) {
            // The order number picks the audio asset, while the position finds the handle and
            // name. A repeated handle keeps its last record.
            offsetsToSounds[static_cast<size_t>(handle)] = i;
            fileOffsetsToSounds[static_cast<size_t>(handle)] = start;
        }
    }

    useCount.assign(static_cast<size_t>(nHandlesReel), 0);
    // Until the next load this table stays empty, so lookups find nothing even for handles in
    // range.
    handleToIndex.clear();
    sounds.clear();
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

void CSoundBank::load() {
    std::vector<std::unique_ptr<CSound>> made;
    for (int h = 0; h < nHandlesReel; ++h) {
        const int count = useCount[static_cast<size_t>(h)];
        if (count == 0) continue;
        std::unique_ptr<CSound> sound;
        // Moving the pointer out leaves a null entry in the old list, which the leave loop below
        // passes over.
        if (getSoundFromHandle(h) != nullptr) {
            // The same object, so a sound that plays plays on.
            sound = std::move(sounds[static_cast<size_t>(handleToIndex[static_cast<size_t>(h)])]);
        } else {
            const int record = offsetsToSounds[static_cast<size_t>(h)];
            // A handle that the chunk gives no record has nothing to play.
            if (record < 0 || file == nullptr) {
                if (debug) debug("sound " + std::to_string(h) + " has no record; skipped");
                // No empty entry is added, so the numbering loop can use each pointer untested.
                continue;
            }
            sound = std::make_unique<CSound>();
            sound->load(record, *file, fileOffsetsToSounds[static_cast<size_t>(h)]);
            if (assets != nullptr) sound->sound = assets->clipOf(record);
        }
        sound->useCount = count;
        made.push_back(std::move(sound));
    }

    // The sounds left behind go; a player channel must not keep one.
    for (auto& dropped : sounds)
        if (dropped) dropped->leave();
    // Replaced only after the leave calls, so dropped sounds still exist while their players are
    // told.
    sounds = std::move(made);
    nSounds = static_cast<int>(sounds.size());

    handleToIndex.assign(static_cast<size_t>(nHandlesReel), -1);
    // With only handles 2 and 5 made, they get indexes 0 and 1.
    for (int i = 0; i < nSounds; ++i) {
        const int h = sounds[static_cast<size_t>(i)]->handle;
        if (h >= 0 && h < nHandlesReel) handleToIndex[static_cast<size_t>(h)] = i;
    }
    nHandlesTotal = nHandlesReel;
    resetToLoad();
}

CSound* CSoundBank::getSoundFromHandle(int handle) const {
    if (handle < 0 || handle >= nHandlesTotal || static_cast<size_t>(handle) >= handleToIndex.size()) return nullptr;
    return getSoundFromIndex(handleToIndex[static_cast<size_t>(handle)]);
}

CSound* CSoundBank::getSoundFromIndex(int index) const {
    if (index < 0 || index >= nSounds) return nullptr;
    return sounds[static_cast<size_t>(index)].get();
}
