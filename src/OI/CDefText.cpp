/*
 * Reads one paragraph, 8 fixed bytes and then its text, and reports its font to the bank, taking
 * over the answered handle unless it is -1.
 */
#include "OI/CDefText.h"

#include "Banks/IEnum.h"
#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void CDefText::load(CFile& file, size_t end) {
    records::need(file, end, 8, "text paragraph");
    tsFont = file.readShort();
    tsFlags = file.readAShort();
    tsColor = file.readAColor();
    tsText = records::readString(file, end);
}

void CDefText::enumElements(IEnum* fontBank) {
    if (fontBank == nullptr) return;
    const int answer = fontBank->enumerate(tsFont);
    if (answer != -1) tsFont = answer;
}
