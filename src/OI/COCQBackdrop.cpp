/*
 * Reads a backdrop drawn from a shape and a fill, and reports its image when it has one. The head
 * names the shape and fill type, and these decide which fields follow. Fields that the record does
 * not carry are left as they were.
 */
#include "OI/COCQBackdrop.h"

#include "Banks/IEnum.h"
#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void COCQBackdrop::load(CFile& file, int /*kind*/, size_t end) {
    records::need(file, end, HEAD_SIZE, "quick backdrop record");
    file.skipBytes(4);
    ocObstacleType = file.readAShort();
    ocColMode = file.readAShort();
    ocCx = file.readAInt();
    ocCy = file.readAInt();
    ocBorderSize = file.readAShort();
    ocBorderColor = file.readAColor();
    ocShape = file.readAShort();
    ocFillType = file.readAShort();

    // A line has no fill, whatever its fill type says.
    if (ocShape == SHAPE_LINE) {
        records::need(file, end, 2, "quick backdrop line flags");
        ocLineFlags = file.readAShort();
        return;
    }
    // Each fill checks only its own bytes: 4 for one colour, 12 for two colours and flags, 2 for
    // an image handle. Another fill type reads nothing more.
    switch (ocFillType) {
    case FILLTYPE_SOLID:
        records::need(file, end, 4, "quick backdrop colour");
        ocColor1 = file.readAColor();
        break;
    case FILLTYPE_GRADIENT:
        records::need(file, end, 12, "quick backdrop gradient");
        ocColor1 = file.readAColor();
        ocColor2 = file.readAColor();
        ocGradientFlags = file.readAInt();
        break;
    case FILLTYPE_MOTIF:
        records::need(file, end, 2, "quick backdrop motif");
        ocImage = file.readAShort();
        break;
    default:
        break;
    }
}

void COCQBackdrop::enumElements(IEnum* imageBank, IEnum* /*fontBank*/) {
    // A line read no image handle.
    if (ocFillType != FILLTYPE_MOTIF || ocShape == SHAPE_LINE || imageBank == nullptr) return;
    const int handle = imageBank->enumerate(ocImage);
    // An answer of -1 keeps the handle that was read.
    if (handle != -1) ocImage = handle;
}
