/*
 * Reads the display block of a counter and keeps its image or font handles in step with the banks.
 * load reads a fixed head, then a tail whose layout depends on odDisplayType. enumElements uses
 * the same type to choose which handles to report, so it must run after load.
 */
#include "OI/CDefCounters.h"

#include "Banks/IEnum.h"
#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void CDefCounters::load(CFile& file, size_t end) {
    records::need(file, end, 20, "counter display block");
    file.skipBytes(4);
    odCx = file.readAInt();
    odCy = file.readAInt();
    odPlayer = file.readAShort();
    odDisplayType = file.readAShort();
    odDisplayFlags = file.readAShort();
    odFont = file.readAShort();
    // A hidden display or an unknown type has no tail and ends after the 20 bytes of the head.
    switch (odDisplayType) {
    case CTA_DIGITS:
    case CTA_ANIM:
        records::need(file, end, 2, "counter image count");
        nFrames = file.readAShort();
        // The count is checked against the bytes left, two per handle, before it sizes the vector.
        records::checkCount(file, nFrames, 2, end, "counter image");
        frames.resize(static_cast<size_t>(nFrames));
        for (int& f : frames)
            f = file.readAShort();
        break;
    case CTA_VBAR:
    case CTA_HBAR:
    case CTA_TEXT:
        records::need(file, end, 10, "counter shape");
        ocBorderSize = file.readAShort();
        ocBorderColor = file.readAColor();
        ocShape = file.readAShort();
        ocFillType = file.readAShort();
        // A line carries flags in place of colours, so its fill type is not looked at.
        if (ocShape == SHAPE_LINE) {
            records::need(file, end, 2, "counter line flags");
            ocLineFlags = file.readAShort();
        } else if (ocFillType == FILLTYPE_SOLID || ocFillType == FILLTYPE_GRADIENT) {
            records::need(file, end, 4, "counter colour");
            ocColor1 = file.readAColor();
            if (ocFillType == FILLTYPE_GRADIENT) {
                // The 4 bytes of the first colour were checked above; these 8 are the second
                // colour and the flags.
                records::need(file, end, 8, "counter gradient");
                ocColor2 = file.readAColor();
                ocGradientFlags = file.readAInt();
            }
        }
        break;
    default:
        break;
    }
}

void CDefCounters::enumElements(IEnum* imageBank, IEnum* fontBank) {
    auto report = [](IEnum* bank, int& handle) {
        // The bank may answer with a new handle, which replaces the stored one; -1 keeps the old.
        const int answer = bank->enumerate(handle);
        if (answer != -1) handle = answer;
    };
    switch (odDisplayType) {
    case CTA_DIGITS:
    case CTA_ANIM:
        if (imageBank != nullptr)
            for (int& f : frames)
                report(imageBank, f);
        break;
    case CTA_TEXT:
        if (fontBank != nullptr) report(fontBank, odFont);
        break;
    default:
        break;
    }
}

int CDefCounters::digitIndex(char16_t c) {
    // Digits map to their own value, so '7' gives 7, and the signs follow from 10 on.
    if (c >= u'0' && c <= u'9') return c - u'0';
    switch (c) {
    case u'-':
        return DIGIT_MINUS;
    case u'+':
        return DIGIT_PLUS;
    case u'.':
        return DIGIT_POINT;
    case u'e':
    case u'E':
        return DIGIT_EXPONENT;
    default:
        return -1;
    }
}
