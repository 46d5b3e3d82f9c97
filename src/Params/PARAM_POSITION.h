// A position parameter: the position block alone.
#pragma once

#include "Params/CPosition.h"

class PARAM_POSITION : public CPosition {
public:
    void load(CFile& file, size_t end) override;
};
