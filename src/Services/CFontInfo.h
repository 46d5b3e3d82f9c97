// A font description as objects pass it around: the fields that take part
// in display, comparison and copying.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Host/TextField.h"

class CFontInfo {
public:
    // Weights above this are bold.
    static constexpr int32_t BOLD_WEIGHT = 600;

    // "Arial" 13, weight 400, no style.
    void init();
    void copy(const CFontInfo& other);
    // The host's format for this description: left-aligned, black.
    host::TextFormat getTextFormat() const;
    // The name an embedded font of this face and style would carry.
    std::u16string getEmbeddedName() const;
    // Fonts are descriptions only: there is nothing to create.
    void createFont() {}

    int32_t lfHeight = 0;
    int32_t lfWeight = 0;
    int32_t lfItalic = 0;
    int32_t lfUnderline = 0;
    int32_t lfStrikeOut = 0;
    std::optional<std::u16string> lfFaceName;
};

// "Emb", the face name, then "Italic" and "Bold" as the style has them.
std::u16string embeddedFontName(const std::u16string& face, int32_t italic, int32_t weight);
