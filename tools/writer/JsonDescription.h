// A readable JSON description of an application, turned into an AppDesc.
// The format is documented in README.md beside this file.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "writer/AppDesc.h"
#include "writer/EventWriter.h"

namespace writer {

// A description that cannot be turned into a data file: names the field.
class DescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// baseDir: the folder that relative paths resolve against.
AppDesc parseAppDescription(const nlohmann::json& json, const std::filesystem::path& baseDir);
// A frame's "events" object alone, as the description of its event block;
// where names it in errors.
EventBlockDesc parseEventBlock(const nlohmann::json& json, const std::string& where, bool unicode);
// Reads a JSON file; relative paths resolve against its folder.
AppDesc loadAppDescription(const std::filesystem::path& jsonFile);
// The same, for qdm-build: every reference must name something the
// description holds (checkReferences in JsonReferences.h); warnings get one
// line per event line that can never run.
AppDesc loadCheckedAppDescription(const std::filesystem::path& jsonFile, std::vector<std::string>& warnings);
// An object kind as the format gives it: a number or an OBJ_* name.
std::optional<int> objectKindOf(const nlohmann::json& v);

} // namespace writer
