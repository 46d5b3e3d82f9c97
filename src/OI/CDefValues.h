// The start values of a definition's alterable values (block of its
// properties record).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CFile;

class CDefValues {
public:
    // Reads the block at the file's position; the block must end by end.
    void load(CFile& file, size_t end);

    int nValues = 0;
    std::vector<int32_t> values;
};
