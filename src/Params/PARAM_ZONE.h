// A zone of the level; a point is inside when x1 <= x < x2 and y1 <= y < y2.
#pragma once

#include "Params/CParam.h"

class PARAM_ZONE : public CParam {
public:
    void load(CFile& file, size_t end) override;

    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};
