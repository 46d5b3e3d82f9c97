// The start texts of a definition's alterable strings (block of its
// properties record).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CFile;

class CDefStrings {
public:
    // Reads the block at the file's position; the block must end by end.
    void load(CFile& file, size_t end);

    int nStrings = 0;
    std::vector<std::u16string> strings;
};
