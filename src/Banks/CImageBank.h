// The application's pictures. Reading the data file only notes where each
// image record lies; pictures are decoded when a frame needs them, kept
// while consecutive frames use them, and dropped otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Banks/CImage.h"
#include "Banks/IEnum.h"
#include "Services/CPoint.h"
#include "Services/CRect.h"

namespace host {
class Bitmap;
}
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

    // Makes the loaded pictures exactly the used data-file ones, in handle
    // order: pictures still used are kept (the same objects), newly used
    // ones are decoded, every other one (run-time pictures included) is
    // dropped; then the use counts start again from 0. A damaged record
    // raises DataError and leaves the loaded pictures as they were.
    void load(CFile& file);

    // nullptr for a handle without a loaded picture.
    CImage* getImageFromHandle(int handle) const;
    CImage* getImageFromIndex(int index) const;

    // Size, hot spot and action point of a picture after scaling, then
    // rotation by angle degrees counter-clockwise; nullptr when the handle
    // has no picture. The answer carries no bitmap and is not in the bank.
    std::unique_ptr<CImage> getImageInfoEx(int handle, double angle, double scaleX, double scaleY);
    // Turns the rectangle (left and top 0) about the hot spot, or about
    // (0, 0) without one, and rewrites all three as the bounding box of the
    // result with the points' places in it.
    static void doRotateRect(CRect& rc, CPoint* hotSpot, CPoint* actionPoint, double angle);

    // Decodes at once the listed data-file pictures that are not loaded.
    void loadImageList(const std::vector<int>& handles);
    // Enters a picture made at run time under a handle at or above
    // nHandlesReel, valid until the next load.
    int addImage(std::unique_ptr<host::Bitmap> bitmap, int xSpot, int ySpot, int xAP, int yAP, int useCount);
    // The handle of a loaded picture equal in hot spot, action point, size
    // and pixels (one more use), or addImage with one use.
    int addImageCompare(std::unique_ptr<host::Bitmap> bitmap, int xSpot, int ySpot, int xAP, int yAP);
    // One use less; the picture goes when none is left.
    void delImage(int handle);

    // The host's millisecond clock, through the nearest application that
    // has a host; 0 without one.
    int64_t timeMs() const;

    CRunApp* app;
    CFile* file = nullptr;
    int nHandlesReel = 0;
    int nHandlesTotal = 0;
    // Record position per data-file handle; 0 when the handle has no record.
    std::vector<size_t> offsetsToImage;
    std::vector<int> useCount;
    // Index in images per handle up to nHandlesTotal; -1 for none.
    std::vector<int> handleToIndex;
    // Entries may be empty.
    std::vector<std::unique_ptr<CImage>> images;
    int nImages = 0;
    // Counts the calls that dropped pictures, so what keeps one of their
    // masks by pointer knows when to look again.
    uint32_t drops = 0;
    // Scratch records of getImageInfoEx.
    CRect rcInfo;
    CPoint hsInfo;
    CPoint apInfo;

private:
    // Reads the picture of a data-file handle from its record.
    std::unique_ptr<CImage> readImage(CFile& f, int handle);
    // Index of the first empty entry, growing the list by 10 when full.
    int freeEntry();
};
