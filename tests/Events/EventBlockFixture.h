// Shared by the event block and parameter tests: a reader over bytes of its
// own, and a check that a loaded program holds what a description wrote.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "Actions/CAct.h"
#include "Application/CKeyConvert.h"
#include "Conditions/CCnd.h"
#include "Events/CEventProgram.h"
#include "Expressions/CExpOi.h"
#include "Expressions/EXP_DOUBLE.h"
#include "Expressions/EXP_EXTVAR.h"
#include "Expressions/EXP_LONG.h"
#include "Params/PARAM_2SHORTS.h"
#include "Params/PARAM_CMPTIME.h"
#include "Params/PARAM_COLOUR.h"
#include "Params/PARAM_CREATE.h"
#include "Params/PARAM_EVERY.h"
#include "Params/PARAM_EXPRESSION.h"
#include "Params/PARAM_EXTENSION.h"
#include "Params/PARAM_GROUP.h"
#include "Params/PARAM_GROUPOINTER.h"
#include "Params/PARAM_INT.h"
#include "Params/PARAM_KEY.h"
#include "Params/PARAM_OBJECT.h"
#include "Params/PARAM_POSITION.h"
#include "Params/PARAM_SAMPLE.h"
#include "Params/PARAM_SHOOT.h"
#include "Params/PARAM_SHORT.h"
#include "Params/PARAM_STRING.h"
#include "Params/PARAM_TIME.h"
#include "Params/PARAM_ZONE.h"
#include "Services/ByteArray.h"
#include "Services/CFile.h"
#include "writer/ByteWriter.h"
#include "writer/EventWriter.h"

