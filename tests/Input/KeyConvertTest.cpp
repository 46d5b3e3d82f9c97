// The display names of host key codes.
#include <gtest/gtest.h>

#include <string>

#include "Application/CKeyConvert.h"
#include "Services/Utf.h"

namespace {

// The ranges are probed at their ends, such as 112 for F1 and 126 for F15, or 48 and 57 for the
// digits. A code without a name gives an empty text, and so do codes below 0 or far above the
// table.
TEST(KeyConvert, KeyTextNamesTheFirstRowsAndTheRanges) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {112, "F1"},
        {120, "F9"},
        {121, "F10"},
        {126, "F15"},
        {96, "Numpad0"},
        {99, "Numpad3"},
        {105, "Numpad9"},
        {48, "0"},
        {57, "9"},
        {65, "A"},
        {90, "Z"},
        {260, "LButton"},
        {1, "RButton"},
        {27, "Escape"},
        {32, "Space"},
        {37, "Left"},
        {144, "Numlock"},
        {219, "Close bracket"},
        {35, "End"},
        // Rows 29 to 35 are not searched.
        {33, ""},
        {34, ""},
        {9, ""},
        {188, ""},
        {223, ""},
        {127, ""},
        {300, ""},
        {-1, ""},
        {0, ""},
    };
    // The text is converted to UTF-8 to compare it with the plain literals.
    for (const Case& c : cases)
        EXPECT_EQ(utf::toUtf8(CKeyConvert::getKeyText(c.code)), c.text) << c.code;
}

} // namespace
