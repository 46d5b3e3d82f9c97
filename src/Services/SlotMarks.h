// A set of slot numbers read back in rising order: a pass over the few
// slots marked since the last pass instead of over every slot.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

class SlotMarks {
public:
    void mark(int slot) {
        if (slot < 0) return;
        const size_t word = static_cast<size_t>(slot) / 64;
        if (word >= words_.size()) words_.resize(word + 1, 0);
        words_[word] |= uint64_t{1} << (static_cast<unsigned>(slot) % 64);
    }
    void unmark(int slot) {
        const size_t word = static_cast<size_t>(slot) / 64;
        if (slot >= 0 && word < words_.size()) words_[word] &= ~(uint64_t{1} << (static_cast<unsigned>(slot) % 64));
    }
    // Takes the marked slots in rising order, each once, calling visit for
    // each. A slot marked during the walk is taken in the same walk when it
    // lies above the one being visited, and kept for the next walk when it
    // lies below.
    template <class Visit> void take(Visit visit) {
        for (size_t word = 0; word < words_.size(); ++word) {
            // The bits at and below the one last visited wait for the next walk.
            uint64_t passed = 0;
            while (const uint64_t bits = words_[word] & ~passed) {
                const int bit = std::countr_zero(bits);
                passed = bit == 63 ? ~uint64_t{0} : (uint64_t{2} << bit) - 1;
                words_[word] &= ~(uint64_t{1} << bit);
                visit(static_cast<int>(word * 64) + bit);
            }
        }
    }
    void clear() { words_.clear(); }

private:
    std::vector<uint64_t> words_;
};
