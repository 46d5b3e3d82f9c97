// A time to compare with, and how.
#pragma once

#include "Params/CParam.h"

class PARAM_CMPTIME : public CParam {
public:
    void load(CFile& file, size_t end) override;

    int timer = 0; // milliseconds
    int loops = 0;
    int comparaison = 0;
};
