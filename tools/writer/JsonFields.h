// Reads the fields of one object of a JSON description; every room of the
// description reader goes through it, so errors name the field the same way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "writer/DescriptionError.h"

namespace writer {

// Unknown keys are errors, so a typo in a description does not pass
// silently.
class JsonFields {
public:
    using json = nlohmann::json;

    JsonFields(const json& j, std::string where);
    ~JsonFields() noexcept(false);

    // Null when the key is absent or null; the key counts as known.
    const json* get(const std::string& key);
    std::string path(const std::string& key) const { return where_ + "." + key; }

    [[noreturn]] void fail(const std::string& why) const;

    int64_t integer(const std::string& key, int64_t def);
    bool boolean(const std::string& key, bool def);
    double number(const std::string& key, double def);
    std::optional<int> optionalInt(const std::string& key);
    // An integer in lo to hi.
    int int16Field(const std::string& key, int def, int lo, int hi);
    std::optional<std::u16string> text(const std::string& key);
    std::optional<uint32_t> colour(const std::string& key);
    // A number, or a list of flag names from the table.
    int flags(const std::string& key, const std::map<std::string, int>& names);
    // A number or one of the names, for fields whose values are kinds.
    int named(const std::string& key, const std::map<std::string, int>& names, int def);
    const json* array(const std::string& key);
    std::vector<int64_t> integerList(const std::string& key);
    // Each entry of a list through parse(entry, "key[i]").
    template <typename T, typename Parse> std::vector<T> parseList(const std::string& key, Parse parse) {
        std::vector<T> out;
        if (const json* list = array(key))
            for (size_t i = 0; i < list->size(); ++i)
                out.push_back(parse((*list)[i], key + "[" + std::to_string(i) + "]"));
        return out;
    }

    // "#RRGGBB".
    static uint32_t parseColour(const json& v, const std::string& where);

private:
    const json& j_;
    std::string where_;
    std::map<std::string, bool> used_;
};

// Relative paths resolve against baseDir.
std::filesystem::path resolvePath(const std::filesystem::path& baseDir, const std::string& path);

} // namespace writer
