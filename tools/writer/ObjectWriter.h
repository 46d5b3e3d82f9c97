// The object-common record of definitions of kind 2 and above (active
// objects and the other object kinds), as the body of a definition's
// properties sub-chunk (0x4446), with its movements, values, strings,
// animations, extension and fade blocks.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "writer/MovementWriter.h"
#include "writer/SubApplicationWriter.h"

namespace writer {

// One entry of the movements block.
struct MovementDesc {
    int type = 0; // 0 static
    int control = 0;
    int moveAtStart = 1;
    int options = 0;
    int32_t dirAtStart = 0; // bit d: direction d
    // The type's own data, after the entry's 12-byte head. When empty, it
    // is written from params and steps in the type's layout.
    std::vector<uint8_t> data;
    std::map<std::string, int64_t> params;
    std::vector<PathStepDesc> steps;
    // MVTYPE_EXT (14): the module's file name as stored (the runtime drops
    // its last 4 characters) and its movement identifier.
    std::u16string moduleName;
    int32_t mvtID = 0;
};

// One direction of an animation.
struct AnimDirectionDesc {
    int dir = 0; // 0 to 31
    int minSpeed = 0;
    int maxSpeed = 0;
    int repeat = 0;
    int repeatFrame = 0;
    std::vector<int> frames; // image handles
};

struct AnimationDesc {
    int id = 0; // 0 stop, 1 walk, 2 run, 3 appear, 4 disappear, ...
    std::vector<AnimDirectionDesc> directions;
};

struct ExtensionBlockDesc {
    int32_t version = 0;
    int32_t id = 0;
    int32_t privateValue = 0;
    std::vector<uint8_t> data;
};

// The value block of a counter.
struct CounterValueDesc {
    int32_t initial = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
};

// One paragraph of a text block.
struct ParagraphDesc {
    int font = -1; // -1 the default font
    int flags = 0; // alignment bits 1 centre, 2 right, 4 vertical centre, 8 bottom
    uint32_t colour = 0; // 0xRRGGBB
    std::u16string text;
};

// The block of text and question definitions.
struct TextBlockDesc {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<ParagraphDesc> paragraphs;
};

// The display block of scores, lives and counters. Display types 1 (digits)
// and 4 (images) write their image list; 2, 3 (bars) and 5 (text) their
// shape, fill and colours; the others nothing more.
struct CounterDisplayDesc {
    int32_t width = 0;
    int32_t height = 0;
    int player = 1;
    int displayType = 0;
    int displayFlags = 0;
    int font = 0; // 16 bits
    std::vector<int> images;
    int borderSize = 0;
    uint32_t borderColour = 0;
    int shape = 2; // 1 line: only line flags follow
    int fillType = 1; // 1 solid, 2 gradient, others no colours
    int lineFlags = 0;
    uint32_t colour1 = 0;
    uint32_t colour2 = 0;
    int32_t gradientFlags = 0; // 0 horizontal
};

struct ObjectCommonDesc {
    // OEFLAG_MOVEMENTS | OEFLAG_ANIMATIONS | OEFLAG_VALUES | OEFLAG_SPRITES.
    int32_t oeFlags = 16 | 32 | 256 | 512;
    int flags2 = 8; // OCFLAGS2_VISIBLEATSTART
    int oePrefs = 0;
    // At most 8; the rest is written -1.
    std::vector<int> qualifiers;
    int32_t identifier = 0;
    uint32_t backColour = 0; // 0xRRGGBB
    // No block when empty.
    std::vector<MovementDesc> movements;
    std::optional<std::vector<int32_t>> values;
    std::optional<std::vector<std::u16string>> strings;
    // No block when empty; the table runs to the greatest id.
    std::vector<AnimationDesc> animations;
    std::optional<ExtensionBlockDesc> extension;
    std::optional<int32_t> fadeIn;
    std::optional<int32_t> fadeOut;
    // The counter block (value and bounds).
    std::optional<CounterValueDesc> counter;
    // The kind's own block: a text block, or a display block.
    std::optional<TextBlockDesc> texts;
    std::optional<CounterDisplayDesc> display;
    std::optional<SubApplicationDesc> subApplication;
};

// The record in the data file's string mode. Throws std::invalid_argument
// for a description the format cannot hold (a block beyond the 16-bit
// offsets, a direction outside 0 to 31, more than 8 qualifiers).
std::vector<uint8_t> objectCommonRecord(const ObjectCommonDesc& desc, bool unicode);

} // namespace writer
