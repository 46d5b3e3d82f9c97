// A frame of the JSON description: its header fields, level objects,
// layers and event block.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "writer/AppDesc.h"

namespace writer {

FrameDesc parseFrame(const nlohmann::json& j, const std::string& where, bool unicode);

} // namespace writer