namespace eventtest {

// Owns its bytes, so reads past them are caught by the sanitizer.
struct Reader {
    // Members are initialised in the order they are declared, whatever the order written here, so
    // bytes must stay before array and array before file.
    explicit Reader(std::vector<uint8_t> b, bool unicode = false)
        : bytes(std::move(b)), array{bytes}, file(&array) {
        file.setUnicode(unicode);
    }
    // The file is given the address of this object's own array. A copy would have a file pointing
    // into the original, so copying is ruled out, and moving with it.
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    std::vector<uint8_t> bytes;
    ByteArray array;
    CFile file;
};

// Writes one condition or action record followed by padding and reads it
// back with its maker; the reader must land at the record's end. The
// maker's debug lines go to lines when given.
template <class Made, class Desc>
std::unique_ptr<Made> readRecord(const Desc& d, std::vector<std::string>* lines = nullptr) {
    writer::ByteWriter w;
    // The description's type picks the writer at compile time: an ActionDesc is written as an
    // action, any other type as a condition.
    if constexpr (std::is_same_v<Desc, writer::ActionDesc>)
        writer::writeAction(w, d);
    else
        writer::writeCondition(w, d);
    // Noted before the padding is added, so it is the position at which the record ends.
    const size_t size = w.size();
    std::vector<uint8_t> bytes = w.take();
    // Padding gives a maker that reads too far something to read, so the mistake shows as a wrong
    // file position and not as an end of data.
    bytes.insert(bytes.end(), 8, 0xEE);
    Reader r(bytes);
    // A sink is installed even when no list is given; the lines are then dropped.
    r.file.setDebugSink([lines](std::string_view l) {
        if (lines) lines->emplace_back(l);
    });
    // The limit passed includes the padding, so it does not stop the maker at the record's end.
    // The position check does that.
    auto made = Made::create(r.file, bytes.size());
    EXPECT_EQ(r.file.getFilePointer(), size);
    return made;
}

// The reader is gone when this returns, so what callers check is what the program holds on its
// own. The position is only required to lie within the block.
inline std::unique_ptr<CEventProgram> loadBlock(const std::vector<uint8_t>& bytes, bool unicode = false) {
    Reader r(bytes, unicode);
    auto program = std::make_unique<CEventProgram>();
    program->load(r.file, r.bytes.size());
    EXPECT_LE(r.file.getFilePointer(), r.bytes.size());
    return program;
}

// Gives the parameter as class T. A parameter of another class is reported without ending the
// test, and a default T is returned so that the caller's field checks can go on without a null. T
// therefore needs a default constructor.
template <class T> const T& as(const CParam& p) {
    const T* t = dynamic_cast<const T*>(&p);
    if (!t)
        ADD_FAILURE() << "parameter code " << p.code << " is a " << typeid(p).name() << ", not "
                      << typeid(T).name();
    // One instance for each T, static so that the returned reference stays valid.
    static const T empty{};
    return t ? *t : empty;
}

// Shared by the position, create and shoot parameters, which all carry these fields through
// CPosition.
inline void expectPosition(const CPosition& p, const writer::PositionDesc& d) {
    EXPECT_EQ(p.posOINUMParent, d.posOINUMParent);
    EXPECT_EQ(p.posFlags, d.posFlags);
    EXPECT_EQ(p.posX, d.posX);
    EXPECT_EQ(p.posY, d.posY);
    EXPECT_EQ(p.posSlope, d.posSlope);
    EXPECT_EQ(p.posAngle, d.posAngle);
    EXPECT_EQ(p.posDir, d.posDir);
    EXPECT_EQ(p.posTypeParent, d.posTypeParent);
    EXPECT_EQ(p.posOiList, d.posOiList);
    EXPECT_EQ(p.posLayer, d.posLayer);
}

// The value a token description carries in its bytes, little-endian.
inline int64_t dataInt(const std::vector<uint8_t>& data, size_t at, size_t bytes, bool sign) {
    uint64_t v = 0;
    // Stops where the data ends, so bytes that are not there count as zero.
    for (size_t i = 0; i < bytes && at + i < data.size(); ++i)
        v |= static_cast<uint64_t>(data[at + i]) << (8 * i);
    // Extends the sign when the top bit of the field is set. The bytes FE FF read as two signed
    // bytes give 0xFFFE; bit 15 is set, the bits above are filled with ones, and the result is -2.
    // Eight bytes need no filling, and a shift by 64 would be undefined.
    if (sign && bytes < 8 && (v >> (8 * bytes - 1)) != 0) v |= ~uint64_t{0} << (8 * bytes);
    return static_cast<int64_t>(v);
}

// Each token is an object of its code's class holding the payload the
// description wrote; tokens whose code has no class are empty entries.
inline void expectTokens(const CParamExpression& e, const std::vector<writer::TokenDesc>& tokens) {
    // A fatal check leaves only this function; the caller carries on with its next parameter.
    ASSERT_EQ(e.tokens.size(), tokens.size());
    for (size_t i = 0; i < tokens.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "token " << i);
        const auto& d = tokens[i];
        ASSERT_TRUE(e.tokens[i]);
        EXPECT_EQ(e.tokens[i]->code, d.code);
        const CExp* t = e.tokens[i].get();
        // The casts are tried one by one and are not exclusive, so a token is checked against
        // every class it belongs to. A token that matches none has just its code compared.
        if (const auto* l = dynamic_cast<const EXP_LONG*>(t)) {
            EXPECT_EQ(l->value, dataInt(d.data, 0, 4, true));
        }
        if (const auto* r = dynamic_cast<const EXP_DOUBLE*>(t)) {
            // The eight bytes are a signed fixed-point number with 32 fraction bits, hence the
            // division by 2 to the 32nd. 0x180000000 gives 1.5.
            EXPECT_DOUBLE_EQ(r->value, static_cast<double>(dataInt(d.data, 0, 8, true)) / 4294967296.0);
        }
        if (const auto* o = dynamic_cast<const CExpOi*>(t)) {
            EXPECT_EQ(o->oi, dataInt(d.data, 0, 2, true));
            // The object number takes bytes 0 and 1, the list index bytes 2 and 3, and an
            // extension variable's number bytes 4 and 5.
            EXPECT_EQ(o->oiList, dataInt(d.data, 2, 2, true));
        }
        if (const auto* v = dynamic_cast<const EXP_EXTVAR*>(t)) {
            EXPECT_EQ(v->number, dataInt(d.data, 4, 2, false));
        }
    }
}

// Fields as the reader holds them; the descriptions use values that survive
// the signedness of their fields unchanged.
struct ParamChecker {
    const CParam& p;

