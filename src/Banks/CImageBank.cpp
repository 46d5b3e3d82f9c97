/*
 * Decodes image records on demand and hands out pictures by handle. A lookup takes two steps:
 * handleToIndex turns the handle into a slot of images, and -1 or an empty slot gives nullptr.
 * Handles below nHandlesReel belong to the data file, those from there up to pictures added at run
 * time. preLoad has to run before a data-file picture can be loaded, since it sizes the tables;
 * uses are then counted through setToLoad or enumerate, and load turns the counts into a new list.
 * nImages stays equal to the size of images throughout.
 */
#include "Banks/CImageBank.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Application/CRunApp.h"
#include "Host/Host.h"
#include "Services/Angles.h"
#include "Services/CFile.h"
#include "Services/Int32.h"

namespace {

// Handles and slots both grow by this step, so several run-time pictures fit before a table is
// resized again.
constexpr int kGrowStep = 10;

} // namespace

void CImageBank::preLoad(CFile& f) {
    file = &f;
    nHandlesReel = f.readAShort();
    offsetsToImage.assign(static_cast<size_t>(nHandlesReel), 0);

    const int count = f.readAShort();
    f.checkCount(count, CImage::RECORD_HEAD, "image record");
    for (int i = 0; i < count; ++i) {
        // Taken before loadHandle moves the file on to the next record. The two counts read above
        // precede the records, so no start is 0, and 0 can mean that a handle has no record. If
        // two records share a handle, the later one wins.
        const size_t start = f.getFilePointer();
        const int handle = CImage::loadHandle(f);
        // A record beyond the handle range is never loaded.
        if (handle < nHandlesReel) offsetsToImage[static_cast<size_t>(handle)] = start;
    }

    useCount.assign(static_cast<size_t>(nHandlesReel), 0);
    images.clear();
    ++drops;
    nImages = 0;
    nHandlesTotal = nHandlesReel;
    handleToIndex.assign(static_cast<size_t>(nHandlesTotal), -1);
}

void CImageBank::resetToLoad() {
    useCount.assign(static_cast<size_t>(nHandlesReel), 0);
}

void CImageBank::setToLoad(int handle) {
    // Handles outside the data file are ignored, so run-time pictures gain no count here and go at
    // the next load.
    if (handle >= 0 && handle < nHandlesReel) ++useCount[static_cast<size_t>(handle)];
}

int CImageBank::enumerate(int handle) {
    setToLoad(handle);
    return -1;
}

std::unique_ptr<CImage> CImageBank::readImage(CFile& f, int handle) {
    // The index is not checked here: both callers first make sure that the handle is in range and
    // has a non-zero offset.
    const size_t at = offsetsToImage[static_cast<size_t>(handle)];
    f.seek(at);
    auto image = std::make_unique<CImage>();
    image->load(f);
    // Offsets come from preLoad, so this only fails when a reader moved the
    // shared position between the two.
    if (image->handle != handle) throw DataError("image record of another handle", at);
    image->bank = this;
    return image;
}

void CImageBank::load(CFile& f) {
    // Decode first, so a damaged record leaves the bank as it was.
    std::vector<std::unique_ptr<CImage>> decoded(static_cast<size_t>(nHandlesReel));
    int used = 0;
    for (int h = 0; h < nHandlesReel; ++h) {
        if (useCount[static_cast<size_t>(h)] == 0) continue;
        ++used;
        if (getImageFromHandle(h) == nullptr && offsetsToImage[static_cast<size_t>(h)] != 0)
            decoded[static_cast<size_t>(h)] = readImage(f, h);
    }

    std::vector<std::unique_ptr<CImage>> next;
    next.reserve(static_cast<size_t>(used));
    for (int h = 0; h < nHandlesReel; ++h) {
        const int count = useCount[static_cast<size_t>(h)];
        if (count == 0) continue;
        std::unique_ptr<CImage> image = std::move(decoded[static_cast<size_t>(h)]);
        // Without a fresh picture the old one moves over. A handle that has neither a record nor a
        // picture puts an empty entry into the list, and its place in handleToIndex stays -1.
        if (!image) {
            const int index = handleToIndex[static_cast<size_t>(h)];
            if (index >= 0) image = std::move(images[static_cast<size_t>(index)]);
        }
        if (image) image->useCount = count;
        next.push_back(std::move(image));
    }
    images = std::move(next);
    ++drops;
    nImages = static_cast<int>(images.size());

    nHandlesTotal = nHandlesReel;
    handleToIndex.assign(static_cast<size_t>(nHandlesTotal), -1);
    // Slots are numbered afresh: if only handles 3 and 7 are used, they get slots 0 and 1, so an
    // index from before the load no longer holds.
    for (int i = 0; i < nImages; ++i)
        if (const CImage* image = images[static_cast<size_t>(i)].get())
            handleToIndex[static_cast<size_t>(image->handle)] = i;
    resetToLoad();
}

