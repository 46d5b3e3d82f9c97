/*
 * Turns the JSON form of a frame's events into an EventBlockDesc. parseEventBlock reads the header
 * fields and goes down through lines to condition and action records, their parameters and
 * expression tokens. A record, parameter or token can be given by its numeric code, with its
 * contents spelled out, or by a name, whose table entry supplies the number, the object kind and
 * the layout to expect. The path to each element is extended on the way down, so an error names
 * the exact place. The only shared state is the constant name tables.
 */
#include "writer/JsonEvents.h"

#include <map>
#include <type_traits>
#include <vector>

#include "Events/EventCodes.h"
#include "writer/EventNames.h"
#include "writer/JsonFields.h"
#include "writer/Text.h"

namespace writer {

using nlohmann::json;

namespace {

// An event code: the 32-bit integer, or [number, kind].
int32_t eventCode(const json& v, const std::string& where) {
    // Read at 64 bits and then narrowed, so a code may be written signed or unsigned: 4294967295
    // and -1 both give -1.
    if (v.is_number_integer()) return static_cast<int32_t>(v.get<int64_t>());
    if (v.is_array() && v.size() == 2 && v[0].is_number_integer() && v[1].is_number_integer())
        return codes::code(v[0].get<int>(), v[1].get<int>());
    throw DescriptionError(where + ": codes are an integer or [number, kind]");
}

std::vector<uint8_t> byteList(const json& v, const std::string& where) {
    std::vector<uint8_t> bytes;
    if (!v.is_array()) throw DescriptionError(where + ": must be a list of bytes");
    for (const auto& b : v) {
        // Tested before the cast, which would otherwise turn 256 into 0 without notice.
        if (!b.is_number_integer() || b.get<int>() < 0 || b.get<int>() > 255)
            throw DescriptionError(where + ": bytes are 0 to 255");
        bytes.push_back(static_cast<uint8_t>(b.get<int>()));
    }
    return bytes;
}

// A token given by its code, with its data as bytes.
TokenDesc tokenByCode(JsonFields& tf, const json& code, const std::string& at) {
    // The size override stays unset, so the stored size follows from the data: 3 data bytes give a
    // size of 9. Code 0 has neither size nor data in the file.
    TokenDesc t;
    t.code = eventCode(code, at + ".code");
    if (const json* data = tf.get("data")) t.data = byteList(*data, at + ".data");
    return t;
}

// Reads an expression whose tokens are all given by code. Unlike parseTokenList it adds no end
// token, so the description has to finish the list with a token of code 0 itself.
ExpressionDesc parseExpression(const json& j, const std::string& where) {
    JsonFields f(j, where);
    ExpressionDesc e;
    e.comparaison = static_cast<int>(f.integer("comparison", 0));
    if (const json* tokens = f.array("tokens"))
        for (size_t i = 0; i < tokens->size(); ++i) {
            const std::string at = where + ".tokens[" + std::to_string(i) + "]";
            JsonFields tf((*tokens)[i], at);
            const json* code = tf.get("code");
            if (!code) tf.fail("a token needs its \"code\"");
            e.tokens.push_back(tokenByCode(tf, *code, at));
        }
    return e;
}

// A time as { "timer", "loops" }.
ParamTime parseTime(const json& v, const std::string& at) {
    // Both fields default to 0, so an empty object is a valid time.
    JsonFields tf(v, at);
    return ParamTime{static_cast<int32_t>(tf.integer("timer", 0)),
                     static_cast<int32_t>(tf.integer("loops", 0))};
}

// A parameter: its code and one body, named by its kind.
ParamDesc parseParam(const json& j, const std::string& where) {
    JsonFields f(j, where);
    const json* code = f.get("code");
    if (!code || !code->is_number_integer()) f.fail("a parameter needs its integer \"code\"");
    // Stays empty until one of the take calls below finds its key, which is how both a missing
    // body and a second body are noticed.
    std::optional<ParamBody> body;
    // Looks for one body key and, if it is there, builds the body with the given function. Every
    // key is tried even after a match, so two bodies in one parameter are an error and the order
    // of the calls does not decide which one wins.
    auto take = [&](const char* key, auto make) {
        const json* v = f.get(key);
        if (!v) return;
        if (body) f.fail("a parameter has one body");
        body = make(*v, where + "." + key);
    };
    // For bodies that are a bare integer. It returns 64 bits and leaves the narrowing to the
    // caller.
    auto integerOf = [](const json& v, const std::string& at) {
        if (!v.is_number_integer()) throw DescriptionError(at + ": must be an integer");
        return v.get<int64_t>();
    };
    take("object", [](const json& v, const std::string& at) -> ParamBody {
        JsonFields of(v, at);
        return ParamObject{static_cast<int>(of.integer("oiList", 0)), static_cast<int>(of.integer("oi", 0)),
                           static_cast<int>(of.integer("type", 0))};
    });
    take("time", [](const json& v, const std::string& at) -> ParamBody { return parseTime(v, at); });
    take("short", [&](const json& v, const std::string& at) -> ParamBody {
        return ParamShort{static_cast<int>(integerOf(v, at))};
    });
    take("int", [&](const json& v, const std::string& at) -> ParamBody {
        return ParamInt{static_cast<int32_t>(integerOf(v, at))};
    });
    take("sample", [](const json& v, const std::string& at) -> ParamBody {
        JsonFields sf(v, at);
        return ParamSample{static_cast<int>(sf.integer("handle", 0)),
                           static_cast<int>(sf.integer("flags", 0))};
    });
    take("key", [&](const json& v, const std::string& at) -> ParamBody {
        return ParamKey{static_cast<int>(integerOf(v, at))};
    });
    // Takes the form by code, so names and plain values are not understood here. They belong to
    // the parameters of named records.
    take("expression",
         [](const json& v, const std::string& at) -> ParamBody { return parseExpression(v, at); });
    take("string", [](const json& v, const std::string& at) -> ParamBody {
        if (!v.is_string()) throw DescriptionError(at + ": must be a string");
        return ParamString{toU16(v.get<std::string>())};
    });
    take("colour", [](const json& v, const std::string& at) -> ParamBody {
        return ParamColour{JsonFields::parseColour(v, at)};
    });
    // Lets a code without a body type of its own be written byte by byte.
    take("raw", [](const json& v, const std::string& at) -> ParamBody { return ParamRaw{byteList(v, at)}; });
    if (!body)
        f.fail("a parameter needs a body: object, time, short, int, sample, key, expression, string, colour "
               "or raw");
    // Nothing here compares the code with the kind of body, so the description must pair them
    // correctly. The dereference is valid because fail above does not return.
    return param(code->get<int>(), std::move(*body));
}

// ---------------------------------------------------------------------------
// Conditions, actions and expression tokens by name

const std::map<std::string, int> kEvtFlags = {{"EVFLAGS_REPEAT", 1},
                                              {"EVFLAGS_DONE", 2},
                                              {"EVFLAGS_DEFAULT", 4},
                                              {"EVFLAGS_DONEBEFOREFADEIN", 8},
                                              {"EVFLAGS_NOTDONEINSTART", 16},
                                              {"EVFLAGS_ALWAYS", 32},
                                              {"EVFLAGS_BAD", 64},
                                              {"EVFLAGS_BADOBJECT", 128}};
// The names of the second flag word, kept apart from kEvtFlags because both use the value 1.
const std::map<std::string, int> kEvtFlags2 = {{"EVFLAG2_NOT", 1}};
// The flags of a whole line. The sixteen names fill bits 0 to 15, with 32768 as the highest.
const std::map<std::string, int> kEvgFlags = {
    {"EVGFLAGS_ONCE", 1},          {"EVGFLAGS_NOTALWAYS", 2},      {"EVGFLAGS_REPEAT", 4},
    {"EVGFLAGS_NOMORE", 8},        {"EVGFLAGS_SHUFFLE", 16},       {"EVGFLAGS_EDITORMARK", 32},
    {"EVGFLAGS_UNDOMARK", 64},     {"EVGFLAGS_COMPLEXGROUP", 128}, {"EVGFLAGS_BREAKPOINT", 256},
    {"EVGFLAGS_ALWAYSCLEAN", 512}, {"EVGFLAGS_ORINGROUP", 1024},   {"EVGFLAGS_STOPINGROUP", 2048},
    {"EVGFLAGS_ORLOGICAL", 4096},  {"EVGFLAGS_GROUPED", 8192},     {"EVGFLAGS_INACTIVE", 16384},
    {"EVGFLAGS_NOGOOD", 32768}};
// The flags of a group parameter, bits 0 to 4. GRPFLAGS_INACTIVE is 1 here, while the line flag
// EVGFLAGS_INACTIVE is 16384, so the two are not interchangeable.
const std::map<std::string, int> kGrpFlags = {{"GRPFLAGS_INACTIVE", 1},
                                              {"GRPFLAGS_CLOSED", 2},
                                              {"GRPFLAGS_PARENTINACTIVE", 4},
                                              {"GRPFLAGS_GROUPINACTIVE", 8},
                                              {"GRPFLAGS_GLOBAL", 16}};
// The flags of a position, bits 0 to 3, used by parsePosition.
const std::map<std::string, int> kCpfFlags = {
    {"CPF_DIRECTION", 1}, {"CPF_ACTION", 2}, {"CPF_INITIALDIR", 4}, {"CPF_DEFAULTDIR", 8}};
using K = codes::ObjectKinds;
// The values come from the constants of the event code header, so both stay in step. The table
// serves the kinds of records and tokens, the types of objects and position parents, and
// objectKindOf.
const std::map<std::string, int> kObjectKinds = {
    {"OBJ_PLAYER", K::OBJ_PLAYER},   {"OBJ_KEYBOARD", K::OBJ_KEYBOARD},
    {"OBJ_CREATE", K::OBJ_CREATE},   {"OBJ_TIMER", K::OBJ_TIMER},
    {"OBJ_GAME", K::OBJ_GAME},       {"OBJ_SPEAKER", K::OBJ_SPEAKER},
    {"OBJ_SYSTEM", K::OBJ_SYSTEM},   {"OBJ_BOX", K::OBJ_BOX},
    {"OBJ_BKD", K::OBJ_BKD},         {"OBJ_SPR", K::OBJ_SPR},
    {"OBJ_TEXT", K::OBJ_TEXT},       {"OBJ_QUEST", K::OBJ_QUEST},
    {"OBJ_SCORE", K::OBJ_SCORE},     {"OBJ_LIVES", K::OBJ_LIVES},
    {"OBJ_COUNTER", K::OBJ_COUNTER}, {"OBJ_RTF", K::OBJ_RTF},
    {"OBJ_ZUB", K::OBJ_ZUB}};
// The numbers stored as an expression's comparison. 0 is equality, which is also what an
// expression gets when it names no comparison.
const std::map<std::string, int> kComparisonCodes = {{"=", 0}, {"<>", 1}, {"<=", 2},
                                                     {"<", 3}, {">=", 4}, {">", 5}};

// An integer, or a name of the table.
int64_t integerOrName(const json& v, const std::map<std::string, int>& names, const std::string& where) {
    // A number is passed on without being looked up, so a value that has no name in the table can
    // still be given.
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_string())
        if (auto it = names.find(v.get<std::string>()); it != names.end()) return it->second;
    throw DescriptionError(where + ": unknown name " + v.dump());
}

// For values that must be there: unlike the reads through JsonFields with a default, this has no
// fallback.
int64_t integerAt(const json& v, const std::string& where) {
    if (!v.is_number_integer()) throw DescriptionError(where + ": must be an integer");
    return v.get<int64_t>();
}

// The object kind of a record or token about objects: its table's, or the
// one the description gives for the codes of any kind.
int kindOf(JsonFields& f, std::optional<int> fixed, const std::string& where) {
    // Read before the fixed case is handled, so that a kind given for a name that already implies
    // one is reported instead of being silently dropped.
    const json* kind = f.get("kind");
    if (fixed) {
        if (kind) f.fail("the kind of this name is fixed");
        return *fixed;
    }
    if (!kind) f.fail("this name needs the object \"kind\"");
    return static_cast<int>(integerOrName(*kind, kObjectKinds, where + ".kind"));
}

// Reads a list that may mix tokens by code and tokens by name, keeping their order. The result
// ends with an end token: one is added if the last token has another code, so an empty list
// becomes a single end token, and a list already closed with code 0 is not closed twice.
std::vector<TokenDesc> parseTokenList(const json& list, const std::string& where, bool unicode) {
    std::vector<TokenDesc> tokens;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        JsonFields tf(list[i], at);
        // The code takes precedence: when it is present, a name in the same token is not looked
        // at.
        if (const json* code = tf.get("code")) {
            tokens.push_back(tokenByCode(tf, *code, at));
            continue;
        }
        const json* name = tf.get("name");
        if (!name || !name->is_string()) tf.fail("a token needs its \"name\" or its \"code\"");
        const NamedToken* named = findToken(name->get<std::string>());
        if (!named) tf.fail("unknown token " + name->dump());
        // The kind is checked for every named token, including integer, real and string constants,
        // whose helpers below take only the value and set the code themselves.
        const int32_t code = codes::code(named->number, kindOf(tf, named->kind, at));
        // Fetches a field this token cannot do without. It returns a reference into the list,
        // which must therefore outlive the use, and relies on fail not returning.
        auto need = [&](const char* key) -> const json& {
            const json* v = tf.get(key);
            if (!v) tf.fail(std::string(named->name) + " needs its \"" + key + "\"");
            return *v;
        };
        // The payload in the token table decides which fields are required and which helper lays
        // out the data.
        switch (named->payload) {
        case TokenPayload::None:
            tokens.push_back(token(code, {}));
            break;
        case TokenPayload::Long:
            tokens.push_back(longToken(static_cast<int32_t>(integerAt(need("value"), at + ".value"))));
            break;
        case TokenPayload::Double: {
            const json& v = need("value");
            // An integer is accepted too, so a value of 3 is stored as the real constant 3.0.
            if (!v.is_number()) tf.fail("value must be a number");
            tokens.push_back(doubleToken(v.get<double>()));
            break;
        }
        case TokenPayload::String: {
            const json& v = need("value");
            if (!v.is_string()) tf.fail("value must be a string");
            // The string mode matters here because the text is turned into the token's bytes at
            // once, not when the block is written.
            tokens.push_back(stringToken(toU16(v.get<std::string>()), unicode));
            break;
        }
        case TokenPayload::Global:
            tokens.push_back(globalToken(code, static_cast<int>(integerAt(need("number"), at + ".number"))));
            break;
        case TokenPayload::Object:
        // Both payloads share this code. They differ only in the number, which stays unset for
        // Object and is required for ObjectNumber.
        case TokenPayload::ObjectNumber: {
            const int oi = static_cast<int>(integerAt(need("oi"), at + ".oi"));
            const int oiList = static_cast<int>(tf.integer("oiList", 0));
            std::optional<int> number;
            if (named->payload == TokenPayload::ObjectNumber)
                number = static_cast<int>(integerAt(need("number"), at + ".number"));
            tokens.push_back(objectToken(code, oi, oiList, number));
            break;
        }
        }
    }
    // The end token closes the list unless the description wrote it.
    if (tokens.empty() || tokens.back().code != 0) tokens.push_back(endToken());
    return tokens;
}

