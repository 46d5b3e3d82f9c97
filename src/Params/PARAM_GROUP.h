// The group a group-start line opens.
#pragma once

#include "Params/CParam.h"

class PARAM_GROUP : public CParam {
public:
    static constexpr int GRPFLAGS_INACTIVE = 1; // inactive when the frame starts
    static constexpr int GRPFLAGS_CLOSED = 2;
    static constexpr int GRPFLAGS_PARENTINACTIVE = 4; // an enclosing group is inactive
    static constexpr int GRPFLAGS_GROUPINACTIVE = 8;  // inactive now
    static constexpr int GRPFLAGS_GLOBAL = 16;

    void load(CFile& file, size_t end) override;

    int grpFlags = 0;
    int grpId = 0;
};
