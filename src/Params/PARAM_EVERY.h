// The interval of an every-N condition.
#pragma once

#include "Params/CParam.h"

class PARAM_EVERY : public CParam {
public:
    void load(CFile& file, size_t end) override;

    int delay = 0;
    int compteur = 0; // run-time countdown, reset to delay at every frame start
};
