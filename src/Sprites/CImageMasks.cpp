// The collision masks of an image, built on demand: defined beside the
// masks, which the image bank does not see.
#include <memory>
#include <vector>

#include "Banks/CImage.h"
#include "Banks/CImageBank.h"
#include "Sprites/CMask.h"

namespace {

std::unique_ptr<CMask, CMaskDeleter> newMask() {
    return std::unique_ptr<CMask, CMaskDeleter>(new CMask());
}

} // namespace

void CMaskDeleter::operator()(CMask* mask) const {
    delete mask;
}

CMask* CImage::getMask(int flags, int angle, double scaleX, double scaleY) {
    if ((flags & CMask::GCMF_PLATFORM) != 0) {
        if (!maskPlatform) {
            maskPlatform = newMask();
            maskPlatform->createMask(flags, *this);
        }
        return maskPlatform.get();
    }
    if (!maskNormal) {
        maskNormal = newMask();
        maskNormal->createMask(flags, *this);
    }
    if (angle == 0 && scaleX == 1 && scaleY == 1) return maskNormal.get();

    if (!maskRotation) maskRotation = std::make_unique<std::vector<CRotatedMask>>();
    std::vector<CRotatedMask>& cache = *maskRotation;
    size_t oldest = 0;
    for (size_t i = 0; i < cache.size(); ++i) {
        const CRotatedMask& e = cache[i];
        if (e.angle == angle && e.scaleX == scaleX && e.scaleY == scaleY) return e.mask.get();
        if (e.tick < cache[oldest].tick) oldest = i;
    }
    CRotatedMask entry;
    entry.angle = angle;
    entry.scaleX = scaleX;
    entry.scaleY = scaleY;
    entry.mask = newMask();
    // An empty result is cached like any other: the box it answers is empty.
    entry.mask->createRotatedMask(*maskNormal, angle, scaleX, scaleY);
    entry.tick = bank != nullptr ? static_cast<int>(bank->timeMs()) : 0;
    CMask* made = entry.mask.get();
    if (static_cast<int>(cache.size()) < maxRotatedMasks)
        cache.push_back(std::move(entry));
    else
        cache[oldest] = std::move(entry);
    return made;
}
