/*
 * Turns condition records into objects and supplies the selection loops that conditions share.
 * create reads a record's size and code, looks the code up in a table of makers, reads the
 * remaining fields into a plain CCnd and lets the maker move them into the class for that code.
 * That class can refuse the record through specialise, which leaves no object. At run time
 * evaObject and evaExpObject walk the selected objects of evtOiList, with the test itself supplied
 * by the caller through a small interface.
 */
#include "Conditions/CCnd.h"

#include "Conditions/CCndExtension.h"
#include "Conditions/CND_CCOUNTER.h"
#include "Conditions/CND_CHOOSEALLINZONE_OLD.h"
#include "Conditions/CND_COMPAREGDBL.h"
#include "Conditions/CND_COMPAREGINT.h"
#include "Conditions/CND_ENDGROUP.h"
#include "Conditions/CND_EVERY2.h"
#include "Conditions/CND_EXTANIMENDOF.h"
#include "Conditions/CND_EXTANIMPLAYING.h"
#include "Conditions/CND_EXTCMPFRAME.h"
#include "Conditions/CND_EXTCMPVAR.h"
#include "Conditions/CND_EXTHIDDEN.h"
#include "Conditions/CND_EXTSHOWN.h"
#include "Conditions/CND_GROUP.h"
#include "Conditions/CND_MCLICKONOBJECT.h"
#include "Conditions/CND_MONOBJECT.h"
#include "Conditions/CND_MOUSEWHEELDOWN.h"
#include "Conditions/CND_MOUSEWHEELUP.h"
#include "Conditions/CND_NOSAMPLAYING.h"
#include "Conditions/CND_NOTALWAYS.h"
#include "Conditions/CND_ONCE.h"
#include "Conditions/CND_START.h"
#include "Conditions/CND_TIMERSUP.h"
#include "Conditions/IEvaExpObject.h"
#include "Conditions/IEvaObject.h"
#include "Events/CEventProgram.h"
#include "Events/CodeTable.h"
#include "Expressions/CExpressionEvaluator.h"
#include "OI/COI.h"
#include "Params/CParamExpression.h"
#include "RunLoop/CRun.h"
#include "Services/CFile.h"
#include "Services/RecordBounds.h"

namespace {

// Takes the record read so far; null when the record does not qualify.
using Maker = std::unique_ptr<CCnd> (*)(CCnd&& record);

// T must derive from CCnd and be default constructible. The assignment fills just the CCnd part,
// so fields that T adds keep their defaults until specialise sets them from the parameters, which
// is why it runs after the move.
template <class T> std::unique_ptr<CCnd> make(CCnd&& record) {
    auto cnd = std::make_unique<T>();
    static_cast<CCnd&>(*cnd) = std::move(record);
    if (!cnd->specialise()) return nullptr;
    return cnd;
}

// The classes not listed here with a maker come later; each is then given
// its maker in place of the null below.
const codetable::CodeTable<Maker>& conditionTable() {
    // Built once, on the first call, and constant from then on.
    static const auto table = [] {
        codetable::CodeTable<Maker> t;
        constexpr int SYS = COI::OBJ_SYSTEM;

        // Stage 1: whole codes with a class.
        t.full(SYS, -6, make<CND_ONCE>);
        t.full(SYS, -7, make<CND_NOTALWAYS>);
        t.full(SYS, -10, make<CND_GROUP>);
        t.full(SYS, -11, make<CND_ENDGROUP>);
        t.full(SYS, -28, make<CND_COMPAREGINT_EQ>);
        t.full(SYS, -29, make<CND_COMPAREGINT_NE>);
        t.full(SYS, -30, make<CND_COMPAREGINT_LE>);
        t.full(SYS, -31, make<CND_COMPAREGINT_LT>);
        t.full(SYS, -32, make<CND_COMPAREGINT_GE>);
        t.full(SYS, -33, make<CND_COMPAREGINT_GT>);
        t.full(SYS, -34, make<CND_COMPAREGDBL_EQ>);
        t.full(SYS, -35, make<CND_COMPAREGDBL_NE>);
        t.full(SYS, -36, make<CND_COMPAREGDBL_LE>);
        t.full(SYS, -37, make<CND_COMPAREGDBL_LT>);
        t.full(SYS, -38, make<CND_COMPAREGDBL_GE>);
        t.full(SYS, -39, make<CND_COMPAREGDBL_GT>);
        t.full(COI::OBJ_SPEAKER, -3, make<CND_NOSAMPLAYING>);
        t.full(COI::OBJ_GAME, -1, make<CND_START>);
        t.full(COI::OBJ_TIMER, -1, make<CND_TIMERSUP>);
        t.full(COI::OBJ_TIMER, -8, make<CND_EVERY2>);
        t.full(COI::OBJ_CREATE, -6, make<CND_CHOOSEALLINZONE_OLD>);
        t.full(COI::OBJ_KEYBOARD, -4, make<CND_MONOBJECT>);
        t.full(COI::OBJ_KEYBOARD, -7, make<CND_MCLICKONOBJECT>);
        t.full(COI::OBJ_KEYBOARD, -11, make<CND_MOUSEWHEELUP>);
        t.full(COI::OBJ_KEYBOARD, -12, make<CND_MOUSEWHEELDOWN>);
        t.full(COI::OBJ_COUNTER, -81, make<CND_CCOUNTER>);

        // Stage 1: whole codes without a class.
        t.full(SYS, -1, -5, nullptr);
        t.full(SYS, -8, -9, nullptr);
        t.full(SYS, -12, nullptr);
        t.full(SYS, -16, nullptr);
        t.full(SYS, -20, nullptr);
        t.full(SYS, -23, -26, nullptr);
        t.full(SYS, -40, nullptr);
        t.full(COI::OBJ_SPEAKER, -1, nullptr);
        t.full(COI::OBJ_SPEAKER, -6, nullptr);
        t.full(COI::OBJ_SPEAKER, -8, -9, nullptr);
        t.full(COI::OBJ_GAME, -2, -6, nullptr);
        t.full(COI::OBJ_GAME, -8, nullptr);
        t.full(COI::OBJ_TIMER, -2, -7, nullptr);
        t.full(COI::OBJ_CREATE, -1, -5, nullptr);
        t.full(COI::OBJ_CREATE, -7, -8, nullptr);
        t.full(COI::OBJ_CREATE, -11, -23, nullptr);
        t.full(COI::OBJ_KEYBOARD, -1, -3, nullptr);
        t.full(COI::OBJ_KEYBOARD, -5, -6, nullptr);
        t.full(COI::OBJ_KEYBOARD, -8, -10, nullptr);
        t.full(COI::OBJ_PLAYER, -1, -6, nullptr);
        t.full(COI::OBJ_SPR, -81, nullptr);
        t.full(COI::OBJ_QUEST, -81, -83, nullptr);
        t.full(COI::OBJ_ZUB, -81, -84, nullptr);

        // Stage 2: by number, whatever the kind.
        t.byNumber(-1, make<CND_EXTCMPFRAME>);
        t.byNumber(-2, make<CND_EXTANIMENDOF>);
        t.byNumber(-3, make<CND_EXTANIMPLAYING>);
        t.byNumber(-4, -27, nullptr);
        t.byNumber(-28, make<CND_EXTHIDDEN>);
        t.byNumber(-29, make<CND_EXTSHOWN>);
        t.byNumber(-30, -41, nullptr);
        t.byNumber(-42, make<CND_EXTCMPVARINT>);
        t.byNumber(-43, make<CND_EXTCMPVARDBL>);
        // CCndExtension keeps the base specialise, which accepts any record, so a number that ends
        // up here is not refused for its parameters.
        t.otherwise(make<CCndExtension>);
        return t;
    }();
    return table;
}

} // namespace

