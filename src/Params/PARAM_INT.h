// A 32-bit parameter.
#pragma once

#include "Params/CParam.h"

class PARAM_INT : public CParam {
public:
    void load(CFile& file, size_t end) override;

    int value = 0;
    int value2 = 0; // run-time field, 0 at load
};
