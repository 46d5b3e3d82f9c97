// Writer of a frame's event block (the body of frame sub-chunk 0x333D): the
// header with its qualifier table, the line count and the lines, each line
// with its condition and action records and their parameter records. Mirrors
// the runtime's event program reader field for field.
//
// The optional overrides (sizes, counts) write a value other than the one the
// description implies; they exist to build malformed blocks for tests.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "writer/ByteWriter.h"

namespace writer {

// One expression token as it stands in the file: the code, then for every
// code but 0 a u16 size (6 + data unless overridden) and the data.
struct TokenDesc {
    int32_t code = 0;
    std::vector<uint8_t> data;
    std::optional<int> size;
};
TokenDesc token(int32_t code, std::vector<uint8_t> data);
TokenDesc endToken();
TokenDesc longToken(int32_t value);  // integer constant
TokenDesc doubleToken(double value); // real constant, 32.32 fixed point
// A string constant in the file's string mode.
TokenDesc stringToken(std::u16string_view text, bool unicode);
// A global value (code 24) or global string (code 50) token: 4 unread
// bytes, then the number.
TokenDesc globalToken(int32_t code, int number);
// A token about an object: handle, object-list reference, then for some the
// number of an alterable value or string.
TokenDesc objectToken(int32_t code, int oi, int oiList, std::optional<int> number);

// An expression: the comparison code and the tokens, which should end with
// endToken().
struct ExpressionDesc {
    int comparaison = 0;
    std::vector<TokenDesc> tokens;
};

struct PositionDesc {
    int posOINUMParent = -1;
    int posFlags = 0;
    int posX = 0;
    int posY = 0;
    int posSlope = 0;
    int posAngle = 0;
    int32_t posDir = 0;
    int posTypeParent = 0;
    int posOiList = 0;
    int posLayer = 0;
};

// Parameter bodies, one per parameter class.
struct ParamObject {
    int oiList = 0;
    int oi = 0;
    int type = 0;
};
struct ParamTime {
    int32_t timer = 0;
    int32_t loops = 0;
};
struct ParamShort {
    int value = 0;
};
struct ParamInt {
    int32_t value = 0;
};
struct ParamSample {
    int sndHandle = 0;
    int sndFlags = 0;
};
struct ParamCreate {
    PositionDesc pos;
    int cdpHFII = 0;
    int cdpOi = 0;
};
struct ParamEvery {
    int32_t delay = 0;
    int32_t compteur = 0;
};
struct ParamKey {
    int key = 0; // in the data file's key numbering
};
struct ParamPosition {
    PositionDesc pos;
};
struct ParamShoot {
    PositionDesc pos;
    int cdpHFII = 0;
    int cdpOi = 0;
    int shtSpeed = 0;
};
struct ParamZone {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};
struct ParamColour {
    uint32_t color = 0; // 0xRRGGBB
};
struct ParamGroup {
    int grpFlags = 0;
    int grpId = 0;
};
struct ParamGroupPointer {
    int id = 0;
};
struct ParamString {
    std::u16string string;
};
struct ParamCmpTime {
    int32_t timer = 0;
    int32_t loops = 0;
    int comparaison = 0;
};
struct Param2Shorts {
    int value1 = 0;
    int value2 = 0;
};
// The size field counts itself, the 4 skipped bytes and the data.
struct ParamExtension {
    std::vector<uint8_t> data;
    std::optional<int> size;
};
// A body written as given: for codes without a class, or malformed bodies.
struct ParamRaw {
    std::vector<uint8_t> body;
};

using ParamBody =
    std::variant<ParamObject, ParamTime, ParamShort, ParamInt, ParamSample, ParamCreate, ParamEvery, ParamKey,
                 ExpressionDesc, ParamPosition, ParamShoot, ParamZone, ParamColour, ParamGroup,
                 ParamGroupPointer, ParamString, ParamCmpTime, Param2Shorts, ParamExtension, ParamRaw>;

struct ParamDesc {
    int code = 0;
    ParamBody body;
    std::vector<uint8_t> trailing; // written after the body, inside the record
    std::optional<int> size;       // stored record size
};
ParamDesc param(int code, ParamBody body, std::vector<uint8_t> trailing = {});

struct ConditionDesc {
    int32_t code = 0; // codes::code(number, kind)
    int oi = 0;
    int oiList = 0;
    int flags = 0;
    int flags2 = 0;
    int defType = 0;
    int identifier = 0;
    std::vector<ParamDesc> params;
    std::vector<uint8_t> trailing;
    std::optional<int> nParams;
    std::optional<int> size;
};

struct ActionDesc {
    int32_t code = 0;
    int oi = 0;
    int oiList = 0;
    int flags = 0;
    int flags2 = 0;
    int defType = 0;
    std::vector<ParamDesc> params;
    std::vector<uint8_t> trailing;
    std::optional<int> nParams;
    std::optional<int> size;
};

struct EventLineDesc {
    int flags = 0;
    int32_t inhibit = 0;
    int32_t inhibitCpt = 0;
    std::vector<ConditionDesc> conditions;
    std::vector<ActionDesc> actions;
    std::vector<uint8_t> trailing;
    std::optional<int> nCond;
    std::optional<int> nAct;
    std::optional<int> size; // the record size, stored negated
};

struct QualifierDesc {
    int qOi = 0;
    int qType = 0;
};

struct EventBlockDesc {
    int maxObjects = 300;
    int maxOi = 0;
    int nPlayers = 1;
    std::array<int, 17> nConditions{}; // entry type + 7
    std::vector<QualifierDesc> qualifiers;
    std::vector<EventLineDesc> lines;
    std::optional<int> nQualifiers;
    std::optional<int> nEvents;
};

// The condition counts of a block's header (entry type + 7) that its lines
// need: for each system type its largest condition number, for each object
// kind its own conditions (numbers below -80).
std::array<int, 17> conditionCounts(std::span<const EventLineDesc> lines);

// The whole block: header, line count, one lines section, end marker.
std::vector<uint8_t> writeEventBlock(const EventBlockDesc& block, bool unicode);

// Sections, for blocks laid out otherwise.
void writeEventHeader(ByteWriter& w, const EventBlockDesc& block);         // "ER>>"
void writeEventCount(ByteWriter& w, int nEvents);                          // "ERes"
void writeEventLines(ByteWriter& w, std::span<const EventLineDesc> lines); // "ERev"
void writeEventEnd(ByteWriter& w);                                         // "<<ER"

// Records.
void writeEventLine(ByteWriter& w, const EventLineDesc& line);
void writeCondition(ByteWriter& w, const ConditionDesc& cnd);
void writeAction(ByteWriter& w, const ActionDesc& act);
void writeParam(ByteWriter& w, const ParamDesc& param);
void writeTokens(ByteWriter& w, std::span<const TokenDesc> tokens);

} // namespace writer
