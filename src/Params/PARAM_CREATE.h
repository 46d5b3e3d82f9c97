// The object a create action makes, and where.
#pragma once

#include "Params/CCreate.h"

class PARAM_CREATE : public CCreate {
public:
    void load(CFile& file, size_t end) override;
};
