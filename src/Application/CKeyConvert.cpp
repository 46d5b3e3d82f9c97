/*
 * Translates key codes of the data file into host codes and gives host codes a display name. Both
 * lookups read one table of pairs: getHostKey searches the first column and answers from the
 * second, getKeyText searches the second and uses the row number as index into a parallel list of
 * names. No state is kept between calls.
 */
#include "Application/CKeyConvert.h"

#include <cstddef>

namespace {
// Pairs (data-file code, host code), ended by -1. Only the pointer buttons
// change: the left button becomes the key-buffer byte of the left button.
constexpr int keys[] = {
    1, 260, 2, 2, 4, 1, 27, 27, 13, 13, 16, 16, 17, 17, 18, 18, 32, 32, 37, 37, 38, 38, 39, 39, 40, 40, 144,
    144, 111, 111, 106, 106, 109, 109, 107, 107, 110, 110, 226, 226, 221, 221, 186, 186, 219, 219, 187, 187,
    8, 8, 45, 45, 36, 36, 46, 46, 35, 35, 33, 33, 34, 34, 9, 9, 188, 188, 190, 190, 191, 191, 223, 223,
    // function keys 1 to 15
    112, 112, 113, 113, 114, 114, 115, 115, 116, 116, 117, 117, 118, 118, 119, 119, 120, 120, 121, 121, 122,
    122, 123, 123, 124, 124, 125, 125, 126, 126,
    // digits
    48, 48, 49, 49, 50, 50, 51, 51, 52, 52, 53, 53, 54, 54, 55, 55, 56, 56, 57, 57,
    // letters
    65, 65, 66, 66, 67, 67, 68, 68, 69, 69, 70, 70, 71, 71, 72, 72, 73, 73, 74, 74, 75, 75, 76, 76, 77, 77,
    78, 78, 79, 79, 80, 80, 81, 81, 82, 82, 83, 83, 84, 84, 85, 85, 86, 86, 87, 87, 88, 88, 89, 89, 90, 90,
    // numeric pad 0 to 9
    96, 96, 97, 97, 98, 98, 99, 99, 100, 100, 101, 101, 102, 102, 103, 103, 104, 104, 105, 105, -1};
// 97 pairs and the end mark make 195 numbers; one lost or added in an edit would shift the pairs
// after it.
static_assert(sizeof(keys) / sizeof(keys[0]) == 97 * 2 + 1);

// Names of the first table rows; the last one is never answered.
constexpr const char16_t* keyNames[] = {
    u"LButton",     u"MButton",       u"RButton",   u"Escape",    u"Return",  u"Shift",      u"Control",
    u"Alt",         u"Space",         u"Left",      u"Up",        u"Right",   u"Down",       u"Numlock",
    u"Divide",      u"Multiply",      u"Subtract",  u"Add",       u"Decimal", u"Key1",       u"Key2",
    u"Key3",        u"Close bracket", u"Equal",     u"Backspace", u"Insert",  u"Home",       u"Delete",
    u"End",         u"Previous page", u"Next page", u"Tab",       u"Comma",   u"Semi colon", u"Colon",
    u"Exclamation", u"Unknown"};
static_assert(sizeof(keyNames) / sizeof(keyNames[0]) == 37);
// Keeps the row index inside keyNames and short of its last entry.
static_assert(CKeyConvert::NB_SPECIAL_KEYS <= 36);
} // namespace

int CKeyConvert::getHostKey(int code) {
    // Steps over whole pairs, so 260 in the second column is not mistaken for a data-file code.
    for (int i = 0; keys[i] != -1; i += 2)
        if (keys[i] == code) return keys[i + 1];
    return code;
}

std::u16string CKeyConvert::getKeyText(int code) {
    if (code >= 96 && code <= 105)
        return u"Numpad" + std::u16string(1, static_cast<char16_t>(u'0' + code - 96));
    if (code >= 112 && code <= 126) {
        // 112 gives 1, hence "F1"; 121 gives 10 and needs the tens digit: "F10".
        const int n = code - 111;
        std::u16string text = u"F";
        if (n >= 10) text += static_cast<char16_t>(u'0' + n / 10);
        text += static_cast<char16_t>(u'0' + n % 10);
        return text;
    }
    // Digit and letter codes equal their characters: 65 gives "A".
    if (code >= 48 && code <= 57) return std::u16string(1, static_cast<char16_t>(code));
    if (code >= 65 && code <= 90) return std::u16string(1, static_cast<char16_t>(code));
    // Matches host codes: 260 finds row 0, "LButton". End (35) in row 28 is the last one reached;
    // Tab (9) in row 31 gets the empty text.
    for (int row = 0; row < NB_SPECIAL_KEYS; ++row)
        if (keys[static_cast<size_t>(row) * 2 + 1] == code) return keyNames[row];
    return u"";
}
