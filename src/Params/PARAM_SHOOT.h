// The shot a shoot action fires: its object, start place and speed.
#pragma once

#include "Params/CCreate.h"

class PARAM_SHOOT : public CCreate {
public:
    void load(CFile& file, size_t end) override;

    int shtSpeed = 0;
};
