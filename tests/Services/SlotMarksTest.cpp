#include <gtest/gtest.h>

#include <vector>

#include "Services/SlotMarks.h"

namespace {

std::vector<int> takeAll(SlotMarks& marks) {
    std::vector<int> seen;
    marks.take([&](int slot) { seen.push_back(slot); });
    return seen;
}

// Marks across words, one twice, one taken back, one out of range: each
// marked slot comes back once, in rising order, and the set is then empty.
TEST(SlotMarks, TakesEachMarkedSlotOnceInRisingOrder) {
    SlotMarks marks;
    for (int slot : {130, 3, 64, 3, 63, 0, 200, -1})
        marks.mark(slot);
    marks.unmark(200);
    marks.unmark(5000);
    EXPECT_EQ(takeAll(marks), (std::vector<int>{0, 3, 63, 64, 130}));
    EXPECT_TRUE(takeAll(marks).empty());
}

// What the redraw pass relies on: a slot marked while the walk visits
// another is taken in the same walk when it lies above it, and kept for
// the next walk when it lies below, also in the same word; a slot taken
// back before its turn is not visited.
TEST(SlotMarks, MarksMadeDuringAWalk) {
    SlotMarks marks;
    marks.mark(10);
    marks.mark(70);
    marks.mark(80);
    std::vector<int> seen;
    marks.take([&](int slot) {
        seen.push_back(slot);
        if (slot == 10) {
            marks.mark(40);
            marks.mark(65);
            marks.unmark(80);
        }
        if (slot == 40) {
            marks.mark(12);
            marks.mark(63);
        }
        if (slot == 65) marks.mark(2);
    });
    EXPECT_EQ(seen, (std::vector<int>{10, 40, 63, 65, 70}));
    EXPECT_EQ(takeAll(marks), (std::vector<int>{2, 12}));
}

} // namespace
