// The data block of an extension's action parameter.
#pragma once

#include <cstdint>
#include <vector>

#include "Params/CParam.h"

class PARAM_EXTENSION : public CParam {
public:
    void load(CFile& file, size_t end) override;

    std::vector<uint8_t> data; // empty when the block carries none
};
