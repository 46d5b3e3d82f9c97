// The application's sounds. The data file gives each a handle and a name;
// the audio of the i-th record is the i-th embedded sound asset of the root
// application. Reading the data file only notes where the records lie; each
// frame load makes the sounds the frame uses and drops the others.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "Banks/CSound.h"
#include "Banks/IEnum.h"

class CFile;
class SoundAssets;

class CSoundBank : public IEnum {
public:
    // assets: the root application's, where the sounds take their audio;
    // null gives sounds without audio. debug: the application's debug
    // output.
    CSoundBank(SoundAssets* assets, std::function<void(std::string_view)> debug);
    ~CSoundBank() override;

    // Reads the sound-bank chunk body at the file's position: the handle
    // count, and each record's number and position.
    void preLoad(CFile& file);

    void resetToLoad();
    void setToLoad(int handle);
    int enumerate(int handle) override;
    // Makes the sounds counted since the last load, keeps those already
    // made (a playing one plays on) and drops the rest.
    void load();

    // None for a handle out of range or not loaded.
    CSound* getSoundFromHandle(int handle) const;
    CSound* getSoundFromIndex(int index) const;

    SoundAssets* assets;
    std::function<void(std::string_view)> debug;
    CFile* file = nullptr;
    int nHandlesReel = 0;
    int nHandlesTotal = 0;
    // Record number (order in the chunk) per data-file handle; -1 when the
    // handle has no record.
    std::vector<int> offsetsToSounds;
    // Record position per data-file handle; 0 when the handle has no record.
    std::vector<size_t> fileOffsetsToSounds;
    std::vector<int> useCount;
    std::vector<int> handleToIndex;
    std::vector<std::unique_ptr<CSound>> sounds;
    int nSounds = 0;
};
