// The group a group-start line opens.
#pragma once

#include "Params/CParam.h"

class PARAM_GROUP : public CParam {
public:
    void load(CFile& file, size_t end) override;

    int grpFlags = 0;
    int grpId = 0;
};
