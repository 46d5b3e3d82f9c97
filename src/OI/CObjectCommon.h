// The properties record of every definition of kind 2 and above: options,
// qualifiers, identifier, fades, and the blocks its head points to
// (movements, values, strings, animations, the kind's own block, the
// extension's data).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "OI/CDefCounters.h"
#include "OI/CDefObject.h"
#include "OI/COC.h"

class CAnimHeader;
class CDefStrings;
class CDefValues;
class CMoveDefList;

class CObjectCommon : public COC {
public:
    // Bytes of the record's head.
    static constexpr size_t HEAD_SIZE = 62;
    // Bytes of an extension block's head.
    static constexpr size_t EXTENSION_HEAD = 20;
    // Bytes of a fade block.
    static constexpr size_t FADE_SIZE = 12;

    // Bits of ocOEFlags.
    static constexpr int OEFLAG_DISPLAYINFRONT = 1;
    static constexpr int OEFLAG_BACKGROUND = 2;
    static constexpr int OEFLAG_BACKSAVE = 4;
    static constexpr int OEFLAG_RUNBEFOREFADEIN = 8;
    static constexpr int OEFLAG_MOVEMENTS = 16;
    static constexpr int OEFLAG_ANIMATIONS = 32;
    static constexpr int OEFLAG_TABSTOP = 64;
    static constexpr int OEFLAG_WINDOWPROC = 128;
    static constexpr int OEFLAG_VALUES = 256;
    static constexpr int OEFLAG_SPRITES = 512;
    static constexpr int OEFLAG_INTERNALBACKSAVE = 1024;
    static constexpr int OEFLAG_SCROLLINGINDEPENDANT = 2048;
    static constexpr int OEFLAG_QUICKDISPLAY = 4096;
    static constexpr int OEFLAG_NEVERKILL = 8192;
    static constexpr int OEFLAG_NEVERSLEEP = 16384;
    static constexpr int OEFLAG_MANUALSLEEP = 32768;
    static constexpr int OEFLAG_TEXT = 65536;
    static constexpr int OEFLAG_DONTCREATEATSTART = 131072;

    // Bits of ocFlags2.
    static constexpr int OCFLAGS2_DONTSAVEBKD = 1;
    static constexpr int OCFLAGS2_SOLIDBKD = 2;
    static constexpr int OCFLAGS2_COLBOX = 4;
    static constexpr int OCFLAGS2_VISIBLEATSTART = 8;
    static constexpr int OCFLAGS2_OBSTACLESHIFT = 4;
    static constexpr int OCFLAGS2_OBSTACLEMASK = 48;
    static constexpr int OCFLAGS2_OBSTACLE_SOLID = 16;
    static constexpr int OCFLAGS2_OBSTACLE_PLATFORM = 32;
    static constexpr int OCFLAGS2_OBSTACLE_LADDER = 48;
    static constexpr int OCFLAGS2_AUTOMATICROTATION = 64;

    // Bits of ocOEPrefs, stored only.
    static constexpr int OEPREFS_BACKSAVE = 1;
    static constexpr int OEPREFS_SCROLLINGINDEPENDANT = 2;
    static constexpr int OEPREFS_QUICKDISPLAY = 4;
    static constexpr int OEPREFS_SLEEP = 8;
    static constexpr int OEPREFS_LOADONCALL = 16;
    static constexpr int OEPREFS_GLOBAL = 32;
    static constexpr int OEPREFS_BACKEFFECTS = 64;
    static constexpr int OEPREFS_KILL = 128;
    static constexpr int OEPREFS_INKEFFECTS = 256;
    static constexpr int OEPREFS_TRANSITIONS = 512;
    static constexpr int OEPREFS_FINECOLLISIONS = 1024;

    CObjectCommon();
    ~CObjectCommon() override;

    // Reads the record at the file's position; every block must lie before
    // end, the end of the properties sub-chunk.
    void load(CFile& file, int kind, size_t end) override;
    void enumElements(IEnum* imageBank, IEnum* fontBank) override;

    int ocOEFlags = 0;
    // The first -1 ends the used ones.
    std::array<int, 8> ocQualifiers{-1, -1, -1, -1, -1, -1, -1, -1};
    int ocFlags2 = 0;
    int ocOEPrefs = 0;
    int32_t ocIdentifier = 0;
    int ocBackColor = 0; // 0xRRGGBB
    int ocFadeInLength = 0;
    int ocFadeOutLength = 0;

    // Each null when its block is absent.
    std::unique_ptr<CMoveDefList> ocMovements;
    std::unique_ptr<CDefValues> ocValues;
    std::unique_ptr<CDefStrings> ocStrings;
    std::unique_ptr<CAnimHeader> ocAnimations;
    std::unique_ptr<CDefObject> ocObject;
    // The displays of scores, lives and counters.
    std::unique_ptr<CDefCounters> ocCounters;

    // The extension block: what the extension gets when its object is made.
    int32_t ocVersion = 0;
    int32_t ocID = 0;
    int32_t ocPrivate = 0;
    // Absent when the block's data is empty.
    std::optional<std::vector<uint8_t>> ocExtension;
};
