/*
 * Reads action records and turns each into an object of the class that its code selects. create
 * looks the code up in a table of makers, fills a plain CAct with the header and parameters, and
 * hands it to the maker, which moves it into a new object. The maker may still refuse the record
 * when its parameters do not suit the class. A code without a maker and a refused record both end
 * as null with a debug line, and in each case reading resumes at the record's end.
 */
#include "Actions/CAct.h"

#include <string>

#include "Actions/ACT_ADDVARGDBL.h"
#include "Actions/ACT_ADDVARGINT.h"
#include "Actions/ACT_CVALUE.h"
#include "Actions/ACT_EXTDESTROY.h"
#include "Actions/ACT_EXTFLAG.h"
#include "Actions/ACT_EXTFORCEANIM.h"
#include "Actions/ACT_EXTFORCEFRAME.h"
#include "Actions/ACT_EXTHIDE.h"
#include "Actions/ACT_EXTSETPOS.h"
#include "Actions/ACT_EXTSETTEXTCOLOR.h"
#include "Actions/ACT_EXTSHOW.h"
#include "Actions/ACT_EXTSTARTANIM.h"
#include "Actions/ACT_EXTSTOPANIM.h"
#include "Actions/ACT_EXTVAR.h"
#include "Actions/ACT_GOLEVEL.h"
#include "Actions/ACT_PLAYLOOPSAMPLE.h"
#include "Actions/ACT_PLAYSAMPLE.h"
#include "Actions/ACT_SETFRAMEALPHACOEF.h"
#include "Actions/ACT_SETFRAMEEFFECT.h"
#include "Actions/ACT_SETFRAMERGBCOEF.h"
#include "Actions/ACT_SETSAMPLEMAINPAN.h"
#include "Actions/ACT_SETSAMPLEVOL.h"
#include "Actions/ACT_SETVARGDBL.h"
#include "Actions/ACT_SETVARGINT.h"
#include "Actions/ACT_SKIP.h"
#include "Actions/ACT_SPRSETSCALE.h"
#include "Actions/ACT_STOPSPESAMPLE.h"
#include "Actions/ACT_SUBVARGDBL.h"
#include "Actions/ACT_SUBVARGINT.h"
#include "Actions/CActExtension.h"
#include "Events/CodeTable.h"
#include "Events/EventCodes.h"
#include "Events/ConstantOperand.h"
#include "Expressions/EXP_DOUBLE.h"
#include "Expressions/EXP_LONG.h"
#include "OI/COI.h"
#include "Services/CFile.h"
#include "Services/RecordBounds.h"