// An expression by value: a number, a text, a list of tokens, or
// { "comparison", "tokens" or "value" }.
ExpressionDesc parseValue(const json& v, const std::string& where, bool unicode) {
    // Integers have to be tested before numbers in general, because is_number also holds for them:
    // 5 becomes an integer constant and 5.0 a real one.
    if (v.is_number_integer()) return {0, {longToken(static_cast<int32_t>(v.get<int64_t>())), endToken()}};
    if (v.is_number()) return {0, {doubleToken(v.get<double>()), endToken()}};
    if (v.is_string()) return {0, {stringToken(toU16(v.get<std::string>()), unicode), endToken()}};
    // A bare array is a token list, and like the bare constants above it gets comparison 0.
    if (v.is_array()) return {0, parseTokenList(v, where, unicode)};
    JsonFields f(v, where);
    ExpressionDesc e;
    if (const json* c = f.get("comparison"))
        e.comparaison = static_cast<int>(integerOrName(*c, kComparisonCodes, where + ".comparison"));
    const json* tokens = f.array("tokens");
    const json* value = f.get("value");
    // The two tests are equal when both keys are present or both are missing, so this demands
    // exactly one of them.
    if ((tokens != nullptr) == (value != nullptr))
        f.fail("an expression has its \"tokens\" or its \"value\"");
    // A value can take any form this function accepts, so it is parsed by recursion and only its
    // tokens are kept; the comparison of the outer object stands. With comparison ">" and value 3
    // the result is comparison 5, the constant 3 and an end token.
    e.tokens = tokens ? parseTokenList(*tokens, where + ".tokens", unicode)
                      : parseValue(*value, where + ".value", unicode).tokens;
    return e;
}

