// An object definition of the JSON description: a backdrop's record or the
// common record with its animations, movements, values and the block of its
// kind.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "writer/AppDesc.h"

namespace writer {

ObjectInfoDesc parseObject(const nlohmann::json& j, const std::string& where, bool unicode);

} // namespace writer
