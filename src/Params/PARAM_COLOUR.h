// A colour parameter, held as 0xRRGGBB.
#pragma once

#include "Params/CParam.h"

class PARAM_COLOUR : public CParam {
public:
    void load(CFile& file, size_t end) override;

    int color = 0;
};