// Reads a position given by name. The parent defaults to -1, as in PositionDesc, and the remaining
// fields to 0; the parent's type may be a number or a kind name.
PositionDesc parsePosition(const json& j, const std::string& where) {
    JsonFields f(j, where);
    PositionDesc p;
    p.posOINUMParent = static_cast<int>(f.integer("parent", -1));
    if (const json* t = f.get("parentType"))
        p.posTypeParent = static_cast<int>(integerOrName(*t, kObjectKinds, where + ".parentType"));
    p.posFlags = f.flags("flags", kCpfFlags);
    p.posX = static_cast<int>(f.integer("x", 0));
    p.posY = static_cast<int>(f.integer("y", 0));
    p.posSlope = static_cast<int>(f.integer("slope", 0));
    p.posAngle = static_cast<int>(f.integer("angle", 0));
    p.posDir = static_cast<int32_t>(f.integer("directions", 0));
    p.posLayer = static_cast<int>(f.integer("layer", 0));
    return p;
}

// Builds the body that a named record's slot calls for. The kind comes from the event table, not
// from the JSON, so the value itself needs no type key, and some kinds accept a shorthand.
ParamBody parseNamedBody(const json& v, ParamKind kind, const std::string& at, bool unicode) {
    switch (kind) {
    case ParamKind::Short:
        return ParamShort{static_cast<int>(integerAt(v, at))};
    case ParamKind::Int:
        return ParamInt{static_cast<int32_t>(integerAt(v, at))};
    case ParamKind::Expression:
        return parseValue(v, at, unicode);
    case ParamKind::Time:
        // A bare integer is the timer with 0 loops, so 500 means the same as an object with timer
        // 500.
        if (v.is_number_integer()) return ParamTime{static_cast<int32_t>(v.get<int64_t>()), 0};
        return parseTime(v, at);
    case ParamKind::Object: {
        JsonFields of(v, at);
        // The object number and type have no default here, while the parameter form by code lets
        // both fall back to 0.
        const json* oi = of.get("oi");
        if (!oi) of.fail("an object needs its \"oi\"");
        const json* type = of.get("type");
        if (!type) of.fail("an object needs its \"type\"");
        return ParamObject{static_cast<int>(of.integer("oiList", 0)),
                           static_cast<int>(integerAt(*oi, at + ".oi")),
                           static_cast<int>(integerOrName(*type, kObjectKinds, at + ".type"))};
    }
    case ParamKind::Sample:
        // A bare integer is the handle with no flags. The object form sets flag 1 for
        // uninterruptible, where the parameter form by code takes the flags as a number.
        if (v.is_number_integer()) return ParamSample{static_cast<int>(v.get<int64_t>()), 0};
        {
            JsonFields sf(v, at);
            return ParamSample{static_cast<int>(sf.integer("handle", 0)),
                               sf.boolean("uninterruptible", false) ? 1 : 0};
        }
    case ParamKind::Group: {
        JsonFields gf(v, at);
        return ParamGroup{gf.flags("flags", kGrpFlags), static_cast<int>(gf.integer("id", 0))};
    }
    case ParamKind::Zone:
        // The length is checked first because the four elements are then read by index.
        if (!v.is_array() || v.size() != 4) throw DescriptionError(at + ": a zone is [x1, y1, x2, y2]");
        return ParamZone{static_cast<int>(integerAt(v[0], at)), static_cast<int>(integerAt(v[1], at)),
                         static_cast<int>(integerAt(v[2], at)), static_cast<int>(integerAt(v[3], at))};
    case ParamKind::String:
        if (!v.is_string()) throw DescriptionError(at + ": must be a string");
        return ParamString{toU16(v.get<std::string>())};
    case ParamKind::Colour:
        return ParamColour{JsonFields::parseColour(v, at)};
    case ParamKind::Position:
        return ParamPosition{parsePosition(v, at)};
    }
    // Reached only for a kind that has no case above, so a new ParamKind must get one before the
    // tables can use it.
    throw DescriptionError(at + ": unknown parameter kind");
}

