// The shape of a condition, action or expression token given by name in a
// description: its number, its kind and how its parameters are given.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace writer {

enum class ParamKind { Short, Int, Expression, Time, Object, Sample, Group, Zone, String, Colour, Position };

// One way to give a parameter: its key in the description, the parameter
// code written and the body it takes.
struct ParamOption {
    const char* key;
    int code;
    ParamKind kind;
};

// A parameter of a named condition or action, given by one of its options;
// optional ones are written with an empty body (0) when left out.
struct ParamSlot {
    std::vector<ParamOption> options;
    bool optional = false;
};

struct NamedEvent {
    std::string name;
    int number;
    std::optional<int> kind; // none: any kind, given with the record
    std::vector<ParamSlot> params;
};

enum class TokenPayload { None, Long, Double, String, Global, Object, ObjectNumber };

struct NamedToken {
    const char* name;
    int number;
    std::optional<int> kind; // none: any object kind, given with the token
    TokenPayload payload;
};

} // namespace writer