std::unique_ptr<CCnd> CCnd::create(CFile& file, size_t end) {
    // Taken before the size is read, because HEAD_SIZE counts the size field as part of the
    // record.
    const size_t start = file.getFilePointer();
    records::need(file, end, 2, "condition size");
    const size_t recordEnd = records::recordEnd(start, file.readAShort(), HEAD_SIZE, end, "condition");
    const int32_t code = file.readAInt();

    std::unique_ptr<CCnd> cnd;
    if (const Maker make = conditionTable().find(code)) {
        CCnd record;
        record.evtCode = code;
        // These reads follow the order of the fields in the record, so they cannot be swapped.
        record.loadHeader(file);
        record.evtIdentifier = file.readAShort();
        record.loadParams(file, recordEnd);
        cnd = make(std::move(record));
    }
    // Also reached when a maker exists but specialise refused the record.
    if (!cnd) file.debug("*** Missing condition!");
    // Puts the reader at the record's end however much of it was read, so a skipped condition does
    // not upset those after it.
    file.seek(recordEnd);
    return cnd;
}

// A class that overrides neither evaluation never holds.
bool CCnd::eva1(CRun*, CObject*) {
    return false;
}

bool CCnd::eva2(CRun*) {
    return false;
}

bool CCnd::specialise() {
    return true;
}

// The count starts at the number selected and drops by one for each object that fails, which also
// leaves the selection: with 3 selected and 1 failing, n ends at 2 and the answer is true.
bool CCnd::evaObject(CRun* rhPtr, IEvaObject& test) {
    CEventProgram& prog = *rhPtr->rhEvtProg;
    CObject* object = prog.evt_FirstObject(evtOiList);
    int n = prog.evtNSelectedObjects;
    for (; object != nullptr; object = prog.evt_NextObject()) {
        if (test.evaObjectRoutine(object)) continue;
        --n;
        prog.evt_DeleteCurrentObject();
    }
    return n != 0;
}

// Works like evaObject, but the test also receives the value of parameter 0 as an int and its
// comparison code. The value is computed inside the loop since an expression may give another
// result for another object.
bool CCnd::evaExpObject(CRun* rhPtr, IEvaExpObject& test) {
    // Stays null when there is no parameter or the first is not an expression; the selection is
    // then emptied and the answer is false, negated or not.
    auto* expression =
        evtParams.empty() ? nullptr : dynamic_cast<CParamExpression*>(evtParams[0].get());
    CEventProgram& prog = *rhPtr->rhEvtProg;
    CObject* object = prog.evt_FirstObject(evtOiList);
    int n = prog.evtNSelectedObjects;
    for (; object != nullptr; object = prog.evt_NextObject()) {
        // A record without its expression keeps nothing.
        if (expression != nullptr &&
            test.evaExpRoutine(object, rhPtr->evaluator->get_EventExpressionInt(expression),
                               expression->comparaison))
            continue;
        --n;
        prog.evt_DeleteCurrentObject();
    }
    return n != 0;
}
