// A text parameter, in the data file's string mode.
#pragma once

#include <string>

#include "Params/CParam.h"

class PARAM_STRING : public CParam {
public:
    void load(CFile& file, size_t end) override;

    std::u16string string;
};
