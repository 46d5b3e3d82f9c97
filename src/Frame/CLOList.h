// The level objects of one frame, in file order, with a handle map and a
// cursor over the ones that are not backdrops.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "Frame/CLO.h"

class CFile;
class COIList;

class CLOList {
public:
    // Reads the level-object sub-chunk body (0x3338) of bodySize bytes at the
    // file's position; each record's kind comes from the definition list.
    // A count that does not fit in the body is a DataError. Replaces what an
    // earlier call read.
    void load(CFile& file, const COIList& oiList, size_t bodySize);

    // nullptr outside 0 to nIndex - 1.
    CLO* getLOFromIndex(int index) const;
    // nullptr when no record carries the handle.
    CLO* getLOFromHandle(int handle) const;

    // Iteration over the level objects of kind OBJ_SPR and above; one
    // cursor per list, so two iterations must not nest.
    CLO* first_LevObj();
    CLO* next_LevObj();

    int nIndex = 0;
    std::vector<std::unique_ptr<CLO>> list;
    // Index per handle, -1 for a handle that no record carries.
    std::vector<int> handleToIndex;
    int loFranIndex = 0;
};
