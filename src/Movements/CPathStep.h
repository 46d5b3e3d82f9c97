// One step of a path movement: a straight run at a speed, with the pause
// before it and the node name at its start.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

class CFile;

class CPathStep {
public:
    // Reads the fields from offset 2 of the step on; end bounds the step's
    // record.
    void load(CFile& file, size_t end);

    int mdSpeed = 0;
    int mdDir = 0;
    int mdDx = 0;
    int mdDy = 0;
    // The step's unit vector times 16384, y downward.
    int mdCosinus = 0;
    int mdSinus = 0;
    int mdLength = 0;
    // In units of 20 milliseconds.
    int mdPause = 0;
    // None for an empty name.
    std::optional<std::u16string> mdName;
};
