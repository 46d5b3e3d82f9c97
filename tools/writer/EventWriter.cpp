/*
 * Serialises event blocks: a header, an event count, the event lines and an end marker, each
 * opened by a four-character tag. Lines contain conditions and actions, these contain parameters,
 * and expression parameters contain tokens. Lines, conditions, actions and parameters reserve a
 * 16-bit size, write their content and then patch the size, so inner records are complete before
 * the outer one is measured. Optional counts and sizes in a description replace the computed
 * values, but the content is written in full either way.
 */
#include "writer/EventWriter.h"

#include <algorithm>
#include <stdexcept>

#include "Events/EventCodes.h"

namespace writer {

namespace {

// The array of five is four characters and the literal's terminating zero, which is not written. A
// tag of another length does not compile.
void marker(ByteWriter& w, const char (&m)[5]) {
    for (int i = 0; i < 4; ++i)
        w.u8(m[i]);
}

// Without this check an oversized length would lose its high bits in u16 and be stored as a
// smaller number.
void checkU16(size_t v, const char* what) {
    if (v > 0xFFFF) throw std::length_error(std::string(what) + " is too large for its 16-bit size");
}

// Writes 22 bytes, shared by the position, create and shoot parameters, so a change here alters
// all three.
void position(ByteWriter& w, const PositionDesc& p) {
    w.s16(p.posOINUMParent);
    w.s16(p.posFlags);
    w.s16(p.posX);
    w.s16(p.posY);
    w.s16(p.posSlope);
    w.s16(p.posAngle);
    w.i32(p.posDir);
    w.s16(p.posTypeParent);
    w.s16(p.posOiList);
    w.s16(p.posLayer);
}

// Visitor for the parameter body, called through std::visit in writeParam. Each overload writes
// only the body, as code and size are already handled there; a body type that no overload accepts
// fails to compile.
struct BodyWriter {
    ByteWriter& w;

