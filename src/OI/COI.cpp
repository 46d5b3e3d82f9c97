/*
 * Reads an object definition in two stages: loadHeader takes the fixed fields, and load later
 * builds the record class that matches oiType and lets it parse its own byte range.
 */
#include "OI/COI.h"

#include "OI/COCBackground.h"
#include "OI/COCQBackdrop.h"
#include "OI/CObjectCommon.h"
#include "Services/CFile.h"

void COI::loadHeader(CFile& file) {
    oiHandle = file.readAShort();
    oiType = file.readAShort();
    oiFlags = file.readAShort();
    file.skipBytes(2);
    oiInkEffect = file.readAInt();
    oiInkEffectParam = file.readAInt();
}

std::unique_ptr<COC> COI::makeRecord(int kind) {
    switch (kind) {
    case OBJ_BOX:
        return std::make_unique<COCQBackdrop>();
    case OBJ_BKD:
        return std::make_unique<COCBackground>();
    default:
        return std::make_unique<CObjectCommon>();
    }
}

void COI::load(CFile& file) {
    oiOC.reset();
    // oiOC has already been emptied, so a definition without a record ends up null.
    if (oiFileOffset == 0) return;
    std::unique_ptr<COC> record = makeRecord(oiType);
    if (!record) return;
    file.seek(oiFileOffset);
    record->load(file, oiType, oiFileOffset + oiFileSize);
    // Stored only after parsing, so a load that throws leaves oiOC null.
    oiOC = std::move(record);
}

void COI::enumElements(IEnum* imageBank, IEnum* fontBank) {
    if (oiOC) oiOC->enumElements(imageBank, fontBank);
}