namespace {

// Takes the record read so far; null when the record does not qualify.
using Maker = std::unique_ptr<CAct> (*)(CAct&& record);

// The usual maker. The record has to be moved in before specialise runs, because specialise reads
// evtParams of the new object. When it refuses, the object and the record it took are destroyed
// together.
template <class T> std::unique_ptr<CAct> make(CAct&& record) {
    auto act = std::make_unique<T>();
    // Assigns the CAct part alone; fields that T adds keep their defaults until specialise fills
    // them.
    static_cast<CAct&>(*act) = std::move(record);
    if (!act->specialise()) return nullptr;
    return act;
}

using codes::CODE_DOUBLE;
using codes::CODE_LONG;
constexpr int PARAM_VALUE_BY_EXPRESSION = 53;

// A token that combines two operands: codes from 1 to 0x13FFFF. A token
// without a class (null) may be one.
bool isOperator(const CExp* token) {
    return token == nullptr || (token->code > 0 && token->code < 0x140000);
}

// Alterable values: the constant's kind picks the class; a value number
// given by an expression, or an operand that is not a lone constant, makes
// no object.
template <class Int, class Dbl> std::unique_ptr<CAct> makeAlterable(CAct&& record) {
    if (record.evtParams.size() < 2 || !record.evtParams[0] ||
        record.evtParams[0]->code == PARAM_VALUE_BY_EXPRESSION)
        return nullptr;
    const auto number = constant::shortValue(record, 0);
    const CParamExpression* exp = constant::expression(record, 1);
    // A lone constant shows as exactly two tokens: the constant and one that is not an operator. A
    // null second token counts as an operator, so it is refused as well.
    if (!number || exp == nullptr || exp->tokens.size() != 2 || !exp->tokens[0] || isOperator(exp->tokens[1].get()))
        return nullptr;
    // The code and the class are both checked, so a token that has the code but another class
    // makes no object. num and value are set here directly, and specialise is not called.
    if (exp->tokens[0]->code == CODE_LONG) {
        const auto* c = dynamic_cast<const EXP_LONG*>(exp->tokens[0].get());
        if (c == nullptr) return nullptr;
        auto act = std::make_unique<Int>();
        // Reads the 16-bit number as unsigned: -1 becomes 65535 and not a negative index.
        act->num = *number & 0xFFFF;
        act->value = c->value;
        static_cast<CAct&>(*act) = std::move(record);
        return act;
    }
    if (exp->tokens[0]->code == CODE_DOUBLE) {
        const auto* c = dynamic_cast<const EXP_DOUBLE*>(exp->tokens[0].get());
        if (c == nullptr) return nullptr;
        auto act = std::make_unique<Dbl>();
        act->num = *number & 0xFFFF;
        act->value = c->value;
        static_cast<CAct&>(*act) = std::move(record);
        return act;
    }
    return nullptr;
}

// Alterable flags: an integer constant first, not followed by an operator.
template <class T> std::unique_ptr<CAct> makeFlag(CAct&& record) {
    // Looser than makeAlterable: the operand is parameter 0, and only the token after the constant
    // is tested, so a list of one token or of more than two can pass.
    const CParamExpression* exp = constant::expression(record, 0);
    if (exp == nullptr || exp->tokens.empty() || !exp->tokens[0] || exp->tokens[0]->code != CODE_LONG)
        return nullptr;
    if (exp->tokens.size() > 1 && isOperator(exp->tokens[1].get())) return nullptr;
    const auto* c = dynamic_cast<const EXP_LONG*>(exp->tokens[0].get());
    if (c == nullptr) return nullptr;
    auto act = std::make_unique<T>();
    // The low five bits of the constant choose the flag: 3 gives 8, and so does 35, while -1 gives
    // the top bit. The mask keeps the shift below 32, beyond which it would be undefined.
    act->mask = static_cast<int>(1u << (static_cast<uint32_t>(c->value) & 31));
    static_cast<CAct&>(*act) = std::move(record);
    return act;
}

// The classes not listed here with a maker come later; each is then given
// its maker in place of the null below. Numbers 31 to 33 and 35 to 37 of
// stage 2 take their class from the form of their operand (alterable
// values and flags).
const codetable::CodeTable<Maker>& actionTable() {
    // Built on the first call and kept for the rest of the run; the language guarantees a single
    // initialisation of a local static.
    static const auto table = [] {
        codetable::CodeTable<Maker> t;
        constexpr int SYS = COI::OBJ_SYSTEM;

        // Stage 1: whole codes with a class.
        t.full(SYS, 0, make<ACT_SKIP>);
        t.full(SYS, 23, 24, make<ACT_SKIP>);
        t.full(SYS, 27, make<ACT_SETVARGINT>);
        t.full(SYS, 29, make<ACT_SETVARGDBL>);
        t.full(SYS, 31, make<ACT_ADDVARGINT>);
        t.full(SYS, 33, make<ACT_ADDVARGDBL>);
        t.full(SYS, 35, make<ACT_SUBVARGINT>);
        t.full(SYS, 37, make<ACT_SUBVARGDBL>);
        t.full(COI::OBJ_SPEAKER, 0, make<ACT_PLAYSAMPLE>);
        t.full(COI::OBJ_SPEAKER, 4, make<ACT_PLAYLOOPSAMPLE>);
        t.full(COI::OBJ_SPEAKER, 6, make<ACT_STOPSPESAMPLE>);
        t.full(COI::OBJ_SPEAKER, 21, make<ACT_SETSAMPLEVOL>);
        t.full(COI::OBJ_SPEAKER, 22, make<ACT_SETSAMPLEMAINPAN>);
        t.full(COI::OBJ_GAME, 2, make<ACT_GOLEVEL>);
        t.full(COI::OBJ_GAME, 32, make<ACT_SETFRAMEEFFECT>);
        t.full(COI::OBJ_GAME, 33, 34, make<ACT_SKIP>);
        t.full(COI::OBJ_GAME, 35, make<ACT_SETFRAMEALPHACOEF>);
        t.full(COI::OBJ_GAME, 36, make<ACT_SETFRAMERGBCOEF>);
        t.full(COI::OBJ_SPR, 85, make<ACT_SPRSETSCALE>);
        t.full(COI::OBJ_COUNTER, 80, make<ACT_CSETVALUE>);
        t.full(COI::OBJ_COUNTER, 81, make<ACT_CADDVALUE>);
        t.full(COI::OBJ_COUNTER, 82, make<ACT_CSUBVALUE>);

        // Stage 1: whole codes without a class.
        t.full(SYS, 1, nullptr);
        t.full(SYS, 3, 7, nullptr);
        t.full(SYS, 14, 17, nullptr);
        t.full(SYS, 19, nullptr);
        for (int n : {28, 30, 32, 34, 36, 38})
            t.full(SYS, n, nullptr);
        t.full(COI::OBJ_SPEAKER, 1, nullptr);
        t.full(COI::OBJ_SPEAKER, 7, 8, nullptr);
        t.full(COI::OBJ_SPEAKER, 11, 20, nullptr);
        t.full(COI::OBJ_SPEAKER, 23, 25, nullptr);
        t.full(COI::OBJ_SPEAKER, 30, 31, nullptr);
        t.full(COI::OBJ_GAME, 0, 1, nullptr);
        t.full(COI::OBJ_GAME, 3, 9, nullptr);
        t.full(COI::OBJ_GAME, 16, 18, nullptr);
        t.full(COI::OBJ_GAME, 21, 27, nullptr);
        t.full(COI::OBJ_GAME, 31, nullptr);
        t.full(COI::OBJ_TIMER, 0, 2, nullptr);
        t.full(COI::OBJ_CREATE, 0, 1, nullptr);
        t.full(COI::OBJ_KEYBOARD, 0, 1, nullptr);
        t.full(COI::OBJ_PLAYER, 0, 10, nullptr);
        t.full(COI::OBJ_SPR, 80, 84, nullptr);
        t.full(COI::OBJ_SPR, 86, 88, nullptr);
        t.full(COI::OBJ_TEXT, 80, 88, nullptr);
        t.full(COI::OBJ_QUEST, 80, nullptr);
        t.full(COI::OBJ_COUNTER, 83, 86, nullptr);
        t.full(COI::OBJ_ZUB, 80, 84, nullptr);
        t.full(COI::OBJ_ZUB, 86, 94, nullptr);

        // Stage 2: by number, whatever the kind.
        t.byNumber(1, 79, nullptr);
        t.byNumber(62, make<ACT_SKIP>);
        t.byNumber(64, make<ACT_SKIP>);
        t.byNumber(67, make<ACT_SKIP>);
        t.byNumber(1, make<ACT_EXTSETPOS>);
        t.byNumber(15, make<ACT_EXTSTOPANIM>);
        t.byNumber(16, make<ACT_EXTSTARTANIM>);
        t.byNumber(17, make<ACT_EXTFORCEANIM>);
        t.byNumber(24, make<ACT_EXTDESTROY>);
        t.byNumber(26, make<ACT_EXTHIDE>);
        t.byNumber(27, make<ACT_EXTSHOW>);
        // The kind of the constant is known only once the record is read, so one number serves an
        // int class and a real class.
        t.byNumber(31, makeAlterable<ACT_EXTSETVARINT, ACT_EXTSETVARDBL>);
        t.byNumber(32, makeAlterable<ACT_EXTADDVARINT, ACT_EXTADDVARDBL>);
        t.byNumber(33, makeAlterable<ACT_EXTSUBVARINT, ACT_EXTSUBVARDBL>);
        t.byNumber(35, makeFlag<ACT_EXTSETFLAGINT>);
        t.byNumber(36, makeFlag<ACT_EXTCLRFLAGINT>);
        t.byNumber(37, makeFlag<ACT_EXTCHGFLAGINT>);
        t.byNumber(40, make<ACT_EXTFORCEFRAME>);
        t.byNumber(56, make<ACT_EXTSETTEXTCOLOR>);
        // Takes what the entries above leave over, so a code that must stay without a class needs
        // its own null entry.
        t.otherwise(make<CActExtension>);
        return t;
    }();
    return table;
}

} // namespace

std::unique_ptr<CAct> CAct::create(CFile& file, size_t end) {
    const size_t start = file.getFilePointer();
    // The two bytes of the size must lie inside the line before they are read.
    records::need(file, end, 2, "action size");
    // The size counts from start, the position of the size field itself, not from the position
    // after it.
    const size_t recordEnd = records::recordEnd(start, file.readAShort(), HEAD_SIZE, end, "action");
    const int32_t code = file.readAInt();

    std::unique_ptr<CAct> act;
    // With no maker the header and parameters are not parsed at all; the seek below skips them.
    if (const Maker make = actionTable().find(code)) {
        CAct record;
        record.evtCode = code;
        record.loadHeader(file);
        record.loadParams(file, recordEnd);
        // record is moved from after this call, which is why the debug line uses the separate
        // code.
        act = make(std::move(record));
    }
    if (!act) file.debug("*** Missing action! code " + std::to_string(code));
    // Done whether or not an object was made, and however far loadParams read, so that the next
    // record starts at the right place.
    file.seek(recordEnd);
    return act;
}

void CAct::execute(CRun*) {}

// Accepts by default, so a class without an override, such as ACT_GOLEVEL, has to test its
// parameters in execute.
bool CAct::specialise() {
    return true;
}
