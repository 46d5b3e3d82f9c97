/*
 * Reads an image backdrop's fixed record and reports its image to the bank.
 */
#include "OI/COCBackground.h"

#include "Banks/IEnum.h"
#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void COCBackground::load(CFile& file, int /*kind*/, size_t end) {
    records::need(file, end, RECORD_SIZE, "backdrop record");
    file.skipBytes(4);
    ocObstacleType = file.readAShort();
    ocColMode = file.readAShort();
    ocCx = file.readAInt();
    ocCy = file.readAInt();
    ocImage = file.readAShort();
}

void COCBackground::enumElements(IEnum* imageBank, IEnum* /*fontBank*/) {
    if (imageBank == nullptr) return;
    // The bank's answer replaces the handle, unless it is -1, so later users of ocImage get the
    // bank's number.
    const int handle = imageBank->enumerate(ocImage);
    if (handle != -1) ocImage = handle;
}
