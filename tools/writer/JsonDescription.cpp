/*
 * Builds an AppDesc from a JSON description. The two load functions read and parse the file, then
 * pass the JSON and the file's folder to parseAppDescription, which turns names into numbers on a
 * private copy and fills the AppDesc section by section. Objects, frames and bank entries go to
 * their own parsers, while the header, options, extensions and embedded files are read here. Names
 * must be resolved before any section is parsed, and the unicode flag must be read before objects
 * and frames, whose parsers take it.
 */
#include "writer/JsonDescription.h"

#include <fstream>
#include <iterator>
#include <map>

#include "writer/JsonBanks.h"
#include "writer/JsonFields.h"
#include "writer/JsonFrame.h"
#include "writer/JsonObject.h"
#include "writer/JsonReferences.h"
#include "writer/Text.h"

namespace writer {

using nlohmann::json;

namespace {

std::vector<uint8_t> readFileBytes(const std::filesystem::path& path, const std::string& where) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DescriptionError(where + ": cannot read " + path.string());
    // The bytes are taken unformatted, so whitespace and line ends survive. An empty file gives an
    // empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Within each of these three tables the values are separate single bits, so they can be combined.
// The same bit has another meaning in another table: 128 is GA_MENUHIDDEN here but
// GANF_DONOTCENTERFRAME in the next, so a name belongs to one field only.
const std::map<std::string, int> kAppFlags = {
    {"GA_NOHEADING", 2}, {"GA_SPEEDINDEPENDANT", 8}, {"GA_STRETCH", 16}, {"GA_MENUHIDDEN", 128},
    {"GA_MENUBAR", 256}, {"GA_MAXIMISE", 512},       {"GA_MIX", 1024},   {"GA_FULLSCREENATSTART", 2048}};
const std::map<std::string, int> kAppNewFlags = {
    {"GANF_SAMPLESOVERFRAMES", 1},  {"GANF_RUNFRAME", 4},        {"GANF_NOTHICKFRAME", 64},
    {"GANF_DONOTCENTERFRAME", 128}, {"GANF_DISABLE_CLOSE", 512}, {"GANF_HIDDENATSTART", 1024}};
const std::map<std::string, int> kAppOtherFlags = {{"GAOF_WINDOWED", 4096}, {"GAOF_EMBEDDED", 8192}};

AppHeaderDesc parseHeader(const json& j) {
    JsonFields f(j, "header");
    // The record's initial values serve as defaults for several fields below, so changing them in
    // AppHeaderDesc changes what a description without those fields produces.
    AppHeaderDesc h;
    h.flags = f.flags("flags", kAppFlags);
    h.newFlags = f.flags("newFlags", kAppNewFlags);
    h.mode = static_cast<int>(f.integer("mode", 0));
    h.otherFlags = f.flags("otherFlags", kAppOtherFlags);
    h.windowWidth = static_cast<int>(f.integer("windowWidth", h.windowWidth));
    h.windowHeight = static_cast<int>(f.integer("windowHeight", h.windowHeight));
    h.initialScore = static_cast<int32_t>(f.integer("initialScore", h.initialScore));
    h.initialLives = static_cast<int32_t>(f.integer("initialLives", h.initialLives));
    h.borderColour = f.colour("borderColour").value_or(h.borderColour);
    h.frameRate = static_cast<int32_t>(f.integer("frameRate", h.frameRate));
    // Assigned only when the description gives it; otherwise the field keeps the state
    // AppHeaderDesc starts with.
    if (const json* n = f.get("frameCount")) {
        if (!n->is_number_integer()) f.fail("frameCount must be an integer");
        h.frameCount = n->get<int32_t>();
    }
    if (const json* players = f.array("players")) {
        // The limits of 4 players and 8 keys guard the indexing below, which has no bounds check
        // of its own.
        if (players->size() > 4) f.fail("at most 4 players");
        for (size_t p = 0; p < players->size(); ++p) {
            JsonFields pf((*players)[p], "header.players[" + std::to_string(p) + "]");
            h.controlType[p] = static_cast<int>(pf.integer("control", h.controlType[p]));
            if (const json* keys = pf.array("keys")) {
                if (keys->size() > 8) pf.fail("at most 8 keys");
                // The loop runs over all 8 slots, not over the keys given, so a shorter list sets
                // the remaining slots to 0. A player without a key list keeps the initial keys.
                for (size_t k = 0; k < 8; ++k) {
                    int code = 0;
                    if (k < keys->size()) {
                        if (!(*keys)[k].is_number_integer()) pf.fail("keys are key codes");
                        code = (*keys)[k].get<int>();
                    }
                    // Keys lie in one flat array, 8 per player: key 3 of player 1, both counted
                    // from 0, goes to 1 * 8 + 3 = 11, and the last slot is 31.
                    h.controlKeys[p * 8 + k] = code;
                }
            }
        }
    }
    return h;
}

OptionsDesc parseOptions(const json& j) {
    JsonFields f(j, "options");
    OptionsDesc o;
    o.options = static_cast<int32_t>(f.integer("options", 0));
    o.buildType = static_cast<int32_t>(f.integer("buildType", 0));
    o.buildFlags = static_cast<int32_t>(f.integer("buildFlags", 0));
    o.screenRatioTolerance = static_cast<int>(f.integer("screenRatioTolerance", 0));
    o.screenAngle = static_cast<int>(f.integer("screenAngle", 0));
    return o;
}

ExtensionDesc parseExtension(const json& j, const std::string& where) {
    JsonFields f(j, where);
    ExtensionDesc e;
    e.handle = static_cast<int>(f.integer("handle", 0));
    auto file = f.text("file");
    // The dereference below relies on fail not returning.
    if (!file) f.fail("an extension needs its \"file\" name");
    e.fileName = *file;
    e.subType = f.text("subType").value_or(u"");
    return e;
}

EmbeddedFileDesc parseEmbeddedFile(const json& j, const std::string& where,
                                   const std::filesystem::path& baseDir) {
    JsonFields f(j, where);
    EmbeddedFileDesc e;
    auto name = f.text("name");
    if (!name) f.fail("an embedded file needs its \"name\"");
    e.name = *name;
    const json* source = f.get("source");
    auto text = f.text("text");
    // At most one source of data may be given. With neither, the embedded file is valid and has no
    // bytes.
    if (source && text) f.fail("give either \"source\" or \"text\"");
    if (source) {
        if (!source->is_string()) f.fail("source must be a path");
        e.data = readFileBytes(resolvePath(baseDir, source->get<std::string>()), where);
    } else if (text) {
        // The text was read as UTF-16, so it is converted back and the embedded file holds UTF-8
        // whatever the application's string mode.
        const std::string utf8 = toUtf8(*text);
        e.data.assign(utf8.begin(), utf8.end());
    }
    return e;
}

} // namespace

AppDesc parseAppDescription(const json& description, const std::filesystem::path& baseDir) {
    // resolveNames changes the JSON in place, hence the copy of the caller's constant description.
    // The copy must outlive f and the pointers taken from it below.
    json resolved = description;
    resolveNames(resolved);
    const json& j = resolved;
    JsonFields f(j, "application");
    AppDesc app;
    app.unicode = f.boolean("unicode", false);
    app.header = f.get("header") ? parseHeader(*f.get("header")) : AppHeaderDesc{};
    if (const json* o = f.get("options")) app.options = parseOptions(*o);
    app.name = f.text("name");
    app.copyright = f.text("copyright");
    app.aboutText = f.text("about");
    app.docName = f.text("document");

    if (const json* values = f.array("globalValues"))
        for (const auto& v : *values) {
            if (!v.is_number_integer()) f.fail("globalValues are integers");
            app.globalValues.push_back(v.get<int32_t>());
        }
    if (const json* strings = f.array("globalStrings"))
        for (const auto& s : *strings) {
            if (!s.is_string()) f.fail("globalStrings are strings");
            app.globalStrings.push_back(toU16(s.get<std::string>()));
        }

    app.objects = f.parseList<ObjectInfoDesc>(
        "objects", [&](const json& o, const std::string& w) { return parseObject(o, w, app.unicode); });
    app.frames = f.parseList<FrameDesc>(
        "frames", [&](const json& fr, const std::string& w) { return parseFrame(fr, w, app.unicode); });
    if (const json* table = f.array("frameHandles")) {
        // Created before the loop so that an empty table stays distinct from no table.
        app.frameHandles.emplace();
        for (const auto& v : *table) {
            if (!v.is_number_integer()) f.fail("frameHandles are frame indices or -1");
            app.frameHandles->push_back(v.get<int>());
        }
    }
    app.extensions = f.parseList<ExtensionDesc>("extensions", parseExtension);
    // The lambda is needed only to pass on baseDir, against which a source path resolves.
    app.embeddedFiles =
        f.parseList<EmbeddedFileDesc>("embeddedFiles", [&](const json& e, const std::string& w) {
            return parseEmbeddedFile(e, w, baseDir);
        });
    app.images = f.parseList<ImageDesc>(
        "images", [&](const json& e, const std::string& w) { return parseImage(e, w, baseDir); });
    app.imageHandleCount = f.optionalInt("imageHandleCount");
    app.fonts = f.parseList<FontDesc>("fonts", parseFont);
    app.sounds = f.parseList<SoundDesc>("sounds", parseSound);
    app.soundHandleCount = f.optionalInt("soundHandleCount");
    return app;
}

namespace {

json readDescription(const std::filesystem::path& jsonFile) {
    std::ifstream in(jsonFile);
    if (!in) throw DescriptionError("cannot read " + jsonFile.string());
    try {
        return json::parse(in);
    } catch (const json::parse_error& e) {
        // The parser's error becomes a DescriptionError with the file name in front, so callers
        // have one error type for unreadable and malformed files.
        throw DescriptionError(jsonFile.string() + ": " + e.what());
    }
}

} // namespace

AppDesc loadAppDescription(const std::filesystem::path& jsonFile) {
    return parseAppDescription(readDescription(jsonFile), jsonFile.parent_path());
}

AppDesc loadCheckedAppDescription(const std::filesystem::path& jsonFile, std::vector<std::string>& warnings) {
    json j = readDescription(jsonFile);
    // Resolved here as well because checkReferences below works on this JSON, not on the copy
    // inside parseAppDescription. That copy goes through resolveNames a second time, so resolving
    // must leave already resolved values as they are.
    resolveNames(j);
    AppDesc app = parseAppDescription(j, jsonFile.parent_path());
    // The references are checked only after parsing has succeeded. The caller's list is replaced,
    // not extended, and stays untouched if parsing throws.
    warnings = checkReferences(j);
    return app;
}

} // namespace writer
