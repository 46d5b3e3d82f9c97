// The block of a sub-application definition: the child's area, the frame
// it plays first, its options, and the name of another application file
// (empty for a frame of the same data).
#pragma once

#include <cstdint>
#include <string>

#include "OI/CDefObject.h"

class CDefZUB : public CDefObject {
public:
    // Bytes before the name.
    static constexpr size_t HEAD_SIZE = 28;

    void load(CFile& file, size_t end) override;

    int32_t odCx = 0;
    int32_t odCy = 0;
    int odVersion = 0;
    int odNStartFrame = 0;
    int32_t odOptions = 0;
    std::u16string odName;
};
