#include "Params/CPosition.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void CPosition::loadPosition(CFile& file, size_t end) {
    records::need(file, end, POSITION_SIZE, "position block");
    posOINUMParent = file.readShort();
    posFlags = file.readShort();
    posX = file.readShort();
    posY = file.readShort();
    posSlope = file.readShort();
    posAngle = file.readShort();
    posDir = file.readAInt();
    posTypeParent = file.readShort();
    posOiList = file.readShort();
    posLayer = file.readShort();
}
