#include "Banks/CFontBank.h"

#include <algorithm>

#include "Services/CFile.h"
#include "Services/CServices.h"

namespace {
// Handle, 12 skipped bytes, then the LOGFONT layout.
size_t fontRecordSize(const CFile& file) {
    return 16 + (file.isUnicode() ? CFont::LOGFONT_SIZE_W : CFont::LOGFONT_SIZE_A);
}

// Reads a record's handle and skips the rest of the record.
int loadFontHandle(CFile& file) {
    const size_t at = file.getFilePointer();
    CFont font;
    font.loadHandle(file);
    if (font.handle < 0 || font.handle > CFontBank::MAX_FONT_HANDLE) throw DataError("bad font handle", at);
    return font.handle;
}
} // namespace

void CFontBank::preLoad(CFile& file) {
    const int32_t count = file.readAInt();
    file.checkCount(count, fontRecordSize(file), "font record");
    const size_t first = file.getFilePointer();

    maxHandlesReel = 0;
    for (int32_t i = 0; i < count; ++i)
        maxHandlesReel = std::max(maxHandlesReel, loadFontHandle(file) + 1);

    file.seek(first);
    offsetsToFonts.assign(static_cast<size_t>(maxHandlesReel), 0);
    for (int32_t i = 0; i < count; ++i) {
        const size_t start = file.getFilePointer();
        offsetsToFonts[static_cast<size_t>(loadFontHandle(file))] = start;
    }

    useCount.assign(static_cast<size_t>(maxHandlesReel), 0);
    handleToIndex.clear();
    fonts.clear();
    nFonts = 0;
    maxHandlesTotal = maxHandlesReel;
}

void CFontBank::resetToLoad() {
    useCount.assign(static_cast<size_t>(maxHandlesReel), 0);
}

void CFontBank::setToLoad(int handle) {
    if (handle == -1) {
        if (!nullFont) {
            nullFont = std::make_unique<CFont>();
            nullFont->createDefaultFont();
        }
        return;
    }
    if (handle >= 0 && handle < maxHandlesReel) ++useCount[static_cast<size_t>(handle)];
}

int CFontBank::enumerate(int handle) {
    setToLoad(handle);
    return -1;
}

void CFontBank::load(CFile& file) {
    // Fonts already loaded for a used handle stay the same objects.
    std::vector<std::unique_ptr<CFont>> kept(static_cast<size_t>(maxHandlesReel));
    for (auto& font : fonts)
        if (font && font->handle >= 0 && font->handle < maxHandlesReel &&
            useCount[static_cast<size_t>(font->handle)] != 0 && !kept[static_cast<size_t>(font->handle)])
            kept[static_cast<size_t>(font->handle)] = std::move(font);

    std::vector<std::unique_ptr<CFont>> loaded;
    for (int h = 0; h < maxHandlesReel; ++h) {
        const int uses = useCount[static_cast<size_t>(h)];
        if (uses == 0) continue;
        std::unique_ptr<CFont> font = std::move(kept[static_cast<size_t>(h)]);
        if (!font) {
            // A used handle without a record gives no font.
            const size_t offset = offsetsToFonts[static_cast<size_t>(h)];
            if (offset == 0) continue;
            font = std::make_unique<CFont>();
            file.seek(offset);
            font->load(file);
        }
        font->useCount = uses;
        loaded.push_back(std::move(font));
    }
    fonts = std::move(loaded);
    nFonts = static_cast<int>(fonts.size());
    handleToIndex.assign(static_cast<size_t>(maxHandlesReel), -1);
    for (int i = 0; i < nFonts; ++i)
        handleToIndex[static_cast<size_t>(fonts[static_cast<size_t>(i)]->handle)] = i;
    maxHandlesTotal = maxHandlesReel;
    resetToLoad();
}

CFont* CFontBank::getFontFromHandle(int handle) {
    if (handle == -1) return nullFont.get();
    if (handle < 0 || handle >= maxHandlesTotal || static_cast<size_t>(handle) >= handleToIndex.size())
        return nullptr;
    return getFontFromIndex(handleToIndex[static_cast<size_t>(handle)]);
}

CFont* CFontBank::getFontFromIndex(int index) {
    if (index < 0 || index >= nFonts) return nullptr;
    return fonts[static_cast<size_t>(index)].get();
}

CFontInfo CFontBank::getFontInfoFromHandle(int handle) {
    if (CFont* font = getFontFromHandle(handle)) return font->getFontInfo();
    CFont fallback;
    fallback.createDefaultFont();
    return fallback.getFontInfo();
}

int CFontBank::addFont(const CFontInfo& info) {
    const std::u16string face = info.lfFaceName.value_or(u"");
    for (const auto& font : fonts)
        if (font && font->lfHeight == info.lfHeight && font->lfWeight == info.lfWeight &&
            font->lfItalic == info.lfItalic && font->lfUnderline == info.lfUnderline &&
            font->lfStrikeOut == info.lfStrikeOut && CServices::compareStringsIgnoreCase(font->lfFaceName, face))
            return font->handle;

    int handle = -1;
    for (int h = maxHandlesReel; h < maxHandlesTotal; ++h)
        if (handleToIndex[static_cast<size_t>(h)] == -1) {
            handle = h;
            break;
        }
    if (handle < 0) {
        handleToIndex.resize(static_cast<size_t>(maxHandlesTotal + GROWTH), -1);
        handle = maxHandlesTotal;
        maxHandlesTotal += GROWTH;
    }
    int entry = -1;
    for (int i = 0; i < nFonts; ++i)
        if (!fonts[static_cast<size_t>(i)]) {
            entry = i;
            break;
        }
    if (entry < 0) {
        fonts.resize(static_cast<size_t>(nFonts + GROWTH));
        entry = nFonts;
        nFonts += GROWTH;
    }
    handleToIndex[static_cast<size_t>(handle)] = entry;
    auto font = std::make_unique<CFont>();
    font->handle = handle;
    font->lfHeight = info.lfHeight;
    font->lfWeight = info.lfWeight;
    font->lfItalic = info.lfItalic;
    font->lfUnderline = info.lfUnderline;
    font->lfStrikeOut = info.lfStrikeOut;
    font->lfFaceName = face;
    fonts[static_cast<size_t>(entry)] = std::move(font);
    return handle;
}
