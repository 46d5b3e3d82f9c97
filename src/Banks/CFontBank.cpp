/*
 * Keeps the fonts of the current frame and hands them out by handle. preLoad records where each
 * font lies, setToLoad then counts the uses for the coming frame, and load builds the fonts with a
 * count above zero and clears the counts for the next round. addFont puts run-time fonts in the
 * same tables, with handles above those of the data file. Both preLoad and load can destroy fonts,
 * so font pointers should not be held across them.
 */
#include "Banks/CFontBank.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "Services/CFile.h"
#include "Services/Int32.h"
#include "Services/CServices.h"

namespace {
// Handle, 12 skipped bytes, then the LOGFONT layout.
size_t fontRecordSize(const CFile& file) {
    // This gives 76 bytes, or 108 in a Unicode file.
    return 16 + (file.isUnicode() ? CFont::LOGFONT_SIZE_W : CFont::LOGFONT_SIZE_A);
}

// Reads a record's handle and skips the rest of the record. A negative
// handle has no place in the handle range, and the greatest one must leave
// the range's size (handle + 1) countable.
int loadFontHandle(CFile& file) {
    // Taken before reading, so the error carries the position where the record starts.
    const size_t at = file.getFilePointer();
    CFont font;
    font.loadHandle(file);
    if (font.handle < 0 || font.handle == INT32_MAX)
        throw DataError("font handle " + std::to_string(font.handle) + " is outside 0 to 2147483646", at);
    return font.handle;
}
} // namespace

void CFontBank::preLoad(CFile& file) {
    const int32_t count = file.readAInt();
    file.checkCount(count, fontRecordSize(file), "font record");

    // One pass: a later record with the same handle replaces the earlier.
    maxHandlesReel = 0;
    offsetsToFonts.clear();
    for (int32_t i = 0; i < count; ++i) {
        const size_t start = file.getFilePointer();
        const int handle = loadFontHandle(file);
        // Records with handles 0, 3 and 7 give 8, the first handle free for run-time fonts.
        maxHandlesReel = std::max(maxHandlesReel, handle + 1);
        offsetsToFonts[handle] = start;
    }

    // Must follow the loop, because the counters are made from the offsets just read.
    resetToLoad();
    handleToIndex.clear();
    fonts.clear();
    nFonts = 0;
    maxHandlesTotal = maxHandlesReel;
}

// Gives each recorded handle a zero counter; setToLoad ignores handles that have none.
void CFontBank::resetToLoad() {
    useCount.clear();
    for (const auto& [handle, offset] : offsetsToFonts)
        useCount[handle] = 0;
}

void CFontBank::setToLoad(int handle) {
    if (handle == -1) {
        // The default font is made once and kept outside fonts, so load neither counts nor drops
        // it.
        if (!nullFont) {
            nullFont = std::make_unique<CFont>();
            nullFont->createDefaultFont();
        }
        return;
    }
    // A used handle without a record gives no font, so it is not counted.
    if (auto it = useCount.find(handle); it != useCount.end()) ++it->second;
}

int CFontBank::enumerate(int handle) {
    setToLoad(handle);
    return -1;
}

void CFontBank::load(CFile& file) {
    // Fonts already loaded for a used handle stay the same objects.
    std::map<int, std::unique_ptr<CFont>> kept;
    for (auto& font : fonts) {
        if (!font) continue;
        auto it = useCount.find(font->handle);
        // Run-time fonts have no counter, so they are not kept and disappear with the old list.
        if (it != useCount.end() && it->second != 0 && !kept.contains(font->handle))
            kept[font->handle] = std::move(font);
    }

    std::vector<std::unique_ptr<CFont>> loaded;
    // The map runs in ascending handle order. With records 0, 2 and 5, of which 2 and 5 are used,
    // handle 2 gets index 0 and handle 5 index 1.
    for (const auto& [handle, uses] : useCount) {
        if (uses == 0) continue;
        std::unique_ptr<CFont> font;
        if (auto it = kept.find(handle); it != kept.end()) font = std::move(it->second);
        if (!font) {
            font = std::make_unique<CFont>();
            // The lookup finds an entry because the counters have the same handles as the offsets.
            file.seek(offsetsToFonts.at(handle));
            font->load(file);
        }
        font->useCount = uses;
        loaded.push_back(std::move(font));
    }
    fonts = std::move(loaded);
    nFonts = static_cast<int>(fonts.size());
    handleToIndex.clear();
    for (int i = 0; i < nFonts; ++i)
        handleToIndex[fonts[static_cast<size_t>(i)]->handle] = i;
    // Run-time handles are given out again from the start of their range, so one from an earlier
    // frame may later mean another font.
    maxHandlesTotal = maxHandlesReel;
    resetToLoad();
}

CFont* CFontBank::getFontFromHandle(int handle) {
    if (handle == -1) return nullFont.get();
    auto it = handleToIndex.find(handle);
    if (it == handleToIndex.end() || handle >= maxHandlesTotal) return nullptr;
    return getFontFromIndex(it->second);
}

CFont* CFontBank::getFontFromIndex(int index) {
    // An index in range can still give null, as addFont makes empty entries ahead of need.
    if (index < 0 || index >= nFonts) return nullptr;
    return fonts[static_cast<size_t>(index)].get();
}

CFontInfo CFontBank::getFontInfoFromHandle(int handle) {
    // This also covers -1 before setToLoad has made the default font.
    if (CFont* font = getFontFromHandle(handle)) return font->getFontInfo();
    CFont fallback;
    fallback.createDefaultFont();
    return fallback.getFontInfo();
}

int CFontBank::addFont(const CFontInfo& info) {
    const std::u16string face = info.lfFaceName.value_or(u"");
    // Only loaded fonts are compared, data-file ones included, so the result may be a handle below
    // the run-time range.
    for (const auto& font : fonts)
        if (font && font->lfHeight == info.lfHeight && font->lfWeight == info.lfWeight &&
            font->lfItalic == info.lfItalic && font->lfUnderline == info.lfUnderline &&
            font->lfStrikeOut == info.lfStrikeOut && CServices::compareStringsIgnoreCase(font->lfFaceName, face))
            return font->handle;

    int handle = -1;
    // With 8 as the end of the data-file handles, the first new font gets 8 and the range grows to
    // 18. The next nine take 9 to 17, and the one after gets 18 and extends the range to 28.
    for (int h = maxHandlesReel; h < maxHandlesTotal; ++h)
        if (!handleToIndex.contains(h)) {
            handle = h;
            break;
        }
    if (handle < 0) {
        // The range ends at the greatest int; past it no handle can be made
        // and the description gets the default font.
        if (maxHandlesTotal == INT32_MAX) return -1;
        handle = maxHandlesTotal;
        maxHandlesTotal = int32::saturatingAdd(maxHandlesTotal, GROWTH);
    }
    int entry = -1;
    for (int i = 0; i < nFonts; ++i)
        if (!fonts[static_cast<size_t>(i)]) {
            entry = i;
            break;
        }
    if (entry < 0) {
        // With 3 fonts loaded, the list grows to 13 entries; the new font takes index 3 and the
        // next call finds index 4 empty. nFonts counts the empty entries too.
        fonts.resize(static_cast<size_t>(nFonts + GROWTH));
        entry = nFonts;
        nFonts += GROWTH;
    }
    handleToIndex[handle] = entry;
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
