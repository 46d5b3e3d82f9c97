/*
 * Loads the directions of an animation and prepares substitutes for the missing ones. approximate
 * scans the directions that load created, so it has to run after it.
 */
#include "Animations/CAnim.h"

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void CAnim::load(CFile& file, size_t end, records::ReadBudget& budget) {
    const size_t start = file.getFilePointer();
    records::need(file, end, RECORD_SIZE, "animation");
    budget.spend(file, RECORD_SIZE);
    std::array<int, DIRECTIONS> offsets{};
    for (int& offset : offsets)
        offset = file.readAShort();
    for (int d = 0; d < DIRECTIONS; ++d) {
        anTrigo[d] = 0;
        anAntiTrigo[d] = 0;
        // Offset 0 stands for a missing direction. The others count from the start of the record,
        // so each needs its own seek.
        if (offsets[d] == 0) continue;
        file.seek(start + static_cast<size_t>(offsets[d]));
        records::need(file, end, CAnimDir::RECORD_HEAD, "animation direction");
        anDirs[d] = std::make_unique<CAnimDir>();
        anDirs[d]->load(file, end, budget);
    }
}

void CAnim::approximate(int n) {
    for (int d = 0; d < DIRECTIONS; ++d) {
        if (anDirs[d]) {
            // A zero in the table gives animation n a single speed, the maximum.
            if (n < static_cast<int>(tableAnimTwoSpeeds.size()) && tableAnimTwoSpeeds[n] == 0)
                anDirs[d]->adMinSpeed = anDirs[d]->adMaxSpeed;
            continue;
        }
        int up = -1, upSteps = 0;
        for (int k = 1; k <= DIRECTIONS; ++k) {
            // The mask wraps round the circle: direction 30 plus 3 is 1, and in the search below 0
            // minus 1 is 31.
            if (anDirs[(d + k) & 31]) {
                up = (d + k) & 31;
                upSteps = k;
                break;
            }
        }
        // No direction defined at all: nothing to point at.
        if (up < 0) continue;
        int down = -1, downSteps = 0;
        for (int k = 1; k <= DIRECTIONS; ++k) {
            if (anDirs[(d - k) & 31]) {
                down = (d - k) & 31;
                downSteps = k;
                break;
            }
        }
        anTrigo[d] = up;
        anAntiTrigo[d] = down;
        // The flag marks the nearer neighbour. With only 0 and 8 defined, direction 2 flags 0,
        // while direction 4 is equally far from both and flags neither.
        if (up == down || upSteps < downSteps)
            anTrigo[d] |= TRIGO_USE;
        else if (downSteps < upSteps)
            anAntiTrigo[d] |= TRIGO_USE;
    }
}

void CAnim::enumElements(IEnum* images) {
    for (auto& dir : anDirs)
        if (dir) dir->enumElements(images);
}
