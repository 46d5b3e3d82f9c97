// A key parameter, held as the host's key code.
#pragma once

#include "Params/CParam.h"

class PARAM_KEY : public CParam {
public:
    void load(CFile& file, size_t end) override;

    int key = 0;
};
