// The application's pictures. Reading the data file only notes where each
// image record lies; pictures are decoded when a frame needs them.
#pragma once

#include <cstddef>
#include <vector>

#include "Banks/IEnum.h"

class CFile;
class CRunApp;

class CImageBank : public IEnum {
public:
    explicit CImageBank(CRunApp* app) : app(app) {}

    // Reads the image-bank chunk body at the file's position: the handle
    // count and each record's position. Decodes nothing.
    void preLoad(CFile& file);

    void resetToLoad();
    void setToLoad(int handle);
    int enumerate(int handle) override;

    CRunApp* app;
    CFile* file = nullptr;
    int nHandlesReel = 0;
    int nHandlesTotal = 0;
    // Record position per data-file handle; 0 when the handle has no record.
    std::vector<size_t> offsetsToImage;
    std::vector<int> useCount;
    std::vector<int> handleToIndex;
    int nImages = 0;
};
