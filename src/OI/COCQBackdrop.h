// The record of a quick backdrop: a vector shape (line, rectangle or
// ellipse) with a border and a solid, gradient or tiled-image fill.
#pragma once

#include "OI/COC.h"

class COCQBackdrop : public COC {
public:
    static constexpr int SHAPE_LINE = 1;
    static constexpr int SHAPE_RECTANGLE = 2;
    static constexpr int SHAPE_ELLIPSE = 3;

    static constexpr int FILLTYPE_NONE = 0;
    static constexpr int FILLTYPE_SOLID = 1;
    static constexpr int FILLTYPE_GRADIENT = 2;
    static constexpr int FILLTYPE_MOTIF = 3;

    // Bits of ocLineFlags.
    static constexpr int LINEF_INVX = 1;
    static constexpr int LINEF_INVY = 2;

    // Bytes before the fields that depend on shape and fill.
    static constexpr size_t HEAD_SIZE = 26;

    void load(CFile& file, int kind, size_t end) override;
    void enumElements(IEnum* imageBank, IEnum* fontBank) override;

    int ocBorderSize = 0;
    int ocBorderColor = 0; // 0xRRGGBB
    int ocShape = 0;
    int ocFillType = 0;
    int ocLineFlags = 0;
    int ocColor1 = 0; // 0xRRGGBB
    int ocColor2 = 0;
    // 0 horizontal, anything else vertical.
    int ocGradientFlags = 0;
    int ocImage = 0;
};
