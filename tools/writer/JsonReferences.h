// References in a JSON description. Objects, pictures, sounds and frames
// may be given by name wherever the format takes their number; the names
// are replaced by the numbers before the description is read, so a
// description by names builds the same bytes as the same one by numbers.
// The check is what qdm-build adds on top: every reference names something
// the description holds, and a line that can never run is reported.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace writer {

// In place. An unknown or ambiguous name is a DescriptionError that names
// the field and suggests the nearest known name.
void resolveNames(nlohmann::json& description);

// On a description whose names are resolved: a reference to something the
// description does not hold is a DescriptionError naming the field; the
// result holds one warning per event line that can never run.
std::vector<std::string> checkReferences(const nlohmann::json& description);

} // namespace writer
