// A 16-bit parameter (numbers, frame handles, directions and the like).
#pragma once

#include "Params/CParam.h"

class PARAM_SHORT : public CParam {
public:
    void load(CFile& file, size_t end) override;

    int value = 0;
};
