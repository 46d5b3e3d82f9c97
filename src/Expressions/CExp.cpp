/*
 * Builds token objects from an expression's bytes. The code picks a maker from a table that is
 * filled on the first call and shared by later ones; the declared size then bounds what the new
 * token may load and fixes where the next token starts.
 */
#include "Expressions/CExp.h"

#include "Events/CodeTable.h"
#include "Expressions/CExpExtension.h"
#include "Expressions/EXP_DOUBLE.h"
#include "Expressions/EXP_EMPTY.h"
#include "Expressions/EXP_END.h"
#include "Expressions/EXP_EVENTAFTER.h"
#include "Expressions/EXP_EXTGETMASS.h"
#include "Expressions/EXP_EXTVAR.h"
#include "Expressions/EXP_EXTVARBYINDEX.h"
#include "Expressions/EXP_EXTVARSTRING.h"
#include "Expressions/EXP_EXTVARSTRINGBYINDEX.h"
#include "Expressions/EXP_FRAMEALPHACOEF.h"
#include "Expressions/EXP_LONG.h"
#include "Expressions/EXP_STRING.h"
#include "Expressions/EXP_STRINGGLONAMED.h"
#include "Expressions/EXP_VARGLONAMED.h"
#include "Expressions/EXP_ZERO.h"
#include "OI/COI.h"
#include "Services/CFile.h"
#include "Services/RecordBounds.h"

namespace {

using Maker = std::unique_ptr<CExp> (*)();

template <class T> std::unique_ptr<CExp> make() {
    return std::make_unique<T>();
}

using codes::OBJ_OPERATORS;

const codetable::CodeTable<Maker>& tokenTable() {
    // Later entries replace earlier ones with the same key, so the order of the calls below
    // matters.
    static const auto table = [] {
        codetable::CodeTable<Maker> t;
        constexpr int SYS = COI::OBJ_SYSTEM;

        // Stage 1: whole codes with a class.
        t.full(OBJ_OPERATORS, 0, make<EXP_END>);
        t.full(SYS, 0, make<EXP_LONG>);
        t.full(SYS, 3, make<EXP_STRING>);
        t.full(SYS, 23, make<EXP_DOUBLE>);
        t.full(SYS, 24, make<EXP_VARGLONAMED>);
        t.full(SYS, 50, make<EXP_STRINGGLONAMED>);
        t.full(SYS, 60, make<EXP_ZERO>);
        t.full(SYS, 61, make<EXP_EMPTY>);
        t.full(COI::OBJ_GAME, 14, 15, make<EXP_ZERO>);
        t.full(COI::OBJ_GAME, 18, make<EXP_ZERO>);
        t.full(COI::OBJ_GAME, 16, make<EXP_FRAMEALPHACOEF>);
        t.full(COI::OBJ_TIMER, 5, make<EXP_EVENTAFTER>);

        // Stage 1: whole codes without a class. The operators among them
        // (even numbers of kind 0) have none either.
        for (int n = 2; n <= 18; n += 2)
            t.full(OBJ_OPERATORS, n, nullptr);
        // These are listed as null, not left out: stage 2 ignores the kind, so system code 62, if
        // unlisted, would reach the fallback and become a CExpExtension.
        t.full(SYS, -3, -1, nullptr);
        t.full(SYS, 1, 2, nullptr);
        t.full(SYS, 4, 5, nullptr);
        t.full(SYS, 10, 22, nullptr);
        t.full(SYS, 28, 35, nullptr);
        t.full(SYS, 39, 49, nullptr);
        t.full(SYS, 51, 54, nullptr);
        t.full(SYS, 58, 59, nullptr);
        t.full(SYS, 62, 65, nullptr);
        t.full(SYS, 67, nullptr);
        t.full(COI::OBJ_SPEAKER, 0, 11, nullptr);
        t.full(COI::OBJ_GAME, 0, 13, nullptr);
        t.full(COI::OBJ_GAME, 17, nullptr);
        t.full(COI::OBJ_TIMER, 0, 4, nullptr);
        t.full(COI::OBJ_CREATE, 0, nullptr);
        t.full(COI::OBJ_KEYBOARD, 0, 2, nullptr);
        t.full(COI::OBJ_PLAYER, 0, 4, nullptr);
        t.full(COI::OBJ_SPR, 80, 83, nullptr);
        t.full(COI::OBJ_TEXT, 80, 84, nullptr);
        t.full(COI::OBJ_COUNTER, 80, 84, nullptr);
        t.full(COI::OBJ_ZUB, 80, 82, nullptr);

        // Stage 2: by number, whatever the kind.
        t.byNumber(1, 41, nullptr);
        // Must follow the null range 1 to 41, which would otherwise wipe out this entry and the
        // next four. Operator 16 does not end up here, because stage 1 already lists it as null.
        t.byNumber(16, make<EXP_EXTVAR>);
        t.byNumber(19, make<EXP_EXTVARSTRING>);
        t.byNumber(29, make<EXP_ZERO>);
        t.byNumber(30, make<EXP_EXTVARBYINDEX>);
        t.byNumber(31, make<EXP_EXTVARSTRINGBYINDEX>);
        t.byNumber(42, make<EXP_EXTGETMASS>);
        // Takes the numbers neither stage lists: OBJ_SPR 84, just past the null range 80 to 83,
        // becomes a CExpExtension with own number 4.
        t.otherwise(make<CExpExtension>);
        return t;
    }();
    return table;
}

} // namespace

std::unique_ptr<CExp> CExp::create(CFile& file, size_t end) {
    const size_t start = file.getFilePointer();
    records::need(file, end, END_TOKEN_SIZE, "expression token");
    const int32_t code = file.readAInt();
    const Maker make = tokenTable().find(code);
    // The end token is its code alone, so return before a size is read; the reader already stands
    // after it.
    if (code == 0) return make();

    records::need(file, end, 2, "expression token size");
    // Measured from start, before the code, because the size counts the head too: a token at 100
    // with size 10 ends at 110 and has 4 bytes of payload.
    const size_t tokenEnd = records::recordEnd(start, file.readAShort(), TOKEN_HEAD, end, "expression token");
    std::unique_ptr<CExp> token;
    if (make) {
        token = make();
        // Set before load, since CExpOi::load takes the kind from it.
        token->code = code;
        token->load(file, tokenEnd);
    } else {
        file.debug("*** Missing expression!");
    }
    // Skips whatever load left unread, and the whole payload of a code without a class.
    file.seek(tokenEnd);
    return token;
}

void CExp::evaluate(CRun*) {}

void CExp::load(CFile&, size_t) {}
