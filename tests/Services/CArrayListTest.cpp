/*
 * Checks the growable list through its public calls, mostly with pointers to local items so that
 * entries can be told apart by address. Each test builds its own list and watches two numbers: the
 * count of entries and the capacity, which is the number of slots. Much of the behaviour turns on
 * the gap between them: get and set work on slots, while searching, inserting, removing and
 * swapping work on entries.
 */
#include <gtest/gtest.h>

#include <string>

#include "Services/CArrayList.h"

namespace {

struct Item {
    int id;
};

TEST(CArrayList, GrowsByStepWhenFilledOneByOne) {
    Item items[11];
    CArrayList<Item*> list;
    EXPECT_EQ(list.size(), 0);
    EXPECT_EQ(list.capacity(), 0);
    EXPECT_EQ(list.get(0), nullptr);
    // An add that finds no free slot makes room for five more: the 1st, 6th and 11th adds lift the
    // capacity to 5, 10 and 15.
    const int capacityAfter[] = {5, 5, 5, 5, 5, 10, 10, 10, 10, 10, 15};
    for (int i = 0; i < 11; ++i) {
        list.add(&items[i]);
        EXPECT_EQ(list.capacity(), capacityAfter[i]) << "after add " << i + 1;
        EXPECT_EQ(list.size(), i + 1);
    }
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(list.get(i), &items[i]);
}

TEST(CArrayList, EnsureCapacityMakesSlotNPlusStep) {
    CArrayList<int> list;
    // Asking for slot 7 gives 7 + 5 = 12 slots, numbered 0 to 11.
    list.ensureCapacity(7);
    EXPECT_EQ(list.capacity(), 12);
    EXPECT_EQ(list.size(), 0);
    list.ensureCapacity(11); // slot exists: unchanged
    EXPECT_EQ(list.capacity(), 12);
    // Slot 12 is the first one missing, so the list grows to 12 + 5 = 17.
    list.ensureCapacity(12);
    EXPECT_EQ(list.capacity(), 17);
    list.ensureCapacity(3); // never shrinks
    EXPECT_EQ(list.capacity(), 17);
}

TEST(CArrayList, GetAndSetReachEveryslotBelowCapacity) {
    Item a{1}, b{2};
    CArrayList<Item*> list;
    list.set(0, &a); // no slots yet
    EXPECT_EQ(list.get(0), nullptr);
    list.add(&a);
    list.set(3, &b); // beyond the count, below the capacity
    EXPECT_EQ(list.size(), 1);
    EXPECT_EQ(list.get(3), &b);
    EXPECT_EQ(list.indexOf(&b), -1); // not an entry
    // The capacity is 5, so slot 5 does not exist: the write is dropped and does not grow the
    // list.
    list.set(5, &b);
    EXPECT_EQ(list.get(5), nullptr);
    EXPECT_EQ(list.get(-1), nullptr);
}

TEST(CArrayList, ClearKeepsSlotContents) {
    Item a{1};
    CArrayList<Item*> list;
    list.add(&a);
    list.clear();
    EXPECT_EQ(list.size(), 0);
    EXPECT_TRUE(list.isEmpty());
    // Only the count goes back to zero, so the old pointer can still be read from its slot though
    // it is no longer an entry.
    EXPECT_EQ(list.get(0), &a);
    EXPECT_EQ(list.capacity(), 5);
    EXPECT_FALSE(list.contains(&a));
}

TEST(CArrayList, InsertAndRemove) {
    Item it[5];
    CArrayList<Item*> list;
    list.insert(1, &it[0]); // past the count: nothing
    EXPECT_EQ(list.size(), 0);
    list.insert(0, &it[1]);
    list.insert(0, &it[0]);
    list.insert(2, &it[3]);
    list.insert(2, &it[2]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.get(i), &it[i]);
    // A full list grows on insert like on add.
    list.add(&it[4]);
    EXPECT_EQ(list.capacity(), 5);
    // An index equal to the count is accepted and appends; with all 5 slots taken this also forces
    // the growth to 10.
    list.insert(5, &it[0]);
    EXPECT_EQ(list.capacity(), 10);
    EXPECT_EQ(list.size(), 6);

    list.removeIndex(6); // at the count: unchanged
    list.removeIndex(-1);
    EXPECT_EQ(list.size(), 6);
    list.removeIndex(1);
    EXPECT_EQ(list.size(), 5);
    EXPECT_EQ(list.get(1), &it[2]);
    EXPECT_EQ(list.get(4), &it[0]);
    EXPECT_EQ(list.get(5), nullptr); // the freed slot is cleared

    // The list now holds items 0, 2, 3, 4, 0. Dropping the first match leaves the other copy at
    // index 3.
    list.removeObject(&it[0]); // the first of two
    EXPECT_EQ(list.size(), 4);
    EXPECT_EQ(list.get(0), &it[2]);
    EXPECT_EQ(list.indexOf(&it[0]), 3);
    list.removeObject(&it[1]); // absent: nothing
    EXPECT_EQ(list.size(), 4);
}

TEST(CArrayList, IndexOfByIdentityOrValue) {
    Item a{1}, twin{1};
    CArrayList<Item*> objects;
    objects.add(&a);
    EXPECT_EQ(objects.indexOf(&twin), -1);
    EXPECT_FALSE(objects.contains(nullptr));
    objects.add(nullptr);
    // A stored null is still not reported by contains, while indexOf does find it at 1.
    EXPECT_FALSE(objects.contains(nullptr));
    EXPECT_EQ(objects.indexOf(nullptr), 1);

    CArrayList<std::u16string> strings;
    strings.add(u"x");
    strings.add(u"y");
    strings.add(u"x");
    EXPECT_EQ(strings.indexOf(std::u16string(u"x")), 0);
    EXPECT_TRUE(strings.contains(u"y"));
    EXPECT_EQ(strings.get(7), u"");

    CArrayList<double> numbers;
    numbers.add(0.0);
    numbers.add(2.5);
    EXPECT_EQ(numbers.indexOf(2.5), 1);
    EXPECT_TRUE(numbers.contains(0.0));
}

TEST(CArrayList, Swaps) {
    Item a{1}, b{2}, c{3}, absent{4};
    CArrayList<Item*> list;
    list.add(&a);
    list.add(&b);
    list.add(&c);
    list.swap(&a, &c);
    EXPECT_EQ(list.get(0), &c);
    EXPECT_EQ(list.get(2), &a);
    list.swap(&a, &absent);
    EXPECT_EQ(list.get(2), &a);
    list.swapindex(0, 1);
    EXPECT_EQ(list.get(0), &b);
    EXPECT_EQ(list.get(1), &c);
    // Slot 3 exists, since the capacity is 5, but only entries 0 to 2 count for a swap.
    list.swapindex(0, 3); // beyond the count: nothing
    EXPECT_EQ(list.get(0), &b);
}

} // namespace
