// A readable JSON description of an application, turned into an AppDesc.
// The format is documented in README.md beside this file. Each part is read
// beside its own: JsonObject, JsonFrame, JsonEvents, JsonBanks, all through
// JsonFields.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "writer/AppDesc.h"
#include "writer/DescriptionError.h"
#include "writer/JsonEvents.h"

namespace writer {

// baseDir: the folder that relative paths resolve against.
AppDesc parseAppDescription(const nlohmann::json& json, const std::filesystem::path& baseDir);
// Reads a JSON file; relative paths resolve against its folder.
AppDesc loadAppDescription(const std::filesystem::path& jsonFile);
// The same, for qdm-build: every reference must name something the
// description holds (checkReferences in JsonReferences.h); warnings get one
// line per event line that can never run.
AppDesc loadCheckedAppDescription(const std::filesystem::path& jsonFile, std::vector<std::string>& warnings);

} // namespace writer
