// A reference to a group by its identifier.
#pragma once

#include "Params/CParam.h"

class PARAM_GROUPOINTER : public CParam {
public:
    void load(CFile& file, size_t end) override;

    int id = 0;
    int pointer = 0; // run-time: index of the group's start line
};
