// Alterable values and strings: start values from the definition, empty
// slots, growth, flags, and raising the number of usable values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OI/CDefStrings.h"
#include "OI/CDefValues.h"
#include "OI/CObjectCommon.h"
#include "Values/CRVal.h"

namespace {

// A record with these start values and strings (none when empty).
std::unique_ptr<CObjectCommon> record(std::vector<int32_t> values, std::vector<std::u16string> strings) {
    auto common = std::make_unique<CObjectCommon>();
    if (!values.empty()) {
        common->ocValues = std::make_unique<CDefValues>();
        common->ocValues->nValues = static_cast<int>(values.size());
        common->ocValues->values = std::move(values);
    }
    if (!strings.empty()) {
        common->ocStrings = std::make_unique<CDefStrings>();
        common->ocStrings->nStrings = static_cast<int>(strings.size());
        common->ocStrings->strings = std::move(strings);
    }
    return common;
}

TEST(Values, StartValuesAndEmptySlots) {
    CRVal none;
    none.init(nullptr, record({}, {}).get(), nullptr);
    EXPECT_EQ(none.rvNumberOfValues, 26);
    EXPECT_EQ(none.rvValueFlags, 0);
    EXPECT_EQ(none.rvValues.size(), 26u);
    EXPECT_EQ(none.rvStrings.size(), 10u);
    EXPECT_FALSE(none.rvValues[25].has_value());
    EXPECT_EQ(none.getValue(25).getInt(), 0);
    EXPECT_EQ(none.getValue(25).getType(), CValue::TYPE_INT);
    EXPECT_TRUE(none.rvValues[25].has_value());
    EXPECT_EQ(none.getString(9), u"");

    CRVal three;
    three.init(nullptr, record({7, -2, 40}, {u"a", u"b"}).get(), nullptr);
    EXPECT_EQ(three.getValue(0).getInt(), 7);
    EXPECT_EQ(three.getValue(1).getInt(), -2);
    EXPECT_EQ(three.getValue(2).getInt(), 40);
    EXPECT_FALSE(three.rvValues[3].has_value());
    EXPECT_EQ(three.getValue(3).getInt(), 0);
    EXPECT_EQ(three.getString(1), u"b");
    EXPECT_EQ(three.getString(2), u"");

    // More than 26 start values: all kept, 26 usable.
    std::vector<int32_t> many(30);
    for (int i = 0; i < 30; ++i)
        many[static_cast<size_t>(i)] = i * 10;
    std::vector<std::u16string> texts(12, u"t");
    CRVal big;
    big.init(nullptr, record(many, texts).get(), nullptr);
    EXPECT_EQ(big.rvValues.size(), 30u);
    EXPECT_EQ(big.rvNumberOfValues, 26);
    EXPECT_EQ(big.getValue(29).getInt(), 290);
    EXPECT_EQ(big.rvStrings.size(), 12u);
    EXPECT_EQ(big.getString(11), u"t");
}

TEST(Values, SlotsPastTheEndGrowTheLists) {
    CRVal v;
    v.init(nullptr, nullptr, nullptr);
    v.getValue(40).forceInt(5);
    EXPECT_EQ(v.rvValues.size(), 41u);
    EXPECT_EQ(v.getValue(40).getInt(), 5);
    EXPECT_EQ(v.rvNumberOfValues, 26);
    v.setString(14, u"far");
    EXPECT_EQ(v.rvStrings.size(), 15u);
    EXPECT_EQ(v.getString(14), u"far");
    EXPECT_EQ(v.getString(12), u"");
}

TEST(Values, ExtendValuesRaisesTheUsableCount) {
    struct Case {
        std::string name;
        int startValues; // values of the definition
        int read;        // a slot read first, -1 for none
        int extendTo;
        bool answer;
        int usable;
    } cases[] = {
        {"a larger count", 0, -1, 36, true, 36},
        {"the same count", 0, -1, 26, false, 26},
        {"a smaller count", 0, -1, 20, false, 26},
        // The list is already long enough; the usable count still rises,
        // so the write that asked for it is not lost.
        {"after more start values", 40, -1, 36, true, 36},
        {"up to the start values", 40, -1, 40, true, 40},
        {"after a far read", 0, 50, 38, true, 38},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRVal v;
        auto common = record(std::vector<int32_t>(static_cast<size_t>(c.startValues), 3), {});
        v.init(nullptr, common.get(), nullptr);
        if (c.read >= 0) v.getValue(c.read);
        const size_t before = v.rvValues.size();
        EXPECT_EQ(v.extendValues(c.extendTo), c.answer);
        EXPECT_EQ(v.rvNumberOfValues, c.usable);
        EXPECT_GE(v.rvValues.size(), static_cast<size_t>(v.rvNumberOfValues));
        EXPECT_GE(v.rvValues.size(), before);
    }
    CRVal v;
    v.init(nullptr, nullptr, nullptr);
    ASSERT_TRUE(v.extendValues(36));
    EXPECT_EQ(v.rvValues.size(), 36u);
    EXPECT_FALSE(v.extendValues(20));
    EXPECT_EQ(v.rvValues.size(), 36u);
    EXPECT_EQ(v.rvNumberOfValues, 36);
}

TEST(Values, KillEmptiesTheUsableSlots) {
    CRVal v;
    v.init(nullptr, record({1, 2}, {u"x"}).get(), nullptr);
    v.getValue(30).forceInt(9);
    v.kill(false);
    EXPECT_FALSE(v.rvValues[0].has_value());
    EXPECT_FALSE(v.rvStrings[0].has_value());
    // Past the usable count a slot keeps what it had.
    EXPECT_TRUE(v.rvValues[30].has_value());
}

} // namespace

namespace {

// Indices that come from expressions can be anything: none may index out of
// the lists or make them grow without bound.
TEST(Values, IndicesOutsideEveryListAreHarmless) {
    CRVal v;
    v.init(nullptr, nullptr, nullptr);
    for (int index : {-1, -2147483647 - 1, CRVal::VALUES_MAX_EXTENDED, 2147483647}) {
        SCOPED_TRACE(index);
        v.getValue(index).forceInt(7);
        EXPECT_EQ(v.getValue(index).getInt(), 0);
        v.setString(index, u"x");
        EXPECT_EQ(v.getString(index), u"");
    }
    EXPECT_LE(v.rvValues.size(), 26u);
    EXPECT_FALSE(v.extendValues(2147483647));
    EXPECT_EQ(v.rvNumberOfValues, 26);
}

}  // namespace
