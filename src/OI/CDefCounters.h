// The display block shared by score, lives and counter definitions: the
// box, the player, the display type with its flags and font, and the
// images or colours that type draws with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CFile;
class IEnum;

class CDefCounters {
public:
    // Display types.
    static constexpr int CTA_HIDDEN = 0;
    static constexpr int CTA_DIGITS = 1;
    static constexpr int CTA_VBAR = 2;
    static constexpr int CTA_HBAR = 3;
    static constexpr int CTA_ANIM = 4;
    static constexpr int CTA_TEXT = 5;
    // Bars grow from the right or bottom edge, gradients swap their colours.
    static constexpr int BARFLAG_INVERSE = 0x0100;
    // Fill types of bars and texts.
    static constexpr int FILLTYPE_SOLID = 1;
    static constexpr int FILLTYPE_GRADIENT = 2;
    static constexpr int SHAPE_LINE = 1;
    // Digit-image positions beyond the ten digits.
    static constexpr int DIGIT_MINUS = 10;
    static constexpr int DIGIT_PLUS = 11;
    static constexpr int DIGIT_POINT = 12;
    static constexpr int DIGIT_EXPONENT = 13;

    // Reads the block at the file's position; it must end by end.
    void load(CFile& file, size_t end);
    void enumElements(IEnum* imageBank, IEnum* fontBank);

    // The image position that draws character c of a number's text; -1
    // for a character without an image.
    static int digitIndex(char16_t c);

    int32_t odCx = 0;
    int32_t odCy = 0;
    int odPlayer = 0;
    int odDisplayType = 0;
    int odDisplayFlags = 0;
    int odFont = 0;
    // Image handles of the digits and image displays.
    int nFrames = 0;
    std::vector<int> frames;
    int ocBorderSize = 0;
    int ocBorderColor = 0;
    int ocShape = 0;
    int ocFillType = 0;
    int ocLineFlags = 0;
    int ocColor1 = 0; // 0xRRGGBB
    int ocColor2 = 0;
    int32_t ocGradientFlags = 0;
};
