/*
 * Wraps one JSON object and hands out its fields with type checks, turning a bad value into a
 * DescriptionError that starts with the object's place in the description. The typed readers fetch
 * their value through get, which records the key as asked for. When the reader goes out of scope,
 * its destructor compares the object's keys with that record and throws on one that was never
 * asked for. Callers must therefore ask for each key they accept before the scope ends, even if
 * they ignore its value.
 */
#include "writer/JsonFields.h"

#include <exception>

#include "writer/Text.h"

namespace writer {

using nlohmann::json;

// Keeps a reference to j, so the JSON must outlive the reader. If this throws, the destructor does
// not run, so its loop sees nothing but objects.
JsonFields::JsonFields(const json& j, std::string where) : j_(j), where_(std::move(where)) {
    if (!j_.is_object()) fail("must be an object");
}

JsonFields::~JsonFields() noexcept(false) {
    // While another exception unwinds the stack, a second one leaving this destructor would end
    // the program through std::terminate. After an early exit, keys not yet asked for would also
    // look unknown.
    if (std::uncaught_exceptions() > 0) return;
    for (auto it = j_.begin(); it != j_.end(); ++it)
        if (!used_.count(it.key())) fail("unknown field \"" + it.key() + "\"");
}

const json* JsonFields::get(const std::string& key) {
    used_[key] = true;
    auto it = j_.find(key);
    return it == j_.end() || it->is_null() ? nullptr : &*it;
}

void JsonFields::fail(const std::string& why) const {
    throw DescriptionError(where_ + ": " + why);
}

int64_t JsonFields::integer(const std::string& key, int64_t def) {
    const json* v = get(key);
    if (!v) return def;
    if (!v->is_number_integer()) throw DescriptionError(path(key) + ": must be an integer");
    return v->get<int64_t>();
}

bool JsonFields::boolean(const std::string& key, bool def) {
    const json* v = get(key);
    if (!v) return def;
    if (!v->is_boolean()) throw DescriptionError(path(key) + ": must be true or false");
    return v->get<bool>();
}

double JsonFields::number(const std::string& key, double def) {
    const json* v = get(key);
    if (!v) return def;
    if (!v->is_number()) throw DescriptionError(path(key) + ": must be a number");
    return v->get<double>();
}

std::optional<int> JsonFields::optionalInt(const std::string& key) {
    const json* v = get(key);
    if (!v) return std::nullopt;
    if (!v->is_number_integer()) fail(key + " must be an integer");
    return v->get<int>();
}

int JsonFields::int16Field(const std::string& key, int def, int lo, int hi) {
    // The range test runs on the 64-bit value, so 4294967297 is refused rather than narrowed to 1.
    // The default is tested too, so it must lie in lo to hi.
    const int64_t v = integer(key, def);
    if (v < lo || v > hi) fail(key + " is " + std::to_string(lo) + " to " + std::to_string(hi));
    return static_cast<int>(v);
}

std::optional<std::u16string> JsonFields::text(const std::string& key) {
    const json* v = get(key);
    if (!v) return std::nullopt;
    if (!v->is_string()) throw DescriptionError(path(key) + ": must be a string");
    return toU16(v->get<std::string>());
}

std::optional<uint32_t> JsonFields::colour(const std::string& key) {
    const json* v = get(key);
    if (!v) return std::nullopt;
    return parseColour(*v, path(key));
}

int JsonFields::flags(const std::string& key, const std::map<std::string, int>& names) {
    const json* v = get(key);
    if (!v) return 0;
    if (v->is_number_integer()) return v->get<int>();
    if (!v->is_array()) throw DescriptionError(path(key) + ": must be a number or a list of names");
    int bits = 0;
    for (const auto& name : *v) {
        // An entry that is not a string counts as a name not found and ends in the same error.
        // With A = 1 and B = 32 in the table, ["A", "B"] gives 33.
        auto it = name.is_string() ? names.find(name.get<std::string>()) : names.end();
        if (it == names.end()) throw DescriptionError(path(key) + ": unknown flag " + name.dump());
        bits |= it->second;
    }
    return bits;
}

int JsonFields::named(const std::string& key, const std::map<std::string, int>& names, int def) {
    const json* v = get(key);
    if (!v) return def;
    if (v->is_number_integer()) return v->get<int>();
    auto it = v->is_string() ? names.find(v->get<std::string>()) : names.end();
    if (it == names.end()) {
        std::string known;
        for (const auto& [name, value] : names)
            known += (known.empty() ? "" : ", ") + name;
        fail(key + " is a number or one of " + known);
    }
    return it->second;
}

const json* JsonFields::array(const std::string& key) {
    const json* v = get(key);
    if (v && !v->is_array()) throw DescriptionError(path(key) + ": must be a list");
    return v;
}

std::vector<int64_t> JsonFields::integerList(const std::string& key) {
    std::vector<int64_t> out;
    if (const json* list = array(key))
        for (const auto& v : *list) {
            if (!v.is_number_integer()) fail(key + " holds integers");
            out.push_back(v.get<int64_t>());
        }
    return out;
}

uint32_t JsonFields::parseColour(const json& v, const std::string& where) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        // Length and digits are checked first, so std::stoul cannot throw or stop early. "#FF8000"
        // becomes 0xFF8000, with red in the highest of the three bytes.
        if (s.size() == 7 && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos)
            return static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16));
    }
    throw DescriptionError(where + ": colours are written \"#RRGGBB\"");
}

std::filesystem::path resolvePath(const std::filesystem::path& baseDir, const std::string& path) {
    std::filesystem::path p(path);
    return p.is_absolute() ? p : baseDir / p;
}

} // namespace writer
