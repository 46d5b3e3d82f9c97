/*
 * Checks the map from keys to values, here strings to pointers to local objects that the tests
 * own. Values are compared by address, and a missing key reads as null, so containsKey is what
 * tells an absent key from one whose value is null. The tests go from single entries to emptying
 * the map and on to copying its contents out and into another map.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Services/HashMap.h"

namespace {

struct Loop {
    int index = 0;
};

using LoopMap = HashMap<std::u16string, Loop*>;

TEST(HashMap, PutReplacesAndRemoves) {
    Loop a, b;
    LoopMap map;
    EXPECT_TRUE(map.isEmpty());
    EXPECT_EQ(map.getValue(u"a"), nullptr);
    map.put(u"a", &a);
    map.put(u"a", &b);
    EXPECT_EQ(map.size(), 1);
    EXPECT_EQ(map.getValue(u"a"), &b);
    EXPECT_TRUE(map.containsValue(&b));
    EXPECT_FALSE(map.containsValue(&a));
    EXPECT_EQ(map.getKey(&b), std::u16string(u"a"));
    // The reverse lookup returns an optional, empty here because the second put displaced this
    // value.
    EXPECT_FALSE(map.getKey(&a).has_value());
    map.putEntry(HashMapEntry<std::u16string, Loop*>(u"b", &a));
    EXPECT_EQ(map.getValue(u"b"), &a);
    map.remove(u"a");
    map.remove(u"missing");
    EXPECT_FALSE(map.containsKey(u"a"));
    EXPECT_EQ(map.size(), 1);
}

TEST(HashMap, ResetKeepsKeysClearDropsThem) {
    Loop a, b, c;
    LoopMap map;
    map.put(u"a", &a);
    map.put(u"b", &b);
    map.put(u"c", &c);

    // The other keys stay and only their values become null, so the size remains 3.
    map.resetAllExcept(u"b");
    EXPECT_EQ(map.size(), 3);
    EXPECT_TRUE(map.containsKey(u"a"));
    EXPECT_EQ(map.getValue(u"a"), nullptr);
    EXPECT_EQ(map.getValue(u"b"), &b);

    map.reset();
    EXPECT_TRUE(map.containsKey(u"b"));
    EXPECT_EQ(map.getValue(u"b"), nullptr);
    EXPECT_EQ(map.size(), 3);

    // The reset above also nulled this value; it is put back so that the next call can be seen to
    // keep it.
    map.put(u"b", &b);
    map.clearAllExcept(u"b");
    EXPECT_EQ(map.size(), 1);
    EXPECT_EQ(map.getValue(u"b"), &b);

    map.clear();
    EXPECT_EQ(map.size(), 0);
    EXPECT_TRUE(map.isEmpty());
}

TEST(HashMap, ListsAndPutAll) {
    Loop a, b;
    LoopMap map(false);
    map.put(u"a", &a);
    map.put(u"b", &b);

    auto keys = map.getKeys();
    // Sorted first so that the comparison does not depend on the order in which the map lists its
    // keys.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"a", u"b"}));
    auto values = map.getValues();
    EXPECT_EQ(values.size(), 2u);
    EXPECT_TRUE(std::find(values.begin(), values.end(), &a) != values.end());

    auto entries = map.getEntries();
    ASSERT_EQ(entries.size(), 2u);
    for (auto& e : entries)
        EXPECT_EQ(map.getValue(e.getKey()), e.getValue());
    // Entries are copies: changing one leaves the map alone.
    entries[0].setValue(nullptr);
    EXPECT_NE(map.getValue(entries[0].getKey()), nullptr);

    LoopMap other;
    other.put(u"a", &b);
    other.put(u"z", &a);
    // An existing key takes the other map's value and a new one is added: a is replaced, z joins,
    // b stays, giving 3.
    map.putAll(other);
    EXPECT_EQ(map.size(), 3);
    EXPECT_EQ(map.getValue(u"a"), &b);
    EXPECT_EQ(map.getValue(u"z"), &a);
    // Here the source being walked is also the target, and the contents must come through
    // unchanged.
    map.putAll(map);
    EXPECT_EQ(map.size(), 3);
}

} // namespace