// The body written for an optional parameter that was left out. Integers and times get zeros of
// their own layout, and every other kind becomes a short 0.
ParamBody emptyBody(ParamKind kind) {
    switch (kind) {
    case ParamKind::Int:
        return ParamInt{0};
    case ParamKind::Time:
        return ParamTime{};
    default:
        return ParamShort{0};
    }
}

// The parameters of a named record, one per slot, in order; each is
// { key: value } with one of the slot's keys, or a parameter with its code.
std::vector<ParamDesc> parseNamedParams(const json* params, const NamedEvent& named, const std::string& where,
                                        bool unicode) {
    // A record without a parameter list is treated as one with an empty list, so required
    // parameters are still demanded.
    const size_t given = params ? params->size() : 0;
    if (given > named.params.size())
        throw DescriptionError(where + ".params: " + named.name + " takes " +
                               std::to_string(named.params.size()) + " parameters");
    std::vector<ParamDesc> out;
    // The loop runs over the slots of the table, not over the parameters given, so the result has
    // one entry per slot. With three slots, the last optional, and two parameters given, the third
    // is filled in.
    for (size_t i = 0; i < named.params.size(); ++i) {
        const ParamSlot& slot = named.params[i];
        const std::string at = where + ".params[" + std::to_string(i) + "]";
        if (i >= given) {
            if (!slot.optional) {
                // Collects the keys the slot would accept, joined by "or", to tell the user what
                // is missing.
                std::string keys;
                for (const auto& o : slot.options)
                    keys += std::string(keys.empty() ? "" : " or ") + "\"" + o.key + "\"";
                throw DescriptionError(where + ".params: " + named.name + " needs its parameter " + keys);
            }
            // The first option of a slot acts as its default, so the order of options in the event
            // table matters.
            out.push_back(param(slot.options[0].code, emptyBody(slot.options[0].kind)));
            continue;
        }
        const json& p = (*params)[i];
        // A parameter with its own code bypasses the slot's options but still takes up its
        // position.
        if (p.is_object() && p.contains("code")) {
            out.push_back(parseParam(p, at));
            continue;
        }
        // Exactly one key is required, because that key alone selects the option and the code
        // below reads just the first entry.
        if (!p.is_object() || p.size() != 1) throw DescriptionError(at + ": a parameter is { key: value }");
        const std::string key = p.begin().key();
        // The option fixes both the parameter code and the kind of body, so one slot can accept
        // different codes under different keys.
        const ParamOption* option = nullptr;
        for (const auto& o : slot.options)
            if (key == o.key) option = &o;
        if (!option)
            throw DescriptionError(at + ": " + named.name + " takes no parameter \"" + key + "\" here");
        out.push_back(
            param(option->code, parseNamedBody(p.begin().value(), option->kind, at + "." + key, unicode)));
    }
    return out;
}

