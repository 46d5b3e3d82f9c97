/*
 * Reads the extension records into a table indexed by handle and creates extension instances from
 * it by object kind. Each record's name is matched to a class, and records without one leave their
 * slot empty, so lookups must expect null.
 */
#include "Extensions/CExtLoader.h"

#include <cstdlib>

#include "Extensions/CRunHostBridge.h"
#include "Services/CFile.h"
#include "Services/CServices.h"
#include "Services/DataError.h"

std::unique_ptr<CRunExtension> CExtLoad::loadRunObject() const {
    if (CServices::compareStringsIgnoreCase(name, u"Hostbridge")) return std::make_unique<CRunHostBridge>();
    return nullptr;
}

void CExtLoad::loadInfo(CFile& file) {
    const size_t start = file.getFilePointer();
    // A negative size counts by its magnitude: -40 is read as 40.
    const int size = std::abs(file.readShort());
    handle = file.readAShort();
    file.skipBytes(12);
    name = file.readAString();
    subType = file.readAString();

    // Only the last dot counts and is cut before the dashes change: "my-ext.v1.dll" becomes
    // "my_ext.v1".
    const size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos) name.resize(dot);
    for (char16_t& c : name)
        if (c == u'-') c = u'_';

    // A size that does not cover the record's own fields would make the next
    // record read these bytes again.
    const size_t end = start + static_cast<size_t>(size);
    if (end < file.getFilePointer())
        throw DataError("bad extension record size " + std::to_string(size), start);
    file.seek(end);
}

void CExtLoader::loadList(CFile& file) {
    const int count = file.readAShort();
    const int tableSize = file.readAShort();
    // size, handle, reserved bytes and two empty strings
    file.checkCount(count, file.isUnicode() ? 20 : 18, "extension record");

    extensions.clear();
    // tableSize is only the starting size; a higher handle enlarges both vectors together, which
    // keeps their indexes matched.
    extensions.resize(static_cast<size_t>(tableSize));
    numOfConditions.assign(static_cast<size_t>(tableSize), 0);
    for (int i = 0; i < count; ++i) {
        auto record = std::make_unique<CExtLoad>();
        record->loadInfo(file);
        const size_t handle = static_cast<size_t>(record->handle);
        if (handle >= extensions.size()) {
            extensions.resize(handle + 1);
            numOfConditions.resize(handle + 1, 0);
        }
        // This instance serves to check that a class exists and to ask its number of conditions.
        // It is dropped at the end of the pass.
        std::unique_ptr<CRunExtension> instance = record->loadRunObject();
        if (!instance) {
            file.debug("*** Object not found!");
            // Clears what an earlier record with the same handle may have left.
            extensions[handle].reset();
            numOfConditions[handle] = 0;
            continue;
        }
        numOfConditions[handle] = instance->getNumberOfConditions();
        extensions[handle] = std::move(record);
    }
}

std::unique_ptr<CRunExtension> CExtLoader::loadRunObject(int type) const {
    // With JTV_BASE at 32, kind 35 is handle 3.
    const int handle = type - JTV_BASE;
    if (handle < 0 || static_cast<size_t>(handle) >= extensions.size() || !extensions[static_cast<size_t>(handle)])
        return nullptr;
    return extensions[static_cast<size_t>(handle)]->loadRunObject();
}

int CExtLoader::getNumberOfConditions(int type) const {
    const int handle = type - JTV_BASE;
    if (handle < 0 || static_cast<size_t>(handle) >= numOfConditions.size()) return 0;
    return numOfConditions[static_cast<size_t>(handle)];
}
