// The bank entries of the JSON description: pictures (from a PNG file or a
// plain colour), fonts and sounds.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "writer/AppDesc.h"

namespace writer {

// A picture's file resolves against baseDir.
ImageDesc parseImage(const nlohmann::json& j, const std::string& where, const std::filesystem::path& baseDir);
FontDesc parseFont(const nlohmann::json& j, const std::string& where);
SoundDesc parseSound(const nlohmann::json& j, const std::string& where);

} // namespace writer