template <class Desc> Desc parseEventRecord(const json& j, const std::string& where, bool unicode) {
    // Conditions and actions share this parser. The flag selects the name table, the wording of
    // the error and the one field that conditions have and actions lack.
    constexpr bool isCondition = std::is_same_v<Desc, ConditionDesc>;
    JsonFields f(j, where);
    Desc d;
    const json* code = f.get("code");
    const json* name = f.get("name");
    // True when both keys or neither is given, so a record has exactly one of them.
    if ((code != nullptr) == (name != nullptr))
        f.fail("a condition or action has its \"name\" or its \"code\"");
    const NamedEvent* named = nullptr;
    if (name) {
        if (!name->is_string()) f.fail("name must be a string");
        named = isCondition ? findCondition(name->get<std::string>()) : findAction(name->get<std::string>());
        if (!named) f.fail(std::string("unknown ") + (isCondition ? "condition " : "action ") + name->dump());
        // The table supplies the number and, for most lookups that fix it, the kind; kindOf asks
        // the description for the kind when the table leaves it open.
        d.code = codes::code(named->number, kindOf(f, named->kind, where));
    } else {
        d.code = eventCode(*code, where + ".code");
    }
    // A qualifier given on the next line replaces this number. It is stored with bit 15 set above
    // its low 15 bits, so qualifier 3 becomes 0x8003.
    d.oi = static_cast<int>(f.integer("oi", 0));
    if (const json* q = f.get("qualifier"))
        d.oi = 0x8000 | static_cast<int>(integerAt(*q, where + ".qualifier") & 0x7FFF);
    d.oiList = static_cast<int>(f.integer("oiList", 0));
    d.flags = f.flags("flags", kEvtFlags);
    d.flags2 = f.flags("flags2", kEvtFlags2);
    d.defType = static_cast<int>(f.integer("defType", 0));
    // This has to be a compile-time test, since ActionDesc has no identifier and the assignment
    // would not compile for it.
    if constexpr (isCondition) d.identifier = static_cast<int>(f.integer("identifier", 0));
    const json* params = f.array("params");
    // A named record goes through its slots even when params is missing, so that gaps are filled
    // or reported. A record by code gets exactly the parameters listed, with no check of their
    // number.
    if (named) {
        d.params = parseNamedParams(params, *named, where, unicode);
    } else if (params) {
        for (size_t i = 0; i < params->size(); ++i)
            d.params.push_back(parseParam((*params)[i], where + ".params[" + std::to_string(i) + "]"));
    }
    return d;
}

