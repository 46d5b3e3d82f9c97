// One picture of the image bank: size, hot spot, action point, its ARGB
// bitmap and the collision masks built from it on demand.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Host/Bitmap.h"

class CFile;
class CImageBank;
class CMask;

// Frees a mask of an image's cache. The masks are built and freed on the
// sprites' side (Sprites/CImageMasks.cpp), which knows them; the bank does not.
struct CMaskDeleter {
    void operator()(CMask* mask) const;
};

// One entry of an image's cache of rotated or scaled masks.
struct CRotatedMask {
    int angle = 0;
    double scaleX = 1;
    double scaleY = 1;
    std::unique_ptr<CMask, CMaskDeleter> mask;
    // Millisecond clock when the entry was made.
    int tick = 0;
};

class CImage {
public:
    static constexpr int maxRotatedMasks = 10;
    // Largest picture a record may describe, in pixels. With the bound that
    // the stored data size puts on what zlib can produce, it keeps a
    // damaged record from asking for more memory than the data could fill.
    static constexpr int64_t MAX_PIXELS = int64_t(16384) * 16384;
    // Bytes of an image record before its pixel data.
    static constexpr size_t RECORD_HEAD = 18;

    // Reads a whole image record at the file's position and decodes its
    // pixels. A record that cannot describe its picture (too large for its
    // data, a bad zlib stream, too few pixel bytes) raises DataError.
    void load(CFile& file);
    // Reads a record's handle and skips the rest of the record.
    static int loadHandle(CFile& file);

    // The collision mask: with GCMF_PLATFORM the platform mask for every
    // angle and scale; otherwise the full mask at angle 0 and scales 1, and
    // a cached rotated or scaled copy of it for any other request.
    CMask* getMask(int flags, int angle, double scaleX, double scaleY);

    int handle = 0;
    int width = 0;
    int height = 0;
    int xSpot = 0;
    int ySpot = 0;
    int xAP = 0;
    int yAP = 0;
    std::unique_ptr<host::Bitmap> img;
    int useCount = 0;
    std::unique_ptr<CMask, CMaskDeleter> maskNormal;
    std::unique_ptr<CMask, CMaskDeleter> maskPlatform;
    // Made at the first rotated or scaled request.
    std::unique_ptr<std::vector<CRotatedMask>> maskRotation;
    // The bank whose clock stamps the rotated masks; null for pictures
    // outside a bank.
    CImageBank* bank = nullptr;
};
