// A time parameter.
#pragma once

#include "Params/CParam.h"

class PARAM_TIME : public CParam {
public:
    void load(CFile& file, size_t end) override;

    int timer = 0; // milliseconds
    int loops = 0;
};
