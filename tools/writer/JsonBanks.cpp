/*
 * Reads the picture, font and sound entries of the description into their bank records. Each
 * parser wraps its JSON object in a JsonFields that carries the path for error messages, and
 * fields left out fall back to 0, false, an empty name or the record's own initial value. A
 * picture takes its size and pixels either from a PNG file or from the description.
 */
#include "writer/JsonBanks.h"

#include <stdexcept>

#include "writer/JsonFields.h"
#include "writer/PngImage.h"

namespace writer {

using nlohmann::json;

ImageDesc parseImage(const json& j, const std::string& where, const std::filesystem::path& baseDir) {
    JsonFields f(j, where);
    ImageDesc img;
    img.handle = static_cast<int>(f.integer("handle", 0));
    f.text("name"); // only for references by name
    img.xSpot = static_cast<int>(f.integer("xSpot", 0));
    img.ySpot = static_cast<int>(f.integer("ySpot", 0));
    img.xAP = static_cast<int>(f.integer("xAP", 0));
    img.yAP = static_cast<int>(f.integer("yAP", 0));
    if (const json* file = f.get("file")) {
        if (!file->is_string()) f.fail("file must be a path");
        // These keys would compete with what the file supplies, so they are refused rather than
        // ignored.
        if (f.get("width") || f.get("height") || f.get("color"))
            f.fail("a picture from a file takes its size and pixels from the file");
        try {
            readPngImage(resolvePath(baseDir, file->get<std::string>()), img);
        } catch (const std::runtime_error& e) {
            // A reading error is reported again through fail, which ties it to this entry of the
            // description.
            f.fail(e.what());
        }
        return img;
    }
    img.width = static_cast<int>(f.integer("width", img.width));
    img.height = static_cast<int>(f.integer("height", img.height));
    if (img.width <= 0 || img.height <= 0 || img.width > 0xFFFF || img.height > 0xFFFF)
        f.fail("width and height must be 1 to 65535");
    // The top byte is set to full alpha, so 0x00FF00 is stored as 0xFF00FF00. The factors are
    // widened before multiplying because 65535 x 65535 does not fit an int. Without a colour the
    // pixels stay as ImageDesc starts them.
    if (auto c = f.colour("color"))
        img.pixels.assign(static_cast<size_t>(img.width) * static_cast<size_t>(img.height), 0xFF000000u | *c);
    return img;
}

FontDesc parseFont(const json& j, const std::string& where) {
    JsonFields f(j, where);
    FontDesc font;
    font.handle = static_cast<int32_t>(f.integer("handle", 0));
    font.faceName = f.text("face").value_or(font.faceName);
    font.height = static_cast<int32_t>(f.integer("height", font.height));
    font.weight = static_cast<int32_t>(f.integer("weight", font.weight));
    font.italic = f.boolean("italic", false);
    font.underline = f.boolean("underline", false);
    font.strikeOut = f.boolean("strikeOut", false);
    return font;
}

SoundDesc parseSound(const json& j, const std::string& where) {
    JsonFields f(j, where);
    SoundDesc s;
    s.handle = static_cast<int>(f.integer("handle", 0));
    s.name = f.text("name").value_or(u"");
    return s;
}

} // namespace writer
