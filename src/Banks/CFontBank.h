// The application's font descriptions. Reading the data file only notes
// where each font record lies; fonts are built when a frame needs them.
#pragma once

#include <cstddef>
#include <vector>

#include "Banks/IEnum.h"

class CFile;
class CRunApp;

class CFontBank : public IEnum {
public:
    // Font records carry 16-bit handles stored in 32 bits.
    static constexpr int MAX_FONT_HANDLE = 0xFFFF;

    explicit CFontBank(CRunApp* app) : app(app) {}

    // Reads the font-bank chunk body at the file's position: the records'
    // handles and positions.
    void preLoad(CFile& file);

    void resetToLoad();
    void setToLoad(int handle);
    int enumerate(int handle) override;

    CRunApp* app;
    // The greatest record handle + 1.
    int maxHandlesReel = 0;
    int maxHandlesTotal = 0;
    // Record position per data-file handle; 0 when the handle has no record.
    std::vector<size_t> offsetsToFonts;
    std::vector<int> useCount;
    std::vector<int> handleToIndex;
    int nFonts = 0;
};
