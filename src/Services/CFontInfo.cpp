/*
 * Holds a font's description and turns it into a host text format or the name of an embedded font;
 * both treat a missing face name as empty.
 */
#include "Services/CFontInfo.h"

#include "Services/Utf.h"

void CFontInfo::init() {
    lfHeight = 13;
    lfWeight = 400;
    lfItalic = 0;
    lfUnderline = 0;
    lfStrikeOut = 0;
    lfFaceName = u"Arial";
}

void CFontInfo::copy(const CFontInfo& other) {
    lfHeight = other.lfHeight;
    lfWeight = other.lfWeight;
    lfItalic = other.lfItalic;
    lfUnderline = other.lfUnderline;
    lfStrikeOut = other.lfStrikeOut;
    lfFaceName = other.lfFaceName;
}

// Black and left-aligned in every case; lfStrikeOut is not passed on. A weight equal to
// BOLD_WEIGHT is not bold yet.
host::TextFormat CFontInfo::getTextFormat() const {
    host::TextFormat f;
    f.align = host::TextAlign::Left;
    f.rgb = 0;
    f.face = utf::toUtf8(lfFaceName.value_or(u""));
    f.size = lfHeight;
    f.bold = lfWeight > BOLD_WEIGHT;
    f.italic = lfItalic != 0;
    f.underline = lfUnderline != 0;
    return f;
}

std::u16string CFontInfo::getEmbeddedName() const {
    return embeddedFontName(lfFaceName.value_or(u""), lfItalic, lfWeight);
}

// Italic comes before Bold: Arial with both gives EmbArialItalicBold.
std::u16string embeddedFontName(const std::u16string& face, int32_t italic, int32_t weight) {
    std::u16string name = u"Emb" + face;
    if (italic != 0) name += u"Italic";
    if (weight > CFontInfo::BOLD_WEIGHT) name += u"Bold";
    return name;
}