    void operator()(const ParamObject& p) {
        w.s16(p.oiList);
        w.s16(p.oi);
        w.s16(p.type);
    }
    void operator()(const ParamTime& p) {
        w.i32(p.timer);
        w.i32(p.loops);
    }
    void operator()(const ParamShort& p) { w.u16(p.value); }
    void operator()(const ParamInt& p) { w.i32(p.value); }
    void operator()(const ParamSample& p) {
        w.u16(p.sndHandle);
        w.u16(p.sndFlags);
    }
    void operator()(const ParamCreate& p) {
        position(w, p.pos);
        w.u16(p.cdpHFII);
        w.u16(p.cdpOi);
    }
    void operator()(const ParamEvery& p) {
        w.i32(p.delay);
        w.i32(p.compteur);
    }
    void operator()(const ParamKey& p) { w.u16(p.key); }
    void operator()(const ExpressionDesc& p) {
        w.u16(p.comparaison);
        writeTokens(w, p.tokens);
    }
    void operator()(const ParamPosition& p) { position(w, p.pos); }
    void operator()(const ParamShoot& p) {
        position(w, p.pos);
        w.s16(p.cdpHFII);
        w.s16(p.cdpOi);
        w.zeros(4);
        w.u16(p.shtSpeed);
    }
    void operator()(const ParamZone& p) {
        w.s16(p.x1);
        w.s16(p.y1);
        w.s16(p.x2);
        w.s16(p.y2);
    }
    void operator()(const ParamColour& p) { w.color(p.color); }
    void operator()(const ParamGroup& p) {
        w.u16(p.grpFlags);
        w.u16(p.grpId);
    }
    void operator()(const ParamGroupPointer& p) {
        w.zeros(4);
        w.u16(p.id);
    }
    void operator()(const ParamString& p) { w.string(std::u16string_view(p.string)); }
    void operator()(const ParamCmpTime& p) {
        w.i32(p.timer);
        w.i32(p.loops);
        w.u16(p.comparaison);
    }
    void operator()(const Param2Shorts& p) {
        w.u16(p.value1);
        w.u16(p.value2);
    }
    void operator()(const ParamExtension& p) {
        // The 6 covers this inner size field and the four zero bytes: 10 bytes of data are stored
        // with size 16. The parameter's own size is separate and is patched later.
        const size_t size = p.data.size() + 6;
        checkU16(size, "extension parameter data");
        w.u16(p.size.value_or(static_cast<int>(size)));
        w.zeros(4);
        w.raw(p.data);
    }
    void operator()(const ParamRaw& p) { w.raw(p.body); }
};

// Patches the u16 size at the record's start.
void patchSize(ByteWriter& w, size_t start, std::optional<int> size, const char* what) {
    // The size counts from the size field itself, so its two bytes are included. The real length
    // is checked even when a given size replaces it.
    const size_t actual = w.size() - start;
    checkU16(actual, what);
    w.patchU16(start, size.value_or(static_cast<int>(actual)));
}

// Writes 12 bytes. With the size field in front, an action's parameters start at offset 14; a
// condition's start at 16, after its identifier.
template <class Desc> void eventHeader(ByteWriter& w, const Desc& d) {
    w.i32(d.code);
    w.s16(d.oi);
    w.s16(d.oiList);
    w.u8(d.flags);
    w.u8(d.flags2);
    w.u8(d.nParams.value_or(static_cast<int>(d.params.size())));
    w.u8(d.defType);
}

template <class Desc> void eventParams(ByteWriter& w, const Desc& d) {
    for (const auto& p : d.params)
        writeParam(w, p);
    // Trailing bytes go out before patchSize runs, so they count towards the record's size.
    w.raw(d.trailing);
}

} // namespace

TokenDesc token(int32_t code, std::vector<uint8_t> data) {
    return {code, std::move(data), std::nullopt};
}

TokenDesc endToken() {
    return token(0, {});
}

TokenDesc longToken(int32_t value) {
    ByteWriter b;
    b.i32(value);
    return token(codes::CODE_LONG, b.take());
}

TokenDesc doubleToken(double value) {
    ByteWriter b;
    b.fixed32(value);
    return token(codes::CODE_DOUBLE, b.take());
}

// The text is encoded here and later copied as raw bytes, so unicode must match the mode of the
// writer that receives the token.
TokenDesc stringToken(std::u16string_view text, bool unicode) {
    ByteWriter b(unicode);
    b.string(text);
    return token(codes::CODE_STRING, b.take());
}

TokenDesc globalToken(int32_t code, int number) {
    ByteWriter b;
    b.zeros(4);
    b.u16(number);
    return token(code, b.take());
}

// The data is 4 bytes without a number and 6 with one, so the token's stored size is 10 or 12.
TokenDesc objectToken(int32_t code, int oi, int oiList, std::optional<int> number) {
    ByteWriter b;
    b.s16(oi);
    b.s16(oiList);
    if (number) b.u16(*number);
    return token(code, b.take());
}

ParamDesc param(int code, ParamBody body, std::vector<uint8_t> trailing) {
    return {code, std::move(body), std::move(trailing), std::nullopt};
}

// Nothing is added after the last token; a list that needs an end token must contain endToken()
// itself.
void writeTokens(ByteWriter& w, std::span<const TokenDesc> tokens) {
    for (const auto& t : tokens) {
        w.i32(t.code);
        // Code 0 is stored as the bare code, with no size or data after it.
        if (t.code == 0) continue;
        // The 6 is the 4-byte code plus this 2-byte size: a long token with 4 bytes of data has
        // size 10.
        const size_t size = t.data.size() + 6;
        checkU16(size, "expression token");
        w.u16(t.size.value_or(static_cast<int>(size)));
        w.raw(t.data);
    }
}

void writeParam(ByteWriter& w, const ParamDesc& param) {
    const size_t start = w.size();
    w.u16(0);
    w.u16(param.code);
    std::visit(BodyWriter{w}, param.body);
    w.raw(param.trailing);
    patchSize(w, start, param.size, "parameter");
}

void writeCondition(ByteWriter& w, const ConditionDesc& cnd) {
    const size_t start = w.size();
    w.u16(0);
    eventHeader(w, cnd);
    w.u16(cnd.identifier);
    eventParams(w, cnd);
    patchSize(w, start, cnd.size, "condition");
}

void writeAction(ByteWriter& w, const ActionDesc& act) {
    const size_t start = w.size();
    w.u16(0);
    eventHeader(w, act);
    eventParams(w, act);
    patchSize(w, start, act.size, "action");
}

void writeEventLine(ByteWriter& w, const EventLineDesc& line) {
    const size_t start = w.size();
    w.s16(0);
    w.u8(line.nCond.value_or(static_cast<int>(line.conditions.size())));
    w.u8(line.nAct.value_or(static_cast<int>(line.actions.size())));
    w.u16(line.flags);
    w.zeros(2);
    w.i32(line.inhibit);
    w.i32(line.inhibitCpt);
    for (const auto& c : line.conditions)
        writeCondition(w, c);
    for (const auto& a : line.actions)
        writeAction(w, a);
    w.raw(line.trailing);
    const size_t actual = w.size() - start;
    // The limit is half that of the other records because the size is stored as a negative 16-bit
    // number. A line without conditions, actions or trailing bytes is 16 bytes long and is stored
    // as -16, or 0xFFF0.
    if (actual > 0x7FFF) throw std::length_error("event line is too large for its 16-bit size");
    // Stored negated.
    w.patchU16(start, -line.size.value_or(static_cast<int>(actual)));
}

void writeEventHeader(ByteWriter& w, const EventBlockDesc& block) {
    marker(w, "ER>>");
    w.u16(block.maxObjects);
    w.u16(block.maxOi);
    w.u16(block.nPlayers);
    // These counts come from the description as they are; conditionCounts can work them out from
    // the lines, but is not called here.
    for (int n : block.nConditions)
        w.u16(n);
    w.u16(block.nQualifiers.value_or(static_cast<int>(block.qualifiers.size())));
    for (const auto& q : block.qualifiers) {
        w.s16(q.qOi);
        w.s16(q.qType);
    }
}

void writeEventCount(ByteWriter& w, int nEvents) {
    marker(w, "ERes");
    w.i32(4); // the size of what follows; the reader skips it
    w.i32(nEvents);
}

void writeEventLines(ByteWriter& w, std::span<const EventLineDesc> lines) {
    marker(w, "ERev");
    const size_t sizeAt = w.size();
    w.i32(0); // the size of what follows; the reader skips it
    w.i32(static_cast<int64_t>(lines.size()));
    for (const auto& line : lines)
        writeEventLine(w, line);
    // The 4 leaves out the size field but not the line count, so a block without lines stores 4.
    w.patchI32(sizeAt, static_cast<int64_t>(w.size() - sizeAt - 4));
}

void writeEventEnd(ByteWriter& w) {
    marker(w, "<<ER");
}

// Finds the highest condition number used for each kind from -7 to 9, stored at index kind + 7.
// Kinds from 0 up count from the extension base: with a base of 80, number -83 of kind 2 gives 83
// - 80 = 3 at index 9. Numbers up to the base are skipped for those kinds, and an unused kind
// stays 0.
std::array<int, 17> conditionCounts(std::span<const EventLineDesc> lines) {
    std::array<int, 17> counts{};
    for (const auto& line : lines) {
        for (const auto& c : line.conditions) {
            const int kind = codes::kind(c.code);
            const int n = -codes::number(c.code);
            if (n < 1) continue;
            if (kind >= -7 && kind <= -1)
                counts[static_cast<size_t>(kind + 7)] = std::max(counts[static_cast<size_t>(kind + 7)], n);
            else if (kind >= 0 && kind <= 9 && n > codes::EVENTS_EXTBASE)
                counts[static_cast<size_t>(kind + 7)] =
                    std::max(counts[static_cast<size_t>(kind + 7)], n - codes::EVENTS_EXTBASE);
        }
    }
    return counts;
}

// The four parts must keep this order. If a record is too large, the exception leaves before
// take(), so the caller never receives a partial block.
std::vector<uint8_t> writeEventBlock(const EventBlockDesc& block, bool unicode) {
    ByteWriter w(unicode);
    writeEventHeader(w, block);
    writeEventCount(w, block.nEvents.value_or(static_cast<int>(block.lines.size())));
    writeEventLines(w, block.lines);
    writeEventEnd(w);
    return w.take();
}

} // namespace writer
