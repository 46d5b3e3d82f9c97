// A frame's event block in the JSON description: lines of conditions and
// actions given by code or by name, their parameters and expressions.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "writer/EventWriter.h"

namespace writer {

// A frame's "events" object alone, as the description of its event block;
// where names it in errors.
EventBlockDesc parseEventBlock(const nlohmann::json& json, const std::string& where, bool unicode);
// An object kind as the format gives it: a number or an OBJ_* name.
std::optional<int> objectKindOf(const nlohmann::json& v);

} // namespace writer
