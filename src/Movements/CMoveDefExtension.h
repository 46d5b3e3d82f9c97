// A plug-in movement entry: the module's name and identifier and the raw
// parameters handed to the module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Movements/CMoveDef.h"

class CMoveDefExtension : public CMoveDef {
public:
    // Bytes of the type's data before the parameters.
    static constexpr size_t DATA_HEAD = 14;

    void load(CFile& file, size_t length, records::ReadBudget& budget) override;
    void setModuleName(const std::u16string& name, int id);

    std::u16string moduleName;
    int mvtID = 0;
    std::vector<uint8_t> data;
};