CImage* CImageBank::getImageFromHandle(int handle) const {
    if (handle < 0 || handle >= nHandlesTotal) return nullptr;
    const int index = handleToIndex[static_cast<size_t>(handle)];
    return getImageFromIndex(index);
}

CImage* CImageBank::getImageFromIndex(int index) const {
    if (index < 0 || index >= nImages) return nullptr;
    return images[static_cast<size_t>(index)].get();
}

std::unique_ptr<CImage> CImageBank::getImageInfoEx(int handle, double angle, double scaleX, double scaleY) {
    const CImage* image = getImageFromHandle(handle);
    if (image == nullptr) return nullptr;
    int w = image->width, h = image->height;
    int hx = image->xSpot, hy = image->ySpot, ax = image->xAP, ay = image->yAP;
    // Scaled values are cut to whole numbers before the rotation uses them: a width of 15 at scale
    // 0.5 becomes 7, not 7.5.
    if (scaleX != 1) {
        hx = int32::truncate(hx * scaleX);
        ax = int32::truncate(ax * scaleX);
        w = int32::truncate(w * scaleX);
    }
    if (scaleY != 1) {
        hy = int32::truncate(hy * scaleY);
        ay = int32::truncate(ay * scaleY);
        h = int32::truncate(h * scaleY);
    }
    if (angle != 0) {
        // Each rotated request overwrites these scratch members. With left and top at 0, right and
        // bottom are the width and height.
        rcInfo = CRect(0, 0, w, h);
        hsInfo = CPoint{hx, hy};
        apInfo = CPoint{ax, ay};
        doRotateRect(rcInfo, &hsInfo, &apInfo, angle);
        w = rcInfo.right;
        h = rcInfo.bottom;
        hx = hsInfo.x;
        hy = hsInfo.y;
        ax = apInfo.x;
        ay = apInfo.y;
    }
    auto info = std::make_unique<CImage>();
    info->width = w;
    info->height = h;
    info->xSpot = hx;
    info->ySpot = hy;
    info->xAP = ax;
    info->yAP = ay;
    return info;
}

// Example: a 10 x 20 rectangle with its hot spot at (0, 0), turned by 90 degrees (c = 0, s = 1),
// has its corners at (0, 0), (0, -10), (20, -10) and (20, 0). The box is therefore 20 x 10 and the
// hot spot moves to (0, 10).
void CImageBank::doRotateRect(CRect& rc, CPoint* hotSpot, CPoint* actionPoint, double angle) {
    // Plain names, not a structured binding: lambdas below capture them.
    const CosSin cs = cosSinDegrees(angle);
    const double c = cs.c, s = cs.s;
    // With y growing downward this turns counter-clockwise on screen.
    auto turnX = [c, s](double x, double y) { return x * c + y * s; };
    auto turnY = [c, s](double x, double y) { return y * c - x * s; };

    const double hx = hotSpot ? hotSpot->x : 0, hy = hotSpot ? hotSpot->y : 0;
    const double right = double(rc.right) - hx, bottom = double(rc.bottom) - hy;
    const double tlx = turnX(-hx, -hy), tly = turnY(-hx, -hy);
    const double trx = turnX(right, -hy), try_ = turnY(right, -hy);
    const double brx = turnX(right, bottom), bry = turnY(right, bottom);
    // The turned rectangle is still a parallelogram, so its last corner follows from the others:
    // top left + bottom right - top right.
    const double blx = tlx + brx - trx, bly = tly + bry - try_;
    const double minX = std::min({tlx, trx, brx, blx}), maxX = std::max({tlx, trx, brx, blx});
    const double minY = std::min({tly, try_, bry, bly}), maxY = std::max({tly, try_, bry, bly});

    if (actionPoint) {
        const double x = actionPoint->x - hx, y = actionPoint->y - hy;
        actionPoint->x = int32::truncate(turnX(x, y) - minX);
        actionPoint->y = int32::truncate(turnY(x, y) - minY);
    }
    if (hotSpot) {
        // The hot spot is the origin of the turned coordinates, so its place in the box is its
        // distance from the left and top edges.
        hotSpot->x = int32::truncate(-minX);
        hotSpot->y = int32::truncate(-minY);
    }
    rc.right = int32::truncate(maxX - minX);
    rc.bottom = int32::truncate(maxY - minY);
}

