// The text block of text and question definitions: the box and the
// paragraphs, paragraph 0 giving a text its alignment, colour and font.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "OI/CDefObject.h"
#include "OI/CDefText.h"

class CDefTexts : public CDefObject {
public:
    void load(CFile& file, size_t end) override;
    void enumElements(IEnum* imageBank, IEnum* fontBank) override;

    int32_t otCx = 0;
    int32_t otCy = 0;
    int32_t otNumberOfText = 0;
    std::vector<std::unique_ptr<CDefText>> otTexts;
};
