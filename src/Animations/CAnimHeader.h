// The animation table of a definition, indexed by animation id. Ids the
// block leaves out share the animation of a substitute id, so playback
// never meets a hole.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "Animations/CAnim.h"

class CFile;
class IEnum;

class CAnimHeader {
public:
    // Substitutes tried in order for a missing id below 12.
    static const std::array<std::array<int, 4>, 16> tableApprox;

    // Reads the block at the file's position and completes the table; every
    // record it points to must end by end.
    void load(CFile& file, size_t end);
    // Records may share bytes; the block's reads are bounded by a
    // records::ReadBudget.

    // Every image of the animations the block defines.
    void enumElements(IEnum* images);

    int ahAnimMax = 0;
    // Entry per id: the defined animation, a substitute's, or null when the
    // block defines none.
    std::vector<CAnim*> ahAnims;
    std::vector<int> ahAnimExists;

private:
    // The animations the block defines, by id.
    std::vector<std::unique_ptr<CAnim>> owned_;
};
