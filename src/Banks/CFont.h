// One font of the font bank: a handle and a LOGFONT-like description.
#pragma once

#include <cstdint>
#include <string>

#include "Services/CFontInfo.h"

class CFile;

class CFont {
public:
    // From the start of lfHeight to the next record.
    static constexpr size_t LOGFONT_SIZE_A = 60;
    static constexpr size_t LOGFONT_SIZE_W = 92;
    static constexpr int LF_FACESIZE = 32;

    // Reads a whole record at the file's position.
    void load(CFile& file);
    // Reads the handle and skips the rest of the record.
    void loadHandle(CFile& file);
    // "Arial" 12, weight 400.
    void createDefaultFont();
    CFontInfo getFontInfo() const;
    std::u16string getEmbeddedName() const;

    int32_t handle = 0;
    int32_t useCount = 0;
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    int32_t lfItalic = 0;
    int32_t lfUnderline = 0;
    int32_t lfStrikeOut = 0;
    int32_t lfCharSet = 0;
    int32_t lfOutPrecision = 0;
    int32_t lfClipPrecision = 0;
    int32_t lfQuality = 0;
    int32_t lfPitchAndFamily = 0;
    std::u16string lfFaceName;
};