// Reads one line with its conditions and actions in the order given. The overrides for counts and
// record size stay unset, so the writer uses the values that the lists imply.
EventLineDesc parseEventLine(const json& j, const std::string& where, bool unicode) {
    JsonFields f(j, where);
    EventLineDesc line;
    line.flags = f.flags("flags", kEvgFlags);
    line.inhibit = static_cast<int32_t>(f.integer("inhibit", 0));
    line.inhibitCpt = static_cast<int32_t>(f.integer("inhibitCpt", 0));
    if (const json* list = f.array("conditions"))
        for (size_t i = 0; i < list->size(); ++i)
            line.conditions.push_back(parseEventRecord<ConditionDesc>(
                (*list)[i], where + ".conditions[" + std::to_string(i) + "]", unicode));
    if (const json* list = f.array("actions"))
        for (size_t i = 0; i < list->size(); ++i)
            line.actions.push_back(parseEventRecord<ActionDesc>(
                (*list)[i], where + ".actions[" + std::to_string(i) + "]", unicode));
    return line;
}

} // namespace

EventBlockDesc parseEventBlock(const json& j, const std::string& where, bool unicode) {
    JsonFields f(j, where);
    EventBlockDesc block;
    // The defaults come from EventBlockDesc: 300 objects and, further down, 1 player.
    block.maxObjects = static_cast<int>(f.integer("maxObjects", block.maxObjects));
    block.maxOi = static_cast<int>(f.integer("maxOi", 0));
    block.nPlayers = static_cast<int>(f.integer("players", block.nPlayers));
    if (const json* list = f.array("qualifiers"))
        for (size_t i = 0; i < list->size(); ++i) {
            JsonFields qf((*list)[i], where + ".qualifiers[" + std::to_string(i) + "]");
            block.qualifiers.push_back(QualifierDesc{static_cast<int>(qf.integer("oi", 0)),
                                                     static_cast<int>(qf.integer("type", 0))});
        }
    if (const json* list = f.array("lines"))
        for (size_t i = 0; i < list->size(); ++i)
            block.lines.push_back(
                parseEventLine((*list)[i], where + ".lines[" + std::to_string(i) + "]", unicode));
    // The header's condition counts size the dispatch tables: by default
    // what the lines need.
    if (const json* counts = f.array("conditionCounts")) {
        // The array is indexed by entry type + 7: index 0 is type -7, index 6 is type -1, index 7
        // is kind 0 and index 16 is kind 9. A list of another length is refused, since its entries
        // could not be matched to types.
        if (counts->size() != block.nConditions.size())
            f.fail("conditionCounts holds 17 counts, system types -7 to -1 then kinds 0 to 9");
        for (size_t i = 0; i < counts->size(); ++i)
            block.nConditions[i] = static_cast<int>(integerAt((*counts)[i], where + ".conditionCounts"));
    } else {
        // Computed from the parsed lines, so this must stay after the loop that fills them.
        block.nConditions = conditionCounts(block.lines);
    }
    return block;
}

// Gives other code access to the kind table without exceptions: a number is returned as it is, a
// known name as its kind, and an unknown name or any other JSON type as nullopt, which leaves the
// caller to decide whether that is an error.
std::optional<int> objectKindOf(const json& v) {
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_string())
        if (auto it = kObjectKinds.find(v.get<std::string>()); it != kObjectKinds.end()) return it->second;
    return std::nullopt;
}

} // namespace writer
