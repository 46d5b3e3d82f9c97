// Counters: their value within the bounds through the add, subtract and set
// operations, the change from integer to real, and what the bars and the
// image chosen by value show.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Host/Shape.h"
#include "Objects/CCounter.h"
#include "ValueObjectsFixture.h"

using namespace objtest;

namespace {

// A played frame with one counter of the display at (x, y), slot 0; with
// std::nullopt its definition has no value block.
struct OneCounter {
    // The two short overloads supply the default position and images, then hand a real
    // std::optional to the third, whose exact match ends the delegation. Taking CounterValueDesc
    // directly lets a test write the block as a braced list in the order value, minimum, maximum.
    OneCounter(writer::CounterDisplayDesc shown, writer::CounterValueDesc value, int x = 100, int y = 100,
               std::vector<writer::ImageDesc> images = {})
        : OneCounter(shown, std::optional(value), x, y, std::move(images)) {}
    OneCounter(writer::CounterDisplayDesc shown, std::nullopt_t, int x = 100, int y = 100,
               std::vector<writer::ImageDesc> images = {})
        : OneCounter(shown, std::optional<writer::CounterValueDesc>(), x, y, std::move(images)) {}
    OneCounter(writer::CounterDisplayDesc shown, std::optional<writer::CounterValueDesc> value, int x, int y,
               std::vector<writer::ImageDesc> images)
        : p([&] {
              auto d = game();
              d.images = std::move(images);
              d.objects = {valueObject(0, 7, shown, value)};
              // Slot 0 refers to object handle 0, the one just defined above; the two must agree
              // or the frame would place an object that does not exist.
              d.frames[0].levelObjects = {placed(0, 0, x, y)};
              return d;
          }()) {}
    // Slot 0 must still hold a counter when this is called, because the cast's result is
    // dereferenced unchecked. The reference belongs to the game in p, so it must not outlive this
    // struct.
    CCounter& counter() const { return *dynamic_cast<CCounter*>(p.object(0)); }
    Played p;
};

CValue integer(int32_t v) {
    return CValue(v);
}
// Goes through forceDouble so that the value has the real type even when d is whole; the type of
// an operand decides whether a counter turns real.
CValue real(double d) {
    CValue v;
    v.forceDouble(d);
    return v;
}

TEST(Counter, ChangesStayWithinTheBounds) {
    enum Op { Set, Add, Sub, Change };
    struct Step {
        Op op;
        CValue operand;
        int type;
        double expected;
    };
    // Steps run in order on one counter, so each expected value builds on the step before. With
    // minimum 10 above maximum 0, the results show that the maximum has the last word: 5 is raised
    // to 10 by the minimum, then lowered to 0. In the wrapping case 2147483647 + 1 becomes
    // -2147483648, which the minimum lifts to -5.
    struct Case {
        const char* name;
        writer::CounterValueDesc bounds;
        std::vector<Step> steps;
    } cases[] = {
        {"0..10 at 5: +7, -20",
         {5, 0, 10},
         {{Add, integer(7), CValue::TYPE_INT, 10}, {Sub, integer(20), CValue::TYPE_INT, 0}}},
        {"minimum above maximum",
         {5, 10, 0},
         {{Set, integer(5), CValue::TYPE_INT, 0},
          {Add, integer(3), CValue::TYPE_INT, 0},
          {Sub, integer(100), CValue::TYPE_INT, 0}}},
        {"the integer sum wraps, then clamps",
         {std::numeric_limits<int32_t>::max(), -5, std::numeric_limits<int32_t>::max()},
         {{Add, integer(1), CValue::TYPE_INT, -5}}},
        {"a real operand makes the counter real for good",
         {3, 0, 10},
         {{Add, real(0.5), CValue::TYPE_DOUBLE, 3.5},
          {Add, integer(1), CValue::TYPE_DOUBLE, 4.5},
          {Sub, integer(10), CValue::TYPE_DOUBLE, 0}}},
        {"set with a real",
         {3, 0, 10},
         {{Set, real(2.7), CValue::TYPE_DOUBLE, 2.7}}},
        {"a direct change of an integer counter truncates",
         {3, 0, 10},
         {{Change, real(2.7), CValue::TYPE_INT, 2}}},
        {"clamped twice: the second add changes nothing",
         {3, 0, 10},
         {{Add, integer(7), CValue::TYPE_INT, 10}, {Add, integer(5), CValue::TYPE_INT, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneCounter one(display(0, 10, 10), c.bounds);
        CCounter& counter = one.counter();
        for (const Step& s : c.steps) {
            // Each step hands over its own copy, so the const table keeps its operands whatever
            // the call does with the value.
            CValue v;
            v.forceValue(s.operand);
            switch (s.op) {
            case Set:
                // Set needs both calls in this order. cpt_ToFloat first turns the counter real if
                // the operand is real, so that 2.7 is kept; cpt_Change alone on an integer counter
                // stores 2, as the Change case expects. An integer operand leaves an integer
                // counter as it is.
                counter.cpt_ToFloat(v);
                counter.cpt_Change(v);
                break;
            case Add:
                counter.cpt_Add(v);
                break;
            case Sub:
                counter.cpt_Sub(v);
                break;
            case Change:
                counter.cpt_Change(v);
                break;
            }
            // The type needs its own check, since getDouble also reads an integer counter and 10
            // would compare equal either way.
            EXPECT_EQ(counter.cpt_GetValue().getType(), s.type);
            EXPECT_DOUBLE_EQ(counter.cpt_GetValue().getDouble(), s.expected);
        }
    }
}

TEST(Counter, CreationLeavesTheValueUnclampedAndBoundsFollowTheType) {
    // The start value 50 lies above the maximum 10 on purpose: creation keeps it, and the first
    // clamp comes with cpt_SetMax below, which brings it down to the new maximum 40.
    OneCounter one(display(0, 10, 10), {50, 0, 10});
    CCounter& c = one.counter();
    EXPECT_EQ(c.cpt_GetValue().getInt(), 50);
    EXPECT_EQ(c.cpt_GetMax().getType(), CValue::TYPE_INT);
    CValue max = integer(40);
    c.cpt_SetMax(max);
    EXPECT_EQ(c.cpt_GetValue().getInt(), 40);
    CValue half = real(0.5);
    // Only the type of the operand matters here: the maximum becomes real but keeps its 40, and
    // 0.5 is not stored in it.
    c.cpt_ToFloat(half);
    EXPECT_EQ(c.cpt_GetMax().getType(), CValue::TYPE_DOUBLE);
    EXPECT_DOUBLE_EQ(c.cpt_GetMax().getDouble(), 40);
    // Not a number passes both tests and is stored.
    CValue nan = real(std::nan(""));
    // The counter must already be real, as cpt_ToFloat made it above, because an integer counter
    // would convert the operand and could not hold a NaN.
    c.cpt_Change(nan);
    EXPECT_TRUE(std::isnan(c.cpt_GetValue().getDouble()));
}

// The bar's colour run along one row or column of the rendered frame.
int runLength(Played& p, int x, int y, int dx, int dy, int n, uint32_t colour, int* first) {
    // Renders afresh on each call, so the count reflects the counter as it is now and not as it
    // was at an earlier call.
    auto shot = p.g.host.renderStage();
    int count = 0;
    *first = -1;
    // Counts matching pixels among the n tested, whether or not they touch. The index stored in
    // first is relative to the starting point and stays -1 if none matches, so callers compare
    // both numbers to pin down where the bar lies.
    for (int i = 0; i < n; ++i)
        if (shot->getPixel(x + i * dx, y + i * dy) == colour) {
            if (*first < 0) *first = i;
            ++count;
        }
    return count;
}

TEST(Counter, BarLengthsFollowTheValueAndTheBounds) {
    struct Case {
        const char* name;
        int type;
        bool inverse;
        int width, height;
        writer::CounterValueDesc bounds;
        // The length is size x (value - minimum) / (maximum - minimum): 100 x 150 / 200 is 75, and
        // 50 x 3 / 10 is 15. An inverted bar ends at the far edge, so it starts at 100 - 75 = 25
        // or 50 - 15 = 35. Equal bounds would divide by zero and give an empty bar, for which
        // runLength reports -1.
        int length, start;
    } cases[] = {
        {"horizontal", 3, false, 100, 10, {150, 0, 200}, 75, 0},
        {"horizontal inverted", 3, true, 100, 10, {150, 0, 200}, 75, 25},
        {"vertical", 2, false, 10, 50, {3, 0, 10}, 15, 0},
        {"vertical inverted", 2, true, 10, 50, {3, 0, 10}, 15, 35},
        {"equal bounds", 3, false, 100, 10, {5, 5, 5}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto shown = display(c.type, c.width, c.height);
        shown.colour1 = kRed;
        if (c.inverse) shown.displayFlags = 0x100;
        OneCounter one(shown, c.bounds, 100, 100);
        // For a bar, rsOldFrame holds the filled length in pixels; for images chosen by value, the
        // tests below read a position from the same field.
        EXPECT_EQ(one.counter().rsOldFrame, c.length);
        int first = 0;
        const bool horizontal = c.type == 3;
        // Walks along the bar at offset 5, the middle of its 10-pixel thickness. The two bools
        // serve as the step, 1 along the bar and 0 across it.
        const int n = runLength(one.p, horizontal ? 100 : 105, horizontal ? 105 : 100, horizontal, !horizontal,
                                horizontal ? c.width : c.height, kRed, &first);
        EXPECT_EQ(n, c.length);
        EXPECT_EQ(first, c.start);
        // The object's box covers the full bar and not just its filled part, so it does not change
        // with the value.
        EXPECT_EQ(one.counter().hoImgWidth, c.width);
        EXPECT_EQ(one.counter().hoImgXSpot, 0);
    }
}

TEST(Counter, BarsRedrawAfterAddAndSubtract) {
    auto shown = display(3, 100, 10);
    shown.colour1 = kGreen;
    OneCounter one(shown, {50, 0, 100}, 200, 50);
    int first = 0;
    EXPECT_EQ(runLength(one.p, 200, 55, 1, 0, 100, kGreen, &first), 50);
    CValue plus = integer(80);
    one.counter().cpt_Add(plus);
    // 50 + 80 is held at 100, which fills the bar. The subtraction below starts from that clamped
    // value, so 100 - 75 leaves 25 pixels and not 55.
    EXPECT_EQ(runLength(one.p, 200, 55, 1, 0, 100, kGreen, &first), 100);
    CValue minus = integer(75);
    one.counter().cpt_Sub(minus);
    one.p.g.tick();
    EXPECT_EQ(runLength(one.p, 200, 55, 1, 0, 100, kGreen, &first), 25);
    EXPECT_EQ(first, 0);
}

TEST(Counter, GradientShowsThePartItsLengthCovers) {
    const struct {
        const char* name;
        int type;
        int width, height;
        int colour2;
        writer::CounterValueDesc value;
        // The end colour is scaled by the filled share, each channel rounded down: 0xFF x 50 / 100
        // is 127.5, stored as 0x7F. In the last case 100, 200 and 50 at 57 percent give 57, 114
        // and 28, which is 0x39721C. A partly filled bar thus shows the beginning of the full
        // gradient instead of squeezing all of it in.
        uint32_t second;
        int length;
    } cases[] = {
        {"half of black to red", 3, 100, 10, 0xFF0000, {50, 0, 100}, 0x7F0000u, 50},
        {"an exact part stays exact", 3, 100, 10, 0x640000, {57, 0, 100}, 0x390000u, 57},
        {"the whole of a vertical bar", 2, 100, 200, 0x640000, {100, 0, 100}, 0x640000u, 200},
        {"every channel", 3, 100, 10, 0x64C832, {57, 0, 100}, 0x39721Cu, 57},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto shown = display(c.type, c.width, c.height);
        shown.fillType = 2;
        shown.colour1 = 0x000000;
        shown.colour2 = c.colour2;
        OneCounter one(shown, c.value);
        // Must stop the test on failure, since the lines below read through shape; the size check
        // likewise guards commands[0].
        ASSERT_TRUE(one.counter().shape);
        const auto& commands = one.counter().shape->graphics.commands();
        ASSERT_EQ(commands.size(), 1u);
        const auto& fill = std::get<host::GradientFillCmd>(commands[0]);
        EXPECT_EQ(fill.gradient.rgb1, 0x000000u);
        EXPECT_EQ(fill.gradient.rgb2, c.second);
        EXPECT_EQ(c.type == 3 ? fill.width : fill.height, c.length);
        // The gradient's direction is separate from the bar's: the vertical bar in the table also
        // expects false.
        EXPECT_FALSE(fill.gradient.vertical);
    }
}

// Lengths and positions far outside the bounds wrap round 32 bits as any
// real read as an integer does.
TEST(Counter, FarOutsideTheBoundsLengthsAndPositionsWrap) {
    // 2147483647 x 100 / 10 is 21474836470, which is -10 modulo 2^32.
    OneCounter bar(display(3, 100, 10), writer::CounterValueDesc{2147483647, 0, 10});
    EXPECT_EQ(bar.counter().rsOldFrame, -10);
    std::vector<writer::ImageDesc> images;
    for (int i = 0; i < 4; ++i)
        images.push_back(picture(i, 10 + i, 5, 1, 2, kBlue));
    auto byValue = display(4, 0, 0);
    byValue.images = {0, 1, 2, 3};
    // With bounds 0 to 1 and four images the position is value x 4, wrapped to 32 bits. The
    // picture widths 10 to 13 tell which image was chosen.
    const struct {
        int value;
        int position;
        int width; // 0: no picture, the box kept
    } cases[] = {
        // -1073741824 x 4 is -2^32: position 0, the first picture.
        {-1073741824, 0, 10},
        // -1073741823 x 4 is -4294967292: position 4, the last picture.
        {-1073741823, 4, 13},
        // -1073741822 x 4 is -4294967288: position 8, past the list.
        {-1073741822, 8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        OneCounter one(byValue, writer::CounterValueDesc{c.value, 0, 1}, 100, 100, images);
        EXPECT_EQ(one.counter().rsOldFrame, c.position);
        if (c.width != 0) {
            EXPECT_EQ(one.counter().hoImgWidth, c.width);
        }
    }
}

// A counter without a value block starts at 0 with its bar empty and its
// first picture, and takes no value below 0.
TEST(Counter, WithoutAValueBlock) {
    auto shown = display(3, 100, 10);
    shown.colour1 = kRed;
    OneCounter bar(shown, std::nullopt);
    EXPECT_EQ(bar.counter().cpt_GetValue().getInt(), 0);
    EXPECT_EQ(bar.counter().rsOldFrame, 0);
    int first = 0;
    EXPECT_EQ(runLength(bar.p, 100, 105, 1, 0, 100, kRed, &first), 0);
    CValue down = integer(-5);
    bar.counter().cpt_Add(down);
    EXPECT_EQ(bar.counter().cpt_GetValue().getInt(), 0);
    CValue up = integer(2147483647);
    // The implied maximum is the largest 32-bit integer, so this fills the bar: 2147483647 x 100 /
    // 2147483647 is 100. The product exceeds 32 bits and must be formed in a wider type.
    bar.counter().cpt_Add(up);
    EXPECT_EQ(bar.counter().cpt_GetValue().getInt(), 2147483647);
    EXPECT_EQ(bar.counter().rsOldFrame, 100);

    std::vector<writer::ImageDesc> images;
    for (int i = 0; i < 4; ++i)
        images.push_back(picture(i, 10 + i, 5, 1, 2, kBlue));
    auto byValue = display(4, 0, 0);
    byValue.images = {0, 1, 2, 3};
    OneCounter picture0(byValue, std::nullopt, 100, 100, images);
    EXPECT_EQ(picture0.counter().rsOldFrame, 0);
    EXPECT_EQ(picture0.counter().hoImgWidth, 10);
}

TEST(Counter, ImageChosenByValue) {
    std::vector<writer::ImageDesc> images;
    for (int i = 0; i < 4; ++i)
        images.push_back(picture(i, 10 + i, 5, 1, 2, kBlue));
    auto shown = display(4, 0, 0);
    shown.images = {0, 1, 2, 3};
    // The pairs fit a position of value x 4 / 100, cut to a whole number and held to 3, with the
    // image one below it but not under 0. 74 gives 2.96, position 2, image 1; 75 gives position 3,
    // image 2; 100 is held at 3 and also shows image 2.
    const std::pair<int, int> cases[] = {{0, 0}, {49, 0}, {50, 1}, {74, 1}, {75, 2}, {100, 2}, {-40, 0}};
    for (auto [value, shownImage] : cases) {
        SCOPED_TRACE(value);
        OneCounter one(shown, {value, 0, 100}, 100, 100, images);
        EXPECT_EQ(one.counter().hoImgWidth, 10 + shownImage);
        EXPECT_EQ(one.counter().hoImgXSpot, 1);
    }
}

TEST(Counter, BadDisplaysDrawNothingAndDoNotFail) {
    // Display types 0 and above 5, and image handles the bank lacks.
    for (int type : {0, 6, 0xFFFF}) {
        SCOPED_TRACE(type);
        OneCounter one(display(type, 30, 20), {1, 0, 9});
        CValue v = integer(3);
        one.counter().cpt_Add(v);
        EXPECT_EQ(one.counter().cpt_GetValue().getInt(), 4);
        // The order matters: the first removal returns 0, a repeated one -1, even for a counter
        // that draws nothing.
        EXPECT_EQ(one.counter().delSprite(), 0);
        EXPECT_EQ(one.counter().delSprite(), -1);
    }
    auto digits = display(1, 0, 0);
    // No images were passed to this game, so none of these handles can be found and the box keeps
    // width 0.
    digits.images = {500, 501, 502};
    OneCounter one(digits, {12, 0, 99});
    EXPECT_EQ(one.counter().hoImgWidth, 0);
    auto byValue = display(4, 0, 0);
    byValue.images = {400};
    OneCounter two(byValue, {1, 0, 9});
    EXPECT_EQ(two.counter().hoImgWidth, 0);
}

} // namespace
