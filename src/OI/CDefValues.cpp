/*
 * Reads a counted list of 32-bit values, checking the count against the remaining bytes before
 * sizing the vector.
 */
#include "OI/CDefValues.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void CDefValues::load(CFile& file, size_t end) {
    records::need(file, end, 2, "value count");
    nValues = file.readAShort();
    records::checkCount(file, nValues, 4, end, "alterable value");
    values.resize(static_cast<size_t>(nValues));
    for (int32_t& v : values)
        v = file.readAInt();
}
