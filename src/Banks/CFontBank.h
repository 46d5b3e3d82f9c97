// The application's font descriptions. Reading the data file only notes
// where each font record lies; fonts are built when a frame needs them,
// and fonts added at run time last until the next frame load.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "Banks/CFont.h"
#include "Banks/IEnum.h"

class CFile;
class CRunApp;

class CFontBank : public IEnum {
public:
    // Run-time handles and entries are made room for this many at a time.
    static constexpr int GROWTH = 10;

    explicit CFontBank(CRunApp* app) : app(app) {}

    // Reads the font-bank chunk body at the file's position: the records'
    // handles and positions.
    void preLoad(CFile& file);

    void resetToLoad();
    void setToLoad(int handle);
    int enumerate(int handle) override;
    // Makes the loaded fonts those the frame being prepared uses.
    void load(CFile& file);

    // -1 is the default font, null until some frame reported it.
    CFont* getFontFromHandle(int handle);
    CFont* getFontFromIndex(int index);
    // The description of the handle's font; the default font's description
    // for a handle that does not resolve.
    CFontInfo getFontInfoFromHandle(int handle);
    // The handle of an equal loaded font, or of a new one.
    int addFont(const CFontInfo& info);

    CRunApp* app;
    // The greatest record handle + 1. Handles need not be dense, so the
    // tables below hold the handles that are present, not the whole range.
    int maxHandlesReel = 0;
    int maxHandlesTotal = 0;
    // Record position per data-file handle that has a record.
    std::map<int, size_t> offsetsToFonts;
    // Uses counted for the frame being prepared, per handle with a record.
    std::map<int, int> useCount;
    // Index in fonts of every handle whose font is loaded, run-time ones
    // included.
    std::map<int, int> handleToIndex;
    // Entries may be empty.
    std::vector<std::unique_ptr<CFont>> fonts;
    int nFonts = 0;
    std::unique_ptr<CFont> nullFont;
};
