/*
 * Reads a counted run of strings, each starting where the previous one ended.
 */
#include "OI/CDefStrings.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void CDefStrings::load(CFile& file, size_t end) {
    records::need(file, end, 2, "string count");
    nStrings = file.readAShort();
    // Each string is at least its terminator.
    records::checkCount(file, nStrings, file.isUnicode() ? 2 : 1, end, "alterable string");
    // Clearing first lets a second load replace the old texts instead of appending to them.
    strings.clear();
    strings.reserve(static_cast<size_t>(nStrings));
    for (int i = 0; i < nStrings; ++i)
        strings.push_back(records::readString(file, end));
}
