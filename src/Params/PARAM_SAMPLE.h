// A sound parameter.
#pragma once

#include "Params/CParam.h"

class PARAM_SAMPLE : public CParam {
public:
    void load(CFile& file, size_t end) override;

    // Bit 0 of sndFlags, so test it with a mask rather than by equality.
    static constexpr int PSOUNDFLAG_UNINTERRUPTABLE = 1;

    int sndHandle = 0;
    int sndFlags = 0;
};
