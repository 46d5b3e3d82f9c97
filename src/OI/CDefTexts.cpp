/*
 * Reads a table of offsets and then the paragraph each one points to, and passes font enumeration
 * on to them.
 */
#include "OI/CDefTexts.h"

#include <string>

#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void CDefTexts::load(CFile& file, size_t end) {
    // Offsets count from the start of the block, so the position is taken before any read.
    const size_t start = file.getFilePointer();
    records::need(file, end, 16, "text block");
    file.skipBytes(4);
    otCx = file.readAInt();
    otCy = file.readAInt();
    otNumberOfText = file.readAInt();
    records::checkCount(file, otNumberOfText, 4, end, "text paragraph offset");
    std::vector<int32_t> offsets(static_cast<size_t>(otNumberOfText));
    for (int32_t& o : offsets)
        o = file.readAInt();
    otTexts.clear();
    for (int32_t offset : offsets) {
        // With start 100 and end 160, offset 59 passes and 60 is refused. Paragraphs may lie in
        // any order, hence the seek.
        if (offset < 0 || static_cast<uint64_t>(offset) >= end - start)
            throw DataError("text paragraph outside its block", start);
        file.seek(start + static_cast<size_t>(offset));
        auto text = std::make_unique<CDefText>();
        text->load(file, end);
        otTexts.push_back(std::move(text));
    }
}

void CDefTexts::enumElements(IEnum* /*imageBank*/, IEnum* fontBank) {
    for (auto& text : otTexts)
        text->enumElements(fontBank);
}
