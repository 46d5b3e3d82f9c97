// The extension block of an object definition in the JSON description:
// { "version", "id", "private", "data" } (integers, 0; data a list of
// bytes, none).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "writer/ObjectWriter.h"

namespace writer {

ExtensionBlockDesc parseExtensionBlock(const nlohmann::json& j, const std::string& where);

} // namespace writer