    // The variant in the description selects the overload by what was written, and as then checks
    // that the loader made the matching class. A new body type needs an overload here, or the
    // visit does not compile.
    void operator()(const writer::ParamObject& d) {
        const auto& o = as<PARAM_OBJECT>(p);
        EXPECT_EQ(o.oiList, d.oiList);
        EXPECT_EQ(o.oi, d.oi);
        EXPECT_EQ(o.type, d.type);
    }
    void operator()(const writer::ParamTime& d) {
        EXPECT_EQ(as<PARAM_TIME>(p).timer, d.timer);
        EXPECT_EQ(as<PARAM_TIME>(p).loops, d.loops);
    }
    void operator()(const writer::ParamShort& d) { EXPECT_EQ(as<PARAM_SHORT>(p).value, d.value); }
    void operator()(const writer::ParamInt& d) {
        EXPECT_EQ(as<PARAM_INT>(p).value, d.value);
        // The description has no second value, so the loaded one must be zero.
        EXPECT_EQ(as<PARAM_INT>(p).value2, 0);
    }
    void operator()(const writer::ParamSample& d) {
        EXPECT_EQ(as<PARAM_SAMPLE>(p).sndHandle, d.sndHandle);
        EXPECT_EQ(as<PARAM_SAMPLE>(p).sndFlags, d.sndFlags);
    }
    void operator()(const writer::ParamCreate& d) {
        const auto& c = as<PARAM_CREATE>(p);
        // Create holds a position as its base, so the same object is passed on before its own
        // fields are compared.
        expectPosition(c, d.pos);
        EXPECT_EQ(c.cdpHFII, d.cdpHFII);
        EXPECT_EQ(c.cdpOi, d.cdpOi);
    }
    void operator()(const writer::ParamEvery& d) {
        EXPECT_EQ(as<PARAM_EVERY>(p).delay, d.delay);
        EXPECT_EQ(as<PARAM_EVERY>(p).compteur, d.compteur);
    }
    void operator()(const writer::ParamKey& d) {
        // The key is converted while loading, so the written code has to pass through the same
        // conversion before the two can be compared.
        EXPECT_EQ(as<PARAM_KEY>(p).key, CKeyConvert::getHostKey(d.key));
    }
    void operator()(const writer::ExpressionDesc& d) {
        const auto& e = as<PARAM_EXPRESSION>(p);
        EXPECT_EQ(e.comparaison, d.comparaison);
        expectTokens(e, d.tokens);
    }
    void operator()(const writer::ParamPosition& d) { expectPosition(as<PARAM_POSITION>(p), d.pos); }
    void operator()(const writer::ParamShoot& d) {
        const auto& s = as<PARAM_SHOOT>(p);
        expectPosition(s, d.pos);
        EXPECT_EQ(s.cdpHFII, d.cdpHFII);
        EXPECT_EQ(s.cdpOi, d.cdpOi);
        EXPECT_EQ(s.shtSpeed, d.shtSpeed);
    }
    void operator()(const writer::ParamZone& d) {
        const auto& z = as<PARAM_ZONE>(p);
        EXPECT_EQ(z.x1, d.x1);
        EXPECT_EQ(z.y1, d.y1);
        EXPECT_EQ(z.x2, d.x2);
        EXPECT_EQ(z.y2, d.y2);
    }
    void operator()(const writer::ParamColour& d) {
        EXPECT_EQ(as<PARAM_COLOUR>(p).color, static_cast<int>(d.color));
    }
    void operator()(const writer::ParamGroup& d) {
        EXPECT_EQ(as<PARAM_GROUP>(p).grpFlags, d.grpFlags);
        EXPECT_EQ(as<PARAM_GROUP>(p).grpId, d.grpId);
    }
    void operator()(const writer::ParamGroupPointer& d) { EXPECT_EQ(as<PARAM_GROUPOINTER>(p).id, d.id); }
    void operator()(const writer::ParamString& d) { EXPECT_EQ(as<PARAM_STRING>(p).string, d.string); }
    void operator()(const writer::ParamCmpTime& d) {
        const auto& c = as<PARAM_CMPTIME>(p);
        EXPECT_EQ(c.timer, d.timer);
        EXPECT_EQ(c.loops, d.loops);
        EXPECT_EQ(c.comparaison, d.comparaison);
    }
    void operator()(const writer::Param2Shorts& d) {
        EXPECT_EQ(as<PARAM_2SHORTS>(p).value1, d.value1);
        EXPECT_EQ(as<PARAM_2SHORTS>(p).value2, d.value2);
    }
    void operator()(const writer::ParamExtension& d) { EXPECT_EQ(as<PARAM_EXTENSION>(p).data, d.data); }
    // Raw bodies stand for codes without a class.
    void operator()(const writer::ParamRaw&) { EXPECT_EQ(typeid(p), typeid(CParam)); }
};