// A full list of 3 entries grows to 13 and the answer is 3, the first new one. The entries are
// pointers, so growing moves no CImage and pointers to loaded pictures stay good.
int CImageBank::freeEntry() {
    for (int i = 0; i < nImages; ++i)
        if (!images[static_cast<size_t>(i)]) return i;
    const int index = nImages;
    nImages += kGrowStep;
    images.resize(static_cast<size_t>(nImages));
    return index;
}

void CImageBank::loadImageList(const std::vector<int>& handles) {
    for (int h : handles) {
        if (h < 0 || h >= nHandlesReel || offsetsToImage[static_cast<size_t>(h)] == 0) continue;
        if (getImageFromHandle(h) != nullptr) continue;
        // Decoding comes before a slot is taken, so a DataError leaves no handle pointing at an
        // empty slot, and the pictures added before it stay.
        auto image = readImage(*file, h);
        // This count is the picture's own, not the bank's useCount table, so the next load drops
        // the picture unless its handle is counted by then.
        image->useCount = 1;
        const int index = freeEntry();
        images[static_cast<size_t>(index)] = std::move(image);
        handleToIndex[static_cast<size_t>(h)] = index;
    }
}

int CImageBank::addImage(std::unique_ptr<host::Bitmap> bitmap, int xSpot, int ySpot, int xAP, int yAP,
                         int count) {
    // Looks for a run-time handle that delImage has freed before the table grows. With
    // nHandlesReel and nHandlesTotal both 5, the handle is 5 and the table grows to 15.
    int handle = nHandlesReel;
    while (handle < nHandlesTotal && handleToIndex[static_cast<size_t>(handle)] != -1)
        ++handle;
    if (handle == nHandlesTotal) {
        nHandlesTotal += kGrowStep;
        handleToIndex.resize(static_cast<size_t>(nHandlesTotal), -1);
    }
    const int index = freeEntry();
    auto image = std::make_unique<CImage>();
    image->handle = handle;
    image->width = bitmap ? bitmap->width() : 0;
    image->height = bitmap ? bitmap->height() : 0;
    image->xSpot = xSpot;
    image->ySpot = ySpot;
    image->xAP = xAP;
    image->yAP = yAP;
    image->useCount = count;
    image->img = std::move(bitmap);
    image->bank = this;
    images[static_cast<size_t>(index)] = std::move(image);
    handleToIndex[static_cast<size_t>(handle)] = index;
    return handle;
}

int CImageBank::addImageCompare(std::unique_ptr<host::Bitmap> bitmap, int xSpot, int ySpot, int xAP,
                                int yAP) {
    if (bitmap) {
        // Pixels are compared last, once the cheaper tests have passed. A match may be a data-file
        // picture, so the answer can lie below nHandlesReel; the bitmap passed in is then
        // discarded.
        for (const auto& image : images) {
            if (!image || !image->img) continue;
            if (image->xSpot != xSpot || image->ySpot != ySpot || image->xAP != xAP || image->yAP != yAP)
                continue;
            if (image->width != bitmap->width() || image->height != bitmap->height()) continue;
            if (image->img->pixels() != bitmap->pixels()) continue;
            ++image->useCount;
            return image->handle;
        }
    }
    // A null bitmap skips the comparison and gets an entry of its own.
    return addImage(std::move(bitmap), xSpot, ySpot, xAP, yAP, 1);
}

void CImageBank::delImage(int handle) {
    CImage* image = getImageFromHandle(handle);
    if (image == nullptr) return;
    if (--image->useCount > 0) return;
    for (auto& entry : images)
        if (entry.get() == image) {
            // The slot stays in the list as an empty entry, so other pictures keep their indexes
            // and freeEntry can hand it out again.
            entry.reset();
            ++drops;
            break;
        }
    handleToIndex[static_cast<size_t>(handle)] = -1;
}

int64_t CImageBank::timeMs() const {
    return app != nullptr ? app->clockMs() : 0;
}
