// The value block of a counter definition: initial value and bounds, in no
// particular order.
#pragma once

#include <cstdint>

#include "OI/CDefObject.h"

class CDefCounter : public CDefObject {
public:
    void load(CFile& file, size_t end) override;

    int32_t ctInit = 0;
    int32_t ctMini = 0;
    int32_t ctMaxi = 0;
};
