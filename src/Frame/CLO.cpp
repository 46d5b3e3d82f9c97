/*
 * Fills a level object from its stored record and keeps backdrop pointers in bounds-checked slots.
 */
#include "Frame/CLO.h"

#include "Services/CFile.h"

void CLO::load(CFile& file) {
    loHandle = file.readAShort();
    loOiHandle = file.readAShort();
    loX = file.readAInt();
    loY = file.readAInt();
    loParentType = file.readAShort();
    loOiParentHandle = file.readAShort();
    loLayer = file.readAShort();
    // Completes RECORD_SIZE: 10 bytes of shorts, 8 of ints, these 2.
    file.skipBytes(2);
}

void CLO::addInstance(int slot, CBackInstance* instance) {
    if (slot >= 0 && slot < static_cast<int>(loInstances.size()))
        loInstances[static_cast<size_t>(slot)] = instance;
}
