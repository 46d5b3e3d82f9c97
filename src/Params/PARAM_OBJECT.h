// An object parameter: the definitions it names.
#pragma once

#include "Params/CParam.h"

class PARAM_OBJECT : public CParam {
public:
    void load(CFile& file, size_t end) override;

    int oiList = 0; // recomputed at every frame start
    int oi = 0;     // object handle, or a qualifier (bit 15 set)
    int type = 0;   // object kind
};
