// The record of an image backdrop: one image and its obstacle kind.
#pragma once

#include "OI/COC.h"

class COCBackground : public COC {
public:
    static constexpr size_t RECORD_SIZE = 18;

    void load(CFile& file, int kind, size_t end) override;
    void enumElements(IEnum* imageBank, IEnum* fontBank) override;

    int ocImage = 0;
};
