/*
 * Reads font records from the data file and turns a font into the shorter description that callers
 * use. load and loadHandle both leave the file at the next record, so records can be read one
 * after another.
 */
#include "Banks/CFont.h"

#include "Services/CFile.h"

void CFont::load(CFile& file) {
    handle = file.readAInt();
    file.skipBytes(12);
    const size_t start = file.getFilePointer();
    // A height of -16 becomes 16. The lowest int has no positive counterpart, so it becomes the
    // greatest int.
    lfHeight = file.readAInt();
    // A negative height is a character height; the runtime keeps sizes.
    if (lfHeight < 0) lfHeight = lfHeight == INT32_MIN ? INT32_MAX : -lfHeight;
    lfWidth = file.readAInt();
    lfEscapement = file.readAInt();
    lfOrientation = file.readAInt();
    lfWeight = file.readAInt();
    lfItalic = file.readAByte();
    lfUnderline = file.readAByte();
    lfStrikeOut = file.readAByte();
    lfCharSet = file.readAByte();
    lfOutPrecision = file.readAByte();
    lfClipPrecision = file.readAByte();
    lfQuality = file.readAByte();
    lfPitchAndFamily = file.readAByte();
    lfFaceName = file.readAStringSize(LF_FACESIZE);
    // Ends at the next record however much the name read consumed. Five ints and eight bytes take
    // 28 bytes, and 32 characters bring that to 60, or 92 in Unicode.
    file.seek(start + (file.isUnicode() ? LOGFONT_SIZE_W : LOGFONT_SIZE_A));
}

void CFont::loadHandle(CFile& file) {
    handle = file.readAInt();
    // Must cover the same span as load.
    file.skipBytes(12 + (file.isUnicode() ? LOGFONT_SIZE_W : LOGFONT_SIZE_A));
}

void CFont::createDefaultFont() {
    lfFaceName = u"Arial";
    lfHeight = 12;
    lfWeight = 400;
    lfItalic = 0;
    lfUnderline = 0;
    lfStrikeOut = 0;
}

CFontInfo CFont::getFontInfo() const {
    CFontInfo info;
    info.lfHeight = lfHeight;
    info.lfWeight = lfWeight;
    info.lfItalic = lfItalic;
    info.lfUnderline = lfUnderline;
    info.lfStrikeOut = lfStrikeOut;
    info.lfFaceName = lfFaceName;
    return info;
}

std::u16string CFont::getEmbeddedName() const {
    return embeddedFontName(lfFaceName, lfItalic, lfWeight);
}
