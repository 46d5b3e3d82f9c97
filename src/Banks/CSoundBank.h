// The application's sounds. The data file gives each a handle and a name;
// the audio of the i-th record is the i-th embedded sound asset of the root
// application. Reading the data file only notes where the records lie.
#pragma once

#include <cstddef>
#include <vector>

#include "Banks/IEnum.h"

class CFile;
class CRunApp;

class CSoundBank : public IEnum {
public:
    explicit CSoundBank(CRunApp* app) : app(app) {}

    // Reads the sound-bank chunk body at the file's position: the handle
    // count, and each record's number and position.
    void preLoad(CFile& file);

    void resetToLoad();
    void setToLoad(int handle);
    int enumerate(int handle) override;

    CRunApp* app;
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
    int nSounds = 0;
};
