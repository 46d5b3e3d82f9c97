/*
 * Parses the properties record of an object: the fixed head first, then each block whose offset in
 * the head is not 0. Offsets count from the record's start, so the blocks may lie in any order in
 * the file, and each reader gets the record's end as its limit. The blocks become owned
 * sub-objects, and the kind decides how its own block is read. enumElements later passes the banks
 * on to the parts that use images or fonts.
 */
#include "OI/CObjectCommon.h"

#include <string>

#include "Animations/CAnimHeader.h"
#include "Movements/CMoveDefList.h"
#include "OI/CDefCounter.h"
#include "OI/CDefStrings.h"
#include "OI/CDefTexts.h"
#include "OI/CDefValues.h"
#include "OI/CDefZUB.h"
#include "OI/COI.h"
#include "Services/CFile.h"
#include "Services/RecordBounds.h"

namespace {

// Moves to a block at offset from the record's start, which must lie inside
// the record.
void seekBlock(CFile& file, size_t start, int64_t offset, size_t end, const char* what) {
    // In a record of 100 bytes, offsets 0 to 99 pass and 100 throws. Comparing with the length
    // instead of adding to start first keeps a huge offset from overflowing.
    if (offset < 0 || static_cast<uint64_t>(offset) >= end - start)
        throw DataError(std::string(what) + " block outside its record", start);
    file.seek(start + static_cast<size_t>(offset));
}

} // namespace

CObjectCommon::CObjectCommon() = default;
CObjectCommon::~CObjectCommon() = default;

void CObjectCommon::load(CFile& file, int kind, size_t end) {
    // Taken before anything is read, because the block offsets are relative to it.
    const size_t start = file.getFilePointer();
    // One check covers the whole head; the reads and skips down to fadeOutOffset must add up to
    // HEAD_SIZE.
    records::need(file, end, HEAD_SIZE, "object record");
    file.skipBytes(6);
    const int extensionOffset = file.readAShort();
    file.skipBytes(2);
    const int counterOffset = file.readAShort();
    const int kindOffset = file.readAShort();
    const int animationsOffset = file.readAShort();
    ocOEFlags = file.readAInt();
    for (int& q : ocQualifiers)
        q = file.readShort();
    const int movementsOffset = file.readAShort();
    const int valuesOffset = file.readAShort();
    const int stringsOffset = file.readAShort();
    ocFlags2 = file.readAShort();
    ocOEPrefs = file.readAShort();
    ocIdentifier = file.readAInt();
    ocBackColor = file.readAColor();
    const int32_t fadeInOffset = file.readAInt();
    const int32_t fadeOutOffset = file.readAInt();
    ocFadeInLength = 0;
    ocFadeOutLength = 0;

    if (movementsOffset != 0) {
        seekBlock(file, start, movementsOffset, end, "movements");
        ocMovements = std::make_unique<CMoveDefList>();
        ocMovements->load(file, end);
    }
    if (valuesOffset != 0) {
        seekBlock(file, start, valuesOffset, end, "values");
        ocValues = std::make_unique<CDefValues>();
        ocValues->load(file, end);
    }
    if (stringsOffset != 0) {
        seekBlock(file, start, stringsOffset, end, "strings");
        ocStrings = std::make_unique<CDefStrings>();
        ocStrings->load(file, end);
    }
    if (animationsOffset != 0) {
        seekBlock(file, start, animationsOffset, end, "animations");
        ocAnimations = std::make_unique<CAnimHeader>();
        ocAnimations->load(file, end);
    }
    // ocObject is shared: a text or ZUB block read further down replaces the counter block. The
    // displays of scores, lives and counters go to ocCounters instead, so a counter can keep both
    // its value block and its display.
    if (counterOffset != 0) {
        seekBlock(file, start, counterOffset, end, "counter");
        auto counter = std::make_unique<CDefCounter>();
        counter->load(file, end);
        ocObject = std::move(counter);
    }
    if (extensionOffset != 0) {
        seekBlock(file, start, extensionOffset, end, "extension");
        records::need(file, end, EXTENSION_HEAD, "extension block");
        const int32_t size = file.readAInt();
        file.skipBytes(4);
        ocVersion = file.readAInt();
        ocID = file.readAInt();
        ocPrivate = file.readAInt();
        // size includes the block's own head: 50 means 30 bytes of data follow, 20 leaves
        // ocExtension absent, and less than 20 gives a present but empty buffer.
        if (size < static_cast<int32_t>(EXTENSION_HEAD)) {
            ocExtension.emplace();
        } else if (size > static_cast<int32_t>(EXTENSION_HEAD)) {
            const size_t n = static_cast<size_t>(size) - EXTENSION_HEAD;
            records::need(file, end, n, "extension data");
            ocExtension = file.readBuffer(n);
        }
    }
    if (fadeInOffset != 0) {
        seekBlock(file, start, fadeInOffset, end, "fade-in");
        records::need(file, end, FADE_SIZE, "fade-in block");
        // The length is the last 4 bytes of the 12-byte block; the 8 before it are not used.
        file.skipBytes(8);
        ocFadeInLength = file.readAInt();
    }
    if (fadeOutOffset != 0) {
        seekBlock(file, start, fadeOutOffset, end, "fade-out");
        records::need(file, end, FADE_SIZE, "fade-out block");
        file.skipBytes(8);
        ocFadeOutLength = file.readAInt();
    }
    // The block of rich texts is not read; its offset is checked all the same.
    if (kindOffset != 0 && kind >= COI::OBJ_TEXT && kind <= COI::OBJ_ZUB) {
        seekBlock(file, start, kindOffset, end, "object");
        if (kind == COI::OBJ_TEXT || kind == COI::OBJ_QUEST) {
            auto texts = std::make_unique<CDefTexts>();
            texts->load(file, end);
            ocObject = std::move(texts);
        } else if (kind == COI::OBJ_SCORE || kind == COI::OBJ_LIVES || kind == COI::OBJ_COUNTER) {
            ocCounters = std::make_unique<CDefCounters>();
            ocCounters->load(file, end);
        } else if (kind == COI::OBJ_ZUB) {
            auto zub = std::make_unique<CDefZUB>();
            zub->load(file, end);
            ocObject = std::move(zub);
        }
    }
    // Done last, on the flags as read: these three bits are cleared for this kind whatever the
    // file says.
    if (kind == COI::OBJ_RTF) ocOEFlags &= ~(OEFLAG_SPRITES | OEFLAG_QUICKDISPLAY | OEFLAG_BACKSAVE);
}

void CObjectCommon::enumElements(IEnum* imageBank, IEnum* fontBank) {
    // Which parts exist depends on the blocks the record had and on its kind, so each is tested.
    if (ocAnimations) ocAnimations->enumElements(imageBank);
    if (ocObject) ocObject->enumElements(imageBank, fontBank);
    if (ocCounters) ocCounters->enumElements(imageBank, fontBank);
}
