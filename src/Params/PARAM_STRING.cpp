/*
 * Leaves the reading to records::readString, which gets end as its bound.
 */
#include "Params/PARAM_STRING.h"

#include "Services/RecordBounds.h"

void PARAM_STRING::load(CFile& file, size_t end) {
    string = records::readString(file, end);
}
