#include "Movements/CMoveDefExtension.h"

#include "Services/CFile.h"

void CMoveDefExtension::load(CFile& file, size_t length) {
    data.clear();
    if (length <= DATA_HEAD) return;
    file.skipBytes(DATA_HEAD);
    data = file.readBuffer(length - DATA_HEAD);
}

void CMoveDefExtension::setModuleName(const std::u16string& name, int id) {
    moduleName = name;
    mvtID = id;
}
