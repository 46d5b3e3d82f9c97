/*
 * Reads a sub-application's fixed head and then its name, which is checked separately because its
 * length varies.
 */
#include "OI/CDefZUB.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void CDefZUB::load(CFile& file, size_t end) {
    records::need(file, end, HEAD_SIZE, "sub-application block");
    file.skipBytes(4);
    odCx = file.readAInt();
    odCy = file.readAInt();
    odVersion = file.readAShort();
    odNStartFrame = file.readAShort();
    odOptions = file.readAInt();
    file.skipBytes(8);
    odName = records::readString(file, end);
}