// The code is compared apart from the body, since the body's type alone does not fix it.
inline void expectParam(const CParam* p, const writer::ParamDesc& d) {
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->code, d.code);
    std::visit(ParamChecker{*p}, d.body);
}

// Covers the fields that conditions and actions share; what only one of them has is left to the
// caller.
template <class Desc> void expectEvent(const CEvent* e, const Desc& d) {
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->evtCode, d.code);
    EXPECT_EQ(e->evtOi, d.oi);
    EXPECT_EQ(e->evtOiList, d.oiList);
    EXPECT_EQ(e->evtFlags, d.flags);
    EXPECT_EQ(e->evtFlags2, d.flags2);
    EXPECT_EQ(e->evtDefType, d.defType);
    // The stored count and the number of parameters held are separate values, so both are
    // compared. The second check is fatal because the loop indexes by the description's size.
    EXPECT_EQ(e->evtNParams, static_cast<int>(d.params.size()));
    ASSERT_EQ(e->evtParams.size(), d.params.size());
    for (size_t i = 0; i < d.params.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "parameter " << i);
        expectParam(e->evtParams[i].get(), d.params[i]);
    }
}

// Entries whose code is in missing are expected empty: the program has no
// class for them.
inline void expectLine(const CEventGroup* g, const writer::EventLineDesc& d,
                       const std::set<int32_t>& missing = {}) {
    ASSERT_NE(g, nullptr);
    // The counts include entries without a class, as those keep their place in the line.
    EXPECT_EQ(g->evgNCond, static_cast<int>(d.conditions.size()));
    EXPECT_EQ(g->evgNAct, static_cast<int>(d.actions.size()));
    EXPECT_EQ(g->evgFlags, d.flags);
    EXPECT_EQ(g->evgInhibit, d.inhibit);
    EXPECT_EQ(g->evgInhibitCpt, d.inhibitCpt);
    // Conditions and actions share one list, conditions first. The size is checked fatally before
    // anything is indexed.
    ASSERT_EQ(g->evgEvents.size(), d.conditions.size() + d.actions.size());
    for (size_t i = 0; i < d.conditions.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "condition " << i);
        if (missing.count(d.conditions[i].code)) {
            EXPECT_EQ(g->evgEvents[i], nullptr);
            continue;
        }
        // The cast also proves that the entry was made as a condition and not as an action.
        const auto* c = dynamic_cast<const CCnd*>(g->evgEvents[i].get());
        ASSERT_NE(c, nullptr);
        expectEvent(c, d.conditions[i]);
        EXPECT_EQ(c->evtIdentifier, d.conditions[i].identifier);
    }
    for (size_t i = 0; i < d.actions.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "action " << i);
        if (missing.count(d.actions[i].code)) {
            // Actions are offset by the number of conditions: in a line with two conditions,
            // action 1 is entry 3.
            EXPECT_EQ(g->evgEvents[d.conditions.size() + i], nullptr);
            continue;
        }
        const auto* a = dynamic_cast<const CAct*>(g->evgEvents[d.conditions.size() + i].get());
        ASSERT_NE(a, nullptr);
        expectEvent(a, d.actions[i]);
    }
}

// Compares the lines in order. A fatal failure within one line returns from expectLine only, so
// the lines after it are still checked, and the trace names the line at fault.
inline void expectLines(const CEventProgram& prog, const std::vector<writer::EventLineDesc>& lines,
                        const std::set<int32_t>& missing = {}) {
    EXPECT_EQ(prog.nEvents, static_cast<int>(lines.size()));
    ASSERT_EQ(prog.events.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "line " << i);
        expectLine(prog.events[i].get(), lines[i], missing);
    }
}

} // namespace eventtest
