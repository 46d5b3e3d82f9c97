// One paragraph of a text block: font, alignment and question flags,
// colour and text.
#pragma once

#include <cstddef>
#include <string>

class CFile;
class IEnum;

class CDefText {
public:
    // Flags of tsFlags.
    static constexpr int TSF_LEFT = 0;
    static constexpr int TSF_HCENTER = 1;
    static constexpr int TSF_RIGHT = 2;
    static constexpr int TSF_VCENTER = 4;
    static constexpr int TSF_HALIGN = 15;
    static constexpr int TSF_CORRECT = 256;
    static constexpr int TSF_RELIEF = 512;

    // Reads the paragraph at the file's position; it must end by end.
    void load(CFile& file, size_t end);
    void enumElements(IEnum* fontBank);

    int tsFont = -1;
    int tsFlags = 0;
    int tsColor = 0; // 0xRRGGBB
    std::u16string tsText;
};
