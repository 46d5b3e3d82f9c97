/*
 * Copies a plug-in's parameters from behind the 14-byte head; a record with nothing after the head
 * leaves data empty.
 */
#include "Movements/CMoveDefExtension.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void CMoveDefExtension::load(CFile& file, size_t length, records::ReadBudget& budget) {
    data.clear();
    if (length <= DATA_HEAD) return;
    file.skipBytes(DATA_HEAD);
    // Charged before the copy is made.
    budget.spend(file, length - DATA_HEAD);
    data = file.readBuffer(length - DATA_HEAD);
}

void CMoveDefExtension::setModuleName(const std::u16string& name, int id) {
    moduleName = name;
    mvtID = id;
}
