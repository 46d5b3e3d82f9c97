/*
 * Turns the JSON object of an extension block into an ExtensionBlockDesc. Unknown keys are refused
 * first, then the three integers and the byte list are read; each failed check throws a
 * DescriptionError that starts with the caller's path to the object.
 */
#include "writer/ExtensionJson.h"

#include "writer/JsonDescription.h"

namespace writer {

namespace {

int32_t int32At(const nlohmann::json& j, const char* key, const std::string& where) {
    // A missing key counts as 0, but a key present with null is an error, since null fails the
    // integer test below.
    if (!j.contains(key)) return 0;
    const auto& v = j.at(key);
    // The range is tested at 64 bits because the cast below would wrap: 2147483648 is refused
    // instead of becoming -2147483648.
    if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
        throw DescriptionError(where + "." + key + ": must be a 32-bit integer");
    return static_cast<int32_t>(v.get<int64_t>());
}

} // namespace

ExtensionBlockDesc parseExtensionBlock(const nlohmann::json& j, const std::string& where) {
    if (!j.is_object()) throw DescriptionError(where + ": must be an object");
    for (const auto& [key, value] : j.items())
        if (key != "version" && key != "id" && key != "private" && key != "data")
            throw DescriptionError(where + "." + key + ": unknown field");
    ExtensionBlockDesc e;
    e.version = int32At(j, "version", where);
    e.id = int32At(j, "id", where);
    e.privateValue = int32At(j, "private", where);
    if (j.contains("data")) {
        const auto& data = j.at("data");
        if (!data.is_array()) throw DescriptionError(where + ".data: must be a list of bytes");
        for (const auto& b : data) {
            if (!b.is_number_integer() || b.get<int64_t>() < 0 || b.get<int64_t>() > 255)
                throw DescriptionError(where + ".data: must be a list of bytes");
            e.data.push_back(static_cast<uint8_t>(b.get<int64_t>()));
        }
    }
    return e;
}

} // namespace writer
