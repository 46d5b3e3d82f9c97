/*
 * Holds the fixed vocabulary that ties the bridge's names to event codes and parameter slots. The
 * helpers turn an extension-relative number into the stored code, and the tables are built from
 * them on first use. EventNames.cpp searches these tables after its own, so a name found there
 * hides the same name here. Entries carry no object kind, since that is not a constant of the
 * program.
 */
#include "writer/BridgeNames.h"

#include <vector>

#include "Events/EventCodes.h"

namespace writer {

namespace {

// The same parameter codes as in EventNames.cpp: 22 for an expression, 1 for an object.
constexpr int P_EXPRESSION = 22;
constexpr int P_OBJECT = 1;

ParamSlot expression(const char* key) {
    return {{{key, P_EXPRESSION, ParamKind::Expression}}, false};
}
ParamSlot object() {
    return {{{"object", P_OBJECT, ParamKind::Object}}, false};
}

// The extra 1 keeps condition 0 apart from the base: with a base of 80, condition 0 becomes -81
// and condition 4 becomes -85.
NamedEvent condition(const char* name, int n) {
    return {name, -(n + codes::EVENTS_EXTBASE + 1), std::nullopt, {}};
}
// Actions need no extra 1, so action 0 is the base itself, 80, and action 18 is 98.
NamedEvent action(const char* name, int n, std::vector<ParamSlot> params = {}) {
    return {name, n + codes::EVENTS_EXTBASE, std::nullopt, std::move(params)};
}

} // namespace

const std::vector<NamedEvent>& bridgeConditions() {
    // A function-local static is built once, on the first call, and lives until the program ends,
    // so pointers to its entries stay valid after a lookup.
    static const std::vector<NamedEvent> table = {
        condition("CND_SCRIPT_ONERROR", 0), condition("CND_ISPRELOADER", 1),
        condition("CND_STRINGRECEIVED", 2), condition("CND_ISACTIVATED", 3),
        condition("CND_MOUSEIN", 4),
    };
    return table;
}

const std::vector<NamedEvent>& bridgeActions() {
    static const std::vector<NamedEvent> table = {
        action("ACT_OPENURL_SELF", 0, {expression("address")}),
        action("ACT_OPENURL_PARENT", 1, {expression("address")}),
        action("ACT_OPENURL_TOP", 2, {expression("address")}),
        action("ACT_OPENURL_NEW", 3, {expression("address")}),
        action("ACT_OPENURL_TARGET", 4, {expression("address"), expression("target")}),
        action("ACT_SCRIPT_RESETPARAMS", 5),
        action("ACT_SCRIPT_ADDINTPARAM", 6, {expression("value")}),
        action("ACT_SCRIPT_ADDFLOATPARAM", 7, {expression("value")}),
        action("ACT_SCRIPT_ADDSTRPARAM", 8, {expression("value")}),
        action("ACT_SCRIPT_CALLFUNCTION", 9, {expression("function")}),
        action("ACT_SETHANDCURSOR", 10, {object(), expression("flag")}),
        action("ACT_SETHANDCURSORON", 11, {object()}),
        action("ACT_SETHANDCURSOROFF", 12, {object()}),
        action("ACT_SETGLOBALHANDCURSOR", 13, {expression("flag")}),
        action("ACT_SETGLOBALHANDCURSORON", 14),
        action("ACT_SETGLOBALHANDCURSOROFF", 15),
        action("ACT_OPENSENDCONNECTION", 16, {expression("channel")}),
        action("ACT_OPENRECEIVECONNECTION", 17, {expression("channel")}),
        action("ACT_SENDSTRING", 18, {expression("text")}),
    };
    return table;
}

const std::vector<NamedToken>& bridgeTokens() {
    // Token numbers are written with the base already added, unlike the two tables above, whose
    // helpers add it.
    static const std::vector<NamedToken> table = {
        {"EXP_SCRIPT_GETINTRESULT", 80, std::nullopt, TokenPayload::Object},
        {"EXP_SCRIPT_GETFLOATRESULT", 81, std::nullopt, TokenPayload::Object},
        {"EXP_SCRIPT_GETSTRRESULT", 82, std::nullopt, TokenPayload::Object},
        {"EXP_TOTAL", 83, std::nullopt, TokenPayload::Object},
        {"EXP_LOADED", 84, std::nullopt, TokenPayload::Object},
        {"EXP_PERCENT", 85, std::nullopt, TokenPayload::Object},
        {"EXP_GETSTRING", 86, std::nullopt, TokenPayload::Object},
        {"EXP_GETDOMAIN", 87, std::nullopt, TokenPayload::Object},
        {"EXP_GETWINDOWDOMAIN", 88, std::nullopt, TokenPayload::Object},
        {"EXP_GETLANGAGE", 89, std::nullopt, TokenPayload::Object},
    };
    return table;
}

} // namespace writer
