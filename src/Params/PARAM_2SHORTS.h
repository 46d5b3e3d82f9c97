// Two 16-bit values.
#pragma once

#include "Params/CParam.h"

class PARAM_2SHORTS : public CParam {
public:
    void load(CFile& file, size_t end) override;

    // Both are read unsigned, so a loaded value lies in 0 to 65535.
    int value1 = 0;
    int value2 = 0;
};
