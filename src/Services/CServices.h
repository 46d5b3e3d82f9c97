// Static helpers shared across the runtime: colour packing, word halves,
// name comparison and the number-to-text forms of counter displays.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace host {
class Bitmap;
}
class CRunApp;

class CServices {
public:
    // Text alignment flags of text objects.
    static constexpr int DT_LEFT = 0;
    static constexpr int DT_TOP = 0;
    static constexpr int DT_CENTER = 1;
    static constexpr int DT_RIGHT = 2;
    static constexpr int DT_VCENTER = 4;
    static constexpr int DT_BOTTOM = 8;
    static constexpr int DT_SINGLELINE = 32;
    static constexpr int DT_VALIGN = 2048;

    // Display options of counters, scores and lives.
    static constexpr int CPTDISPFLAG_INTNDIGITS = 0x000F;
    static constexpr int CPTDISPFLAG_FLOATNDIGITS = 0x00F0;
    static constexpr int CPTDISPFLAG_FLOATNDIGITS_SHIFT = 4;
    static constexpr int CPTDISPFLAG_FLOATNDECIMALS = 0xF000;
    static constexpr int CPTDISPFLAG_FLOATNDECIMALS_SHIFT = 12;
    static constexpr int CPTDISPFLAG_FLOAT_FORMAT = 0x0200;
    static constexpr int CPTDISPFLAG_FLOAT_USENDECIMALS = 0x0400;
    static constexpr int CPTDISPFLAG_FLOAT_PADD = 0x0800;

    // 0xRRGGBB display colours.
    static int32_t RGBDisplay(int32_t r, int32_t g, int32_t b);
    static int32_t getRValueDisplay(int32_t c) {
        return static_cast<int32_t>((static_cast<uint32_t>(c) >> 16) & 255);
    }
    static int32_t getGValueDisplay(int32_t c) { return (c >> 8) & 255; }
    static int32_t getBValueDisplay(int32_t c) { return c & 255; }
    // 0x00BBGGRR <-> 0xRRGGBB; the top byte is cleared.
    static int32_t swapRGB(int32_t c);

    static int32_t HIWORD(int32_t v) { return v >> 16; } // sign kept
    static int32_t LOWORD(int32_t v) { return v & 0xFFFF; }
    static int32_t MAKELONG(int32_t lo, int32_t hi);

    // hi wins when lo > hi.
    static int32_t clamp(int32_t v, int32_t lo, int32_t hi);
    static bool tildBoolean(bool b) { return !b; }

    // Same length and same lower-case text (ASCII and Latin-1 letters).
    static bool compareStringsIgnoreCase(std::u16string_view a, std::u16string_view b);
    // Lower case of ASCII and Latin-1 letters, the rule of the case-blind
    // comparisons.
    static std::u16string toLower(std::u16string_view s);
    // Each int is one 16-bit code unit (higher bits dropped).
    static std::u16string charArrayToString(std::span<const int> units);

    static std::u16string intToString(int32_t v, int flags);
    static std::u16string doubleToString(double d, int flags);

    // A copy of bitmap in which pixels of colour from (0xRRGGBB) take colour
    // to, alpha kept. The application is not used.
    static std::unique_ptr<host::Bitmap> replaceColor(CRunApp* app, const host::Bitmap& bitmap, int32_t from,
                                                      int32_t to);
};
