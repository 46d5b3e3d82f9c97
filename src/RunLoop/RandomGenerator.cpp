/*
 * A linear congruential generator that keeps its whole state in rh3Graine; plain numbers and
 * direction picks advance the same sequence.
 */
#include "RunLoop/RandomGenerator.h"

int RandomGenerator::random(int n) {
    rh3Graine = static_cast<int32_t>(static_cast<uint32_t>(rh3Graine) * 31415u + 1u);
    // Scales the state's low 16 bits to n: 0x8000 with n = 32 gives 16.
    const uint32_t product = (static_cast<uint32_t>(rh3Graine) & 0xFFFF) * static_cast<uint32_t>(n);
    return static_cast<int>((product >> 16) & 0xFFFF);
}

int RandomGenerator::get_Direction(int dirMask) {
    if (dirMask == 0 || dirMask == -1) return random(32);
    const uint32_t mask = static_cast<uint32_t>(dirMask);
    int count = 0;
    int last = 0;
    for (int d = 0; d < 32; ++d) {
        if ((mask >> d) & 1) {
            ++count;
            last = d;
        }
    }
    if (count == 1) return last;
    int k = random(count);
    // With directions 3 and 8 set, k = 1 passes over 3 and returns 8.
    for (int d = 0; d < 32; ++d)
        if (((mask >> d) & 1) && --k < 0) return d;
    return 0;
}
