#include "writer/JsonDescription.h"

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>

#include "writer/BackdropWriter.h"
#include "writer/EventWriter.h"
#include "writer/ExtensionJson.h"
#include "writer/JsonReferences.h"
#include "writer/MovementWriter.h"
#include "writer/ObjectWriter.h"
#include "writer/PngImage.h"
#include "writer/SubApplicationWriter.h"
#include "writer/Text.h"

namespace writer {

using nlohmann::json;

namespace {

// Reads the fields of one JSON object; unknown keys are errors, so a typo
// in a description does not pass silently.
class Fields {
public:
    Fields(const json& j, std::string where) : j_(j), where_(std::move(where)) {
        if (!j_.is_object()) fail("must be an object");
    }
    ~Fields() noexcept(false) {
        if (std::uncaught_exceptions() > 0) return;
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (!used_.count(it.key())) fail("unknown field \"" + it.key() + "\"");
    }

    const json* get(const std::string& key) {
        used_[key] = true;
        auto it = j_.find(key);
        return it == j_.end() || it->is_null() ? nullptr : &*it;
    }
    std::string path(const std::string& key) const { return where_ + "." + key; }

    [[noreturn]] void fail(const std::string& why) const { throw DescriptionError(where_ + ": " + why); }

    int64_t integer(const std::string& key, int64_t def) {
        const json* v = get(key);
        if (!v) return def;
        if (!v->is_number_integer()) throw DescriptionError(path(key) + ": must be an integer");
        return v->get<int64_t>();
    }
    bool boolean(const std::string& key, bool def) {
        const json* v = get(key);
        if (!v) return def;
        if (!v->is_boolean()) throw DescriptionError(path(key) + ": must be true or false");
        return v->get<bool>();
    }
    std::optional<std::u16string> text(const std::string& key) {
        const json* v = get(key);
        if (!v) return std::nullopt;
        if (!v->is_string()) throw DescriptionError(path(key) + ": must be a string");
        return toU16(v->get<std::string>());
    }
    std::optional<uint32_t> colour(const std::string& key) {
        const json* v = get(key);
        if (!v) return std::nullopt;
        return parseColour(*v, path(key));
    }
    // A number, or a list of flag names from the table.
    int flags(const std::string& key, const std::map<std::string, int>& names) {
        const json* v = get(key);
        if (!v) return 0;
        if (v->is_number_integer()) return v->get<int>();
        if (!v->is_array()) throw DescriptionError(path(key) + ": must be a number or a list of names");
        int bits = 0;
        for (const auto& name : *v) {
            auto it = name.is_string() ? names.find(name.get<std::string>()) : names.end();
            if (it == names.end()) throw DescriptionError(path(key) + ": unknown flag " + name.dump());
            bits |= it->second;
        }
        return bits;
    }
    const json* array(const std::string& key) {
        const json* v = get(key);
        if (v && !v->is_array()) throw DescriptionError(path(key) + ": must be a list");
        return v;
    }

    static uint32_t parseColour(const json& v, const std::string& where) {
        if (v.is_string()) {
            const std::string s = v.get<std::string>();
            if (s.size() == 7 && s[0] == '#' &&
                s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos)
                return static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16));
        }
        throw DescriptionError(where + ": colours are written \"#RRGGBB\"");
    }

private:
    const json& j_;
    std::string where_;
    std::map<std::string, bool> used_;
};

const std::map<std::string, int> kAppFlags = {
    {"GA_NOHEADING", 2}, {"GA_SPEEDINDEPENDANT", 8}, {"GA_STRETCH", 16}, {"GA_MENUHIDDEN", 128},
    {"GA_MENUBAR", 256}, {"GA_MAXIMISE", 512},       {"GA_MIX", 1024},   {"GA_FULLSCREENATSTART", 2048}};
const std::map<std::string, int> kAppNewFlags = {
    {"GANF_SAMPLESOVERFRAMES", 1},  {"GANF_RUNFRAME", 4},        {"GANF_NOTHICKFRAME", 64},
    {"GANF_DONOTCENTERFRAME", 128}, {"GANF_DISABLE_CLOSE", 512}, {"GANF_HIDDENATSTART", 1024}};
const std::map<std::string, int> kAppOtherFlags = {{"GAOF_WINDOWED", 4096}, {"GAOF_EMBEDDED", 8192}};
const std::map<std::string, int> kFrameFlags = {
    {"LEF_DISPLAYNAME", 1},     {"LEF_GRABDESKTOP", 2},  {"LEF_KEEPDISPLAY", 4},  {"LEF_TOTALCOLMASK", 32},
    {"LEF_RESIZEATSTART", 256}, {"LEF_NOSURFACE", 2048}, {"LEF_TIMEDMVTS", 32768}};
const std::map<std::string, int> kObjectFlags = {
    {"OIF_LOADONCALL", 1}, {"OIF_DISCARDABLE", 2}, {"OIF_GLOBAL", 4}};
const std::map<std::string, int> kNoNames;

std::vector<uint8_t> readFileBytes(const std::filesystem::path& path, const std::string& where) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DescriptionError(where + ": cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path resolve(const std::filesystem::path& baseDir, const std::string& path) {
    std::filesystem::path p(path);
    return p.is_absolute() ? p : baseDir / p;
}

AppHeaderDesc parseHeader(const json& j) {
    Fields f(j, "header");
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
    if (const json* n = f.get("frameCount")) {
        if (!n->is_number_integer()) f.fail("frameCount must be an integer");
        h.frameCount = n->get<int32_t>();
    }
    if (const json* players = f.array("players")) {
        if (players->size() > 4) f.fail("at most 4 players");
        for (size_t p = 0; p < players->size(); ++p) {
            Fields pf((*players)[p], "header.players[" + std::to_string(p) + "]");
            h.controlType[p] = static_cast<int>(pf.integer("control", h.controlType[p]));
            if (const json* keys = pf.array("keys")) {
                if (keys->size() > 8) pf.fail("at most 8 keys");
                for (size_t k = 0; k < 8; ++k) {
                    int code = 0;
                    if (k < keys->size()) {
                        if (!(*keys)[k].is_number_integer()) pf.fail("keys are key codes");
                        code = (*keys)[k].get<int>();
                    }
                    h.controlKeys[p * 8 + k] = code;
                }
            }
        }
    }
    return h;
}

OptionsDesc parseOptions(const json& j) {
    Fields f(j, "options");
    OptionsDesc o;
    o.options = static_cast<int32_t>(f.integer("options", 0));
    o.buildType = static_cast<int32_t>(f.integer("buildType", 0));
    o.buildFlags = static_cast<int32_t>(f.integer("buildFlags", 0));
    o.screenRatioTolerance = static_cast<int>(f.integer("screenRatioTolerance", 0));
    o.screenAngle = static_cast<int>(f.integer("screenAngle", 0));
    return o;
}

// A number or one of the names, for fields whose values are kinds.
int named(Fields& f, const std::string& key, const std::map<std::string, int>& names, int def) {
    const json* v = f.get(key);
    if (!v) return def;
    if (v->is_number_integer()) return v->get<int>();
    auto it = v->is_string() ? names.find(v->get<std::string>()) : names.end();
    if (it == names.end()) {
        std::string known;
        for (const auto& [name, value] : names)
            known += (known.empty() ? "" : ", ") + name;
        f.fail(key + " is a number or one of " + known);
    }
    return it->second;
}

const std::map<std::string, int> kObstacles = {
    {"none", 0}, {"solid", 1}, {"platform", 2}, {"ladder", 3}, {"transparent", 4}};
const std::map<std::string, int> kShapes = {{"line", 1}, {"rectangle", 2}, {"ellipse", 3}};
const std::map<std::string, int> kFills = {{"none", 0}, {"solid", 1}, {"gradient", 2}, {"motif", 3}};
const std::map<std::string, int> kLineFlags = {{"LINEF_INVX", 1}, {"LINEF_INVY", 2}};

std::vector<uint8_t> parseQuickBackdrop(const json& j, const std::string& where) {
    Fields f(j, where);
    QuickBackdropDesc q;
    q.obstacleType = named(f, "obstacle", kObstacles, 0);
    q.colMode = f.boolean("collisionBox", false) ? 1 : 0;
    q.width = static_cast<int32_t>(f.integer("width", 0));
    q.height = static_cast<int32_t>(f.integer("height", 0));
    q.shape = named(f, "shape", kShapes, q.shape);
    q.fillType = named(f, "fill", kFills, q.fillType);
    q.colour1 = f.colour("colour").value_or(0);
    q.colour2 = f.colour("colour2").value_or(0);
    q.gradientFlags = f.boolean("vertical", false) ? 1 : 0;
    q.image = static_cast<int>(f.integer("image", 0));
    q.borderSize = static_cast<int>(f.integer("border", 0));
    q.borderColour = f.colour("borderColour").value_or(0);
    q.lineFlags = f.flags("lineFlags", kLineFlags);
    return quickBackdropRecord(q);
}

std::vector<uint8_t> parseBackdrop(const json& j, const std::string& where) {
    Fields f(j, where);
    BackdropDesc b;
    b.obstacleType = named(f, "obstacle", kObstacles, 0);
    b.colMode = f.boolean("collisionBox", false) ? 1 : 0;
    b.width = static_cast<int32_t>(f.integer("width", 0));
    b.height = static_cast<int32_t>(f.integer("height", 0));
    b.image = static_cast<int>(f.integer("image", 0));
    return backdropRecord(b);
}

const std::map<std::string, int> kObjectOptions = {{"OEFLAG_DISPLAYINFRONT", 1},
                                                   {"OEFLAG_BACKGROUND", 2},
                                                   {"OEFLAG_BACKSAVE", 4},
                                                   {"OEFLAG_RUNBEFOREFADEIN", 8},
                                                   {"OEFLAG_MOVEMENTS", 16},
                                                   {"OEFLAG_ANIMATIONS", 32},
                                                   {"OEFLAG_TABSTOP", 64},
                                                   {"OEFLAG_WINDOWPROC", 128},
                                                   {"OEFLAG_VALUES", 256},
                                                   {"OEFLAG_SPRITES", 512},
                                                   {"OEFLAG_INTERNALBACKSAVE", 1024},
                                                   {"OEFLAG_SCROLLINGINDEPENDANT", 2048},
                                                   {"OEFLAG_QUICKDISPLAY", 4096},
                                                   {"OEFLAG_NEVERKILL", 8192},
                                                   {"OEFLAG_NEVERSLEEP", 16384},
                                                   {"OEFLAG_MANUALSLEEP", 32768},
                                                   {"OEFLAG_TEXT", 65536},
                                                   {"OEFLAG_DONTCREATEATSTART", 131072}};
const std::map<std::string, int> kObjectOptions2 = {
    {"OCFLAGS2_DONTSAVEBKD", 1},      {"OCFLAGS2_SOLIDBKD", 2},          {"OCFLAGS2_COLBOX", 4},
    {"OCFLAGS2_VISIBLEATSTART", 8},   {"OCFLAGS2_OBSTACLE_SOLID", 16},   {"OCFLAGS2_OBSTACLE_PLATFORM", 32},
    {"OCFLAGS2_OBSTACLE_LADDER", 48}, {"OCFLAGS2_AUTOMATICROTATION", 64}};
const std::map<std::string, int> kAnimationIds = {
    {"ANIMID_STOP", 0},      {"ANIMID_WALK", 1},   {"ANIMID_RUN", 2},     {"ANIMID_APPEAR", 3},
    {"ANIMID_DISAPPEAR", 4}, {"ANIMID_BOUNCE", 5}, {"ANIMID_SHOOT", 6},   {"ANIMID_JUMP", 7},
    {"ANIMID_FALL", 8},      {"ANIMID_CLIMB", 9},  {"ANIMID_CROUCH", 10}, {"ANIMID_UNCROUCH", 11},
    {"ANIMID_USER1", 12}};
const std::map<std::string, int> kMovementTypes = {
    {"MVTYPE_STATIC", 0}, {"MVTYPE_MOUSE", 1}, {"MVTYPE_RACE", 2},     {"MVTYPE_GENERIC", 3},
    {"MVTYPE_BALL", 4},   {"MVTYPE_TAPED", 5}, {"MVTYPE_PLATFORM", 9}, {"MVTYPE_EXT", 14}};

std::vector<int64_t> integerList(Fields& f, const std::string& key) {
    std::vector<int64_t> out;
    if (const json* list = f.array(key))
        for (const auto& v : *list) {
            if (!v.is_number_integer()) f.fail(key + " holds integers");
            out.push_back(v.get<int64_t>());
        }
    return out;
}

AnimationDesc parseAnimation(const json& j, const std::string& where) {
    Fields f(j, where);
    AnimationDesc a;
    a.id = named(f, "id", kAnimationIds, 0);
    if (const json* dirs = f.array("directions")) {
        for (size_t i = 0; i < dirs->size(); ++i) {
            Fields d((*dirs)[i], where + ".directions[" + std::to_string(i) + "]");
            AnimDirectionDesc dir;
            dir.dir = static_cast<int>(d.integer("dir", 0));
            if (dir.dir < 0 || dir.dir > 31) d.fail("dir is 0 to 31");
            dir.minSpeed = static_cast<int>(d.integer("minSpeed", 0));
            dir.maxSpeed = static_cast<int>(d.integer("maxSpeed", 0));
            dir.repeat = static_cast<int>(d.integer("repeat", 0));
            dir.repeatFrame = static_cast<int>(d.integer("repeatFrame", 0));
            for (int64_t frame : integerList(d, "frames"))
                dir.frames.push_back(static_cast<int>(frame));
            a.directions.push_back(std::move(dir));
        }
    }
    return a;
}

const std::map<std::string, int> kParagraphFlags = {{"TSF_HCENTER", 1}, {"TSF_RIGHT", 2},      {"TSF_VCENTER", 4},
                                                    {"DT_BOTTOM", 8},   {"TSF_CORRECT", 256}, {"TSF_RELIEF", 512}};
const std::map<std::string, int> kDisplayTypes = {{"CTA_HIDDEN", 0}, {"CTA_DIGITS", 1}, {"CTA_VBAR", 2},
                                                  {"CTA_HBAR", 3},   {"CTA_ANIM", 4},   {"CTA_TEXT", 5}};
const std::map<std::string, int> kDisplayFlags = {{"BARFLAG_INVERSE", 0x0100},
                                                  {"CPTDISPFLAG_FLOAT_FORMAT", 0x0200},
                                                  {"CPTDISPFLAG_FLOAT_USENDECIMALS", 0x0400},
                                                  {"CPTDISPFLAG_FLOAT_PADD", 0x0800}};
const std::map<std::string, int> kDisplayShapes = {{"line", 1}, {"rectangle", 2}, {"ellipse", 3}};
const std::map<std::string, int> kDisplayFills = {{"none", 0}, {"solid", 1}, {"gradient", 2}};

int int16Field(Fields& f, const std::string& key, int def, int lo, int hi) {
    const int64_t v = f.integer(key, def);
    if (v < lo || v > hi) f.fail(key + " is " + std::to_string(lo) + " to " + std::to_string(hi));
    return static_cast<int>(v);
}

TextBlockDesc parseTextBlock(const json& j, const std::string& where) {
    Fields f(j, where);
    TextBlockDesc t;
    t.width = static_cast<int32_t>(f.integer("width", 0));
    t.height = static_cast<int32_t>(f.integer("height", 0));
    if (const json* list = f.array("paragraphs")) {
        for (size_t i = 0; i < list->size(); ++i) {
            Fields p((*list)[i], where + ".paragraphs[" + std::to_string(i) + "]");
            ParagraphDesc d;
            d.font = int16Field(p, "font", -1, -32768, 32767);
            d.flags = p.flags("flags", kParagraphFlags);
            d.colour = p.colour("colour").value_or(0);
            d.text = p.text("text").value_or(u"");
            t.paragraphs.push_back(std::move(d));
        }
    }
    return t;
}

CounterDisplayDesc parseDisplay(const json& j, const std::string& where) {
    Fields f(j, where);
    CounterDisplayDesc d;
    d.width = static_cast<int32_t>(f.integer("width", 0));
    d.height = static_cast<int32_t>(f.integer("height", 0));
    d.player = int16Field(f, "player", 1, 0, 65535);
    d.displayType = named(f, "type", kDisplayTypes, 0);
    d.displayFlags = f.flags("flags", kDisplayFlags);
    d.displayFlags |= int16Field(f, "digits", 0, 0, 15);
    d.font = int16Field(f, "font", 0, 0, 65535);
    for (int64_t image : integerList(f, "images")) {
        if (image < 0 || image > 65535) f.fail("images holds handles 0 to 65535");
        d.images.push_back(static_cast<int>(image));
    }
    d.borderSize = int16Field(f, "borderSize", 0, 0, 65535);
    d.borderColour = f.colour("borderColour").value_or(0);
    d.shape = named(f, "shape", kDisplayShapes, 2);
    d.fillType = named(f, "fill", kDisplayFills, 1);
    d.lineFlags = int16Field(f, "lineFlags", 0, 0, 65535);
    d.colour1 = f.colour("colour").value_or(0);
    d.colour2 = f.colour("colour2").value_or(0);
    d.gradientFlags = f.boolean("vertical", false) ? 1 : 0;
    return d;
}

ObjectCommonDesc parseObjectCommon(const json& j, const std::string& where, int type) {
    Fields f(j, where);
    ObjectCommonDesc c;
    // An animation table would hide a text, a question, a score, lives or a
    // counter, so the other kinds show by default without one.
    if (type > 2 && type < 32)
        c.oeFlags = kObjectOptions.at("OEFLAG_SPRITES") | kObjectOptions.at("OEFLAG_VALUES");
    if (j.contains("options")) c.oeFlags = f.flags("options", kObjectOptions);
    if (j.contains("options2")) c.flags2 = f.flags("options2", kObjectOptions2);
    c.oePrefs = static_cast<int>(f.integer("prefs", 0));
    for (int64_t q : integerList(f, "qualifiers"))
        c.qualifiers.push_back(static_cast<int>(q));
    if (c.qualifiers.size() > 8) f.fail("at most 8 qualifiers");
    if (const json* id = f.get("identifier")) {
        if (id->is_number_integer()) {
            c.identifier = id->get<int32_t>();
        } else if (id->is_string() && id->get<std::string>().size() == 4) {
            const std::string s = id->get<std::string>();
            uint32_t v = 0;
            for (int i = 3; i >= 0; --i)
                v = (v << 8) | static_cast<uint8_t>(s[static_cast<size_t>(i)]);
            c.identifier = static_cast<int32_t>(v);
        } else {
            f.fail("identifier is an integer or 4 characters");
        }
    }
    c.backColour = f.colour("backColour").value_or(0);
    if (const json* values = f.array("values")) {
        c.values.emplace();
        for (const auto& v : *values) {
            if (!v.is_number_integer()) f.fail("values holds integers");
            c.values->push_back(v.get<int32_t>());
        }
    }
    if (const json* strings = f.array("strings")) {
        c.strings.emplace();
        for (const auto& v : *strings) {
            if (!v.is_string()) f.fail("strings holds texts");
            c.strings->push_back(toU16(v.get<std::string>()));
        }
    }
    if (const json* anims = f.array("animations"))
        for (size_t i = 0; i < anims->size(); ++i)
            c.animations.push_back(
                parseAnimation((*anims)[i], where + ".animations[" + std::to_string(i) + "]"));
    if (const json* moves = f.array("movements")) {
        for (size_t i = 0; i < moves->size(); ++i) {
            Fields m((*moves)[i], where + ".movements[" + std::to_string(i) + "]");
            MovementDesc mv;
            mv.type = named(m, "type", kMovementTypes, 0);
            mv.control = static_cast<int>(m.integer("control", 0));
            mv.moveAtStart = m.boolean("moveAtStart", true) ? 1 : 0;
            mv.options = static_cast<int>(m.integer("options", 0));
            mv.dirAtStart = static_cast<int32_t>(m.integer("dirAtStart", 0));
            for (int64_t b : integerList(m, "data")) {
                if (b < 0 || b > 255) m.fail("data holds bytes");
                mv.data.push_back(static_cast<uint8_t>(b));
            }
            if (const json* params = m.get("params")) {
                Fields p(*params, m.path("params"));
                const auto* names = movementFields(mv.type);
                if (names != nullptr)
                    for (const auto& name : *names)
                        if (p.get(name)) mv.params[name] = p.integer(name, 0);
            }
            if (const json* steps = m.array("steps")) {
                for (size_t k = 0; k < steps->size(); ++k) {
                    Fields st((*steps)[k], m.path("steps") + "[" + std::to_string(k) + "]");
                    PathStepDesc step;
                    step.mdSpeed = static_cast<int>(st.integer("mdSpeed", 0));
                    if (st.get("mdDir")) step.mdDir = static_cast<int>(st.integer("mdDir", 0));
                    step.mdDx = static_cast<int>(st.integer("mdDx", 0));
                    step.mdDy = static_cast<int>(st.integer("mdDy", 0));
                    if (st.get("mdCosinus")) step.mdCosinus = static_cast<int>(st.integer("mdCosinus", 0));
                    if (st.get("mdSinus")) step.mdSinus = static_cast<int>(st.integer("mdSinus", 0));
                    if (st.get("mdLength")) step.mdLength = static_cast<int>(st.integer("mdLength", 0));
                    step.mdPause = static_cast<int>(st.integer("mdPause", 0));
                    step.mdName = st.text("mdName").value_or(u"");
                    mv.steps.push_back(std::move(step));
                }
            }
            if (auto module = m.text("moduleName")) mv.moduleName = *module;
            mv.mvtID = static_cast<int32_t>(m.integer("mvtID", 0));
            c.movements.push_back(std::move(mv));
        }
    }
    if (f.get("fadeIn")) c.fadeIn = static_cast<int32_t>(f.integer("fadeIn", 0));
    if (f.get("fadeOut")) c.fadeOut = static_cast<int32_t>(f.integer("fadeOut", 0));
    if (const json* counter = f.get("counter")) {
        Fields v(*counter, where + ".counter");
        // Bounds left out are those of a counter without the block.
        c.counter = CounterValueDesc{
            static_cast<int32_t>(v.integer("initial", 0)), static_cast<int32_t>(v.integer("minimum", 0)),
            static_cast<int32_t>(v.integer("maximum", std::numeric_limits<int32_t>::max()))};
    }
    if (const json* text = f.get("text")) c.texts = parseTextBlock(*text, where + ".text");
    if (const json* display = f.get("display")) c.display = parseDisplay(*display, where + ".display");
    if (const json* e = f.get("extension")) c.extension = parseExtensionBlock(*e, where + ".extension");
    if (const json* zub = f.get("subApplication")) {
        Fields z(*zub, where + ".subApplication");
        c.subApplication = readSubApplication(z);
    }
    if ((c.texts ? 1 : 0) + (c.display ? 1 : 0) + (c.subApplication ? 1 : 0) > 1)
        f.fail("a definition has one block of its own: text, display or subApplication");
    return c;
}

ObjectInfoDesc parseObject(const json& j, const std::string& where, bool unicode) {
    Fields f(j, where);
    ObjectInfoDesc o;
    o.handle = static_cast<int>(f.integer("handle", 0));
    // A backdrop's record gives its kind unless the type says otherwise.
    const json* quick = f.get("quickBackdrop");
    const json* backdrop = f.get("backdrop");
    const json* common = f.get("common");
    if ((quick != nullptr) + (backdrop != nullptr) + (common != nullptr) > 1)
        f.fail("a definition has one record: quickBackdrop, backdrop or common");
    if (common) {
        const json* type = f.get("type");
        const int kind = type != nullptr && type->is_number_integer() ? type->get<int>() : 2;
        o.properties = objectCommonRecord(parseObjectCommon(*common, where + ".common", kind), unicode);
    }
    if (quick) {
        o.type = 0;
        o.properties = parseQuickBackdrop(*quick, where + ".quickBackdrop");
    } else if (backdrop) {
        o.type = 1;
        o.properties = parseBackdrop(*backdrop, where + ".backdrop");
    }
    o.type = static_cast<int>(f.integer("type", o.type));
    o.flags = f.flags("flags", kObjectFlags);
    o.inkEffect = static_cast<int32_t>(f.integer("inkEffect", 0));
    o.inkEffectParam = static_cast<int32_t>(f.integer("inkEffectParam", 0));
    o.name = f.text("name");
    return o;
}

const std::map<std::string, int> kParentTypes = {
    {"PARENT_NONE", 0}, {"PARENT_FRAME", 1}, {"PARENT_FRAMEITEM", 2}, {"PARENT_QUALIFIER", 3}};

LevelObjectDesc parseLevelObject(const json& j, const std::string& where, int index) {
    Fields f(j, where);
    LevelObjectDesc lo;
    lo.handle = static_cast<int>(f.integer("handle", index));
    const json* oi = f.get("oiHandle");
    if (!oi || !oi->is_number_integer())
        f.fail("a level object needs the integer \"oiHandle\" of its definition");
    lo.oiHandle = oi->get<int>();
    lo.x = static_cast<int32_t>(f.integer("x", 0));
    lo.y = static_cast<int32_t>(f.integer("y", 0));
    if (const json* p = f.get("parentType")) {
        auto it = p->is_string() ? kParentTypes.find(p->get<std::string>()) : kParentTypes.end();
        if (p->is_number_integer())
            lo.parentType = p->get<int>();
        else if (it != kParentTypes.end())
            lo.parentType = it->second;
        else
            f.fail("parentType is a number or one of PARENT_NONE, PARENT_FRAME, PARENT_FRAMEITEM, "
                   "PARENT_QUALIFIER");
    }
    lo.parentHandle = static_cast<int>(f.integer("parentHandle", 0));
    lo.layer = static_cast<int>(f.integer("layer", 0));
    for (int v : {lo.handle, lo.oiHandle, lo.parentType, lo.parentHandle, lo.layer})
        if (v < 0 || v > 0xFFFF) f.fail("handles, parentType and layer are 0 to 65535");
    return lo;
}

const std::map<std::string, int> kLayerFlags = {
    {"FLOPT_XCOEF", 1},        {"FLOPT_YCOEF", 2},        {"FLOPT_NOSAVEBKD", 4},
    {"FLOPT_VISIBLE", 16},     {"FLOPT_WRAP_HORZ", 32},   {"FLOPT_WRAP_VERT", 64},
    {"FLOPT_REDRAW", 0x10000}, {"FLOPT_TOHIDE", 0x20000}, {"FLOPT_TOSHOW", 0x40000}};

double number(Fields& f, const std::string& key, double def) {
    const json* v = f.get(key);
    if (!v) return def;
    if (!v->is_number()) throw DescriptionError(f.path(key) + ": must be a number");
    return v->get<double>();
}

LayerDesc parseLayer(const json& j, const std::string& where, std::optional<EffectDesc>& effect) {
    Fields f(j, where);
    LayerDesc layer;
    if (f.get("options")) layer.options = f.flags("options", kLayerFlags);
    layer.xCoef = number(f, "xCoef", layer.xCoef);
    layer.yCoef = number(f, "yCoef", layer.yCoef);
    layer.backdropCount = static_cast<int32_t>(f.integer("backdropCount", 0));
    layer.firstBackdrop = static_cast<int32_t>(f.integer("firstBackdrop", 0));
    layer.name = f.text("name").value_or(u"");
    if (const json* e = f.get("effect")) {
        Fields ef(*e, where + ".effect");
        effect = EffectDesc{static_cast<int32_t>(ef.integer("effect", 0)),
                            static_cast<int32_t>(ef.integer("param", 0))};
    }
    return layer;
}

// An event code: the 32-bit integer, or [number, kind] for
// (number << 16) | (kind & 0xFFFF).
int32_t eventCode(const json& v, const std::string& where) {
    if (v.is_number_integer()) return static_cast<int32_t>(v.get<int64_t>());
    if (v.is_array() && v.size() == 2 && v[0].is_number_integer() && v[1].is_number_integer())
        return static_cast<int32_t>((static_cast<uint32_t>(v[0].get<int>()) << 16) |
                                    (static_cast<uint32_t>(v[1].get<int>()) & 0xFFFF));
    throw DescriptionError(where + ": codes are an integer or [number, kind]");
}

std::vector<uint8_t> byteList(const json& v, const std::string& where) {
    std::vector<uint8_t> bytes;
    if (!v.is_array()) throw DescriptionError(where + ": must be a list of bytes");
    for (const auto& b : v) {
        if (!b.is_number_integer() || b.get<int>() < 0 || b.get<int>() > 255)
            throw DescriptionError(where + ": bytes are 0 to 255");
        bytes.push_back(static_cast<uint8_t>(b.get<int>()));
    }
    return bytes;
}

ExpressionDesc parseExpression(const json& j, const std::string& where) {
    Fields f(j, where);
    ExpressionDesc e;
    e.comparaison = static_cast<int>(f.integer("comparison", 0));
    if (const json* tokens = f.array("tokens"))
        for (size_t i = 0; i < tokens->size(); ++i) {
            const std::string at = where + ".tokens[" + std::to_string(i) + "]";
            Fields tf((*tokens)[i], at);
            const json* code = tf.get("code");
            if (!code) tf.fail("a token needs its \"code\"");
            TokenDesc t;
            t.code = eventCode(*code, at + ".code");
            if (const json* data = tf.get("data")) t.data = byteList(*data, at + ".data");
            e.tokens.push_back(std::move(t));
        }
    return e;
}

// A parameter: its code and one body, named by its kind.
ParamDesc parseParam(const json& j, const std::string& where) {
    Fields f(j, where);
    const json* code = f.get("code");
    if (!code || !code->is_number_integer()) f.fail("a parameter needs its integer \"code\"");
    std::optional<ParamBody> body;
    auto take = [&](const char* key, auto make) {
        const json* v = f.get(key);
        if (!v) return;
        if (body) f.fail("a parameter has one body");
        body = make(*v, where + "." + key);
    };
    auto integerOf = [](const json& v, const std::string& at) {
        if (!v.is_number_integer()) throw DescriptionError(at + ": must be an integer");
        return v.get<int64_t>();
    };
    take("object", [](const json& v, const std::string& at) -> ParamBody {
        Fields of(v, at);
        return ParamObject{static_cast<int>(of.integer("oiList", 0)), static_cast<int>(of.integer("oi", 0)),
                           static_cast<int>(of.integer("type", 0))};
    });
    take("time", [](const json& v, const std::string& at) -> ParamBody {
        Fields tf(v, at);
        return ParamTime{static_cast<int32_t>(tf.integer("timer", 0)),
                         static_cast<int32_t>(tf.integer("loops", 0))};
    });
    take("short", [&](const json& v, const std::string& at) -> ParamBody {
        return ParamShort{static_cast<int>(integerOf(v, at))};
    });
    take("int", [&](const json& v, const std::string& at) -> ParamBody {
        return ParamInt{static_cast<int32_t>(integerOf(v, at))};
    });
    take("sample", [](const json& v, const std::string& at) -> ParamBody {
        Fields sf(v, at);
        return ParamSample{static_cast<int>(sf.integer("handle", 0)),
                           static_cast<int>(sf.integer("flags", 0))};
    });
    take("key", [&](const json& v, const std::string& at) -> ParamBody {
        return ParamKey{static_cast<int>(integerOf(v, at))};
    });
    take("expression",
         [](const json& v, const std::string& at) -> ParamBody { return parseExpression(v, at); });
    take("string", [](const json& v, const std::string& at) -> ParamBody {
        if (!v.is_string()) throw DescriptionError(at + ": must be a string");
        return ParamString{toU16(v.get<std::string>())};
    });
    take("colour", [](const json& v, const std::string& at) -> ParamBody {
        return ParamColour{Fields::parseColour(v, at)};
    });
    take("raw", [](const json& v, const std::string& at) -> ParamBody { return ParamRaw{byteList(v, at)}; });
    if (!body)
        f.fail("a parameter needs a body: object, time, short, int, sample, key, expression, string, colour "
               "or raw");
    return param(code->get<int>(), std::move(*body));
}

// ---------------------------------------------------------------------------
// Conditions, actions and expression tokens by name

const std::map<std::string, int> kEvtFlags = {{"EVFLAGS_REPEAT", 1},
                                              {"EVFLAGS_DONE", 2},
                                              {"EVFLAGS_DEFAULT", 4},
                                              {"EVFLAGS_DONEBEFOREFADEIN", 8},
                                              {"EVFLAGS_NOTDONEINSTART", 16},
                                              {"EVFLAGS_ALWAYS", 32},
                                              {"EVFLAGS_BAD", 64},
                                              {"EVFLAGS_BADOBJECT", 128}};
const std::map<std::string, int> kEvtFlags2 = {{"EVFLAG2_NOT", 1}};
const std::map<std::string, int> kEvgFlags = {
    {"EVGFLAGS_ONCE", 1},          {"EVGFLAGS_NOTALWAYS", 2},      {"EVGFLAGS_REPEAT", 4},
    {"EVGFLAGS_NOMORE", 8},        {"EVGFLAGS_SHUFFLE", 16},       {"EVGFLAGS_EDITORMARK", 32},
    {"EVGFLAGS_UNDOMARK", 64},     {"EVGFLAGS_COMPLEXGROUP", 128}, {"EVGFLAGS_BREAKPOINT", 256},
    {"EVGFLAGS_ALWAYSCLEAN", 512}, {"EVGFLAGS_ORINGROUP", 1024},   {"EVGFLAGS_STOPINGROUP", 2048},
    {"EVGFLAGS_ORLOGICAL", 4096},  {"EVGFLAGS_GROUPED", 8192},     {"EVGFLAGS_INACTIVE", 16384},
    {"EVGFLAGS_NOGOOD", 32768}};
const std::map<std::string, int> kGrpFlags = {{"GRPFLAGS_INACTIVE", 1},
                                              {"GRPFLAGS_CLOSED", 2},
                                              {"GRPFLAGS_PARENTINACTIVE", 4},
                                              {"GRPFLAGS_GROUPINACTIVE", 8},
                                              {"GRPFLAGS_GLOBAL", 16}};
const std::map<std::string, int> kCpfFlags = {
    {"CPF_DIRECTION", 1}, {"CPF_ACTION", 2}, {"CPF_INITIALDIR", 4}, {"CPF_DEFAULTDIR", 8}};
const std::map<std::string, int> kObjectKinds = {
    {"OBJ_PLAYER", -7},  {"OBJ_KEYBOARD", -6}, {"OBJ_CREATE", -5}, {"OBJ_TIMER", -4}, {"OBJ_GAME", -3},
    {"OBJ_SPEAKER", -2}, {"OBJ_SYSTEM", -1},   {"OBJ_BOX", 0},     {"OBJ_BKD", 1},    {"OBJ_SPR", 2},
    {"OBJ_TEXT", 3},     {"OBJ_QUEST", 4},     {"OBJ_SCORE", 5},   {"OBJ_LIVES", 6},  {"OBJ_COUNTER", 7},
    {"OBJ_RTF", 8},      {"OBJ_ZUB", 9}};
const std::map<std::string, int> kComparisonCodes = {{"=", 0}, {"<>", 1}, {"<=", 2},
                                                     {"<", 3}, {">=", 4}, {">", 5}};

int32_t codeOf(int number, int kind) {
    return static_cast<int32_t>((static_cast<uint32_t>(number) << 16) |
                                (static_cast<uint32_t>(kind) & 0xFFFF));
}

// An integer, or a name of the table.
int64_t integerOrName(const json& v, const std::map<std::string, int>& names, const std::string& where) {
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_string())
        if (auto it = names.find(v.get<std::string>()); it != names.end()) return it->second;
    throw DescriptionError(where + ": unknown name " + v.dump());
}

int64_t integerAt(const json& v, const std::string& where) {
    if (!v.is_number_integer()) throw DescriptionError(where + ": must be an integer");
    return v.get<int64_t>();
}

// The object kind of a record or token about objects: its table's, or the
// one the description gives for the codes of any kind.
int kindOf(Fields& f, std::optional<int> fixed, const std::string& where) {
    const json* kind = f.get("kind");
    if (fixed) {
        if (kind) f.fail("the kind of this name is fixed");
        return *fixed;
    }
    if (!kind) f.fail("this name needs the object \"kind\"");
    return static_cast<int>(integerOrName(*kind, kObjectKinds, where + ".kind"));
}

std::vector<TokenDesc> parseTokenList(const json& list, const std::string& where, bool unicode) {
    std::vector<TokenDesc> tokens;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        Fields tf(list[i], at);
        if (const json* code = tf.get("code")) {
            TokenDesc t;
            t.code = eventCode(*code, at + ".code");
            if (const json* data = tf.get("data")) t.data = byteList(*data, at + ".data");
            tokens.push_back(std::move(t));
            continue;
        }
        const json* name = tf.get("name");
        if (!name || !name->is_string()) tf.fail("a token needs its \"name\" or its \"code\"");
        const NamedToken* named = findToken(name->get<std::string>());
        if (!named) tf.fail("unknown token " + name->dump());
        const int32_t code = codeOf(named->number, kindOf(tf, named->kind, at));
        auto need = [&](const char* key) -> const json& {
            const json* v = tf.get(key);
            if (!v) tf.fail(std::string(named->name) + " needs its \"" + key + "\"");
            return *v;
        };
        switch (named->payload) {
        case TokenPayload::None:
            tokens.push_back(token(code, {}));
            break;
        case TokenPayload::Long:
            tokens.push_back(longToken(static_cast<int32_t>(integerAt(need("value"), at + ".value"))));
            break;
        case TokenPayload::Double: {
            const json& v = need("value");
            if (!v.is_number()) tf.fail("value must be a number");
            tokens.push_back(doubleToken(v.get<double>()));
            break;
        }
        case TokenPayload::String: {
            const json& v = need("value");
            if (!v.is_string()) tf.fail("value must be a string");
            tokens.push_back(stringToken(toU16(v.get<std::string>()), unicode));
            break;
        }
        case TokenPayload::Global:
            tokens.push_back(globalToken(code, static_cast<int>(integerAt(need("number"), at + ".number"))));
            break;
        case TokenPayload::Object:
        case TokenPayload::ObjectNumber: {
            const int oi = static_cast<int>(integerAt(need("oi"), at + ".oi"));
            const int oiList = static_cast<int>(tf.integer("oiList", 0));
            std::optional<int> number;
            if (named->payload == TokenPayload::ObjectNumber)
                number = static_cast<int>(integerAt(need("number"), at + ".number"));
            tokens.push_back(objectToken(code, oi, oiList, number));
            break;
        }
        }
    }
    // The end token closes the list unless the description wrote it.
    if (tokens.empty() || tokens.back().code != 0) tokens.push_back(endToken());
    return tokens;
}

// An expression by value: a number, a text, a list of tokens, or
// { "comparison", "tokens" or "value" }.
ExpressionDesc parseValue(const json& v, const std::string& where, bool unicode) {
    if (v.is_number_integer()) return {0, {longToken(static_cast<int32_t>(v.get<int64_t>())), endToken()}};
    if (v.is_number()) return {0, {doubleToken(v.get<double>()), endToken()}};
    if (v.is_string()) return {0, {stringToken(toU16(v.get<std::string>()), unicode), endToken()}};
    if (v.is_array()) return {0, parseTokenList(v, where, unicode)};
    Fields f(v, where);
    ExpressionDesc e;
    if (const json* c = f.get("comparison"))
        e.comparaison = static_cast<int>(integerOrName(*c, kComparisonCodes, where + ".comparison"));
    const json* tokens = f.array("tokens");
    const json* value = f.get("value");
    if ((tokens != nullptr) == (value != nullptr))
        f.fail("an expression has its \"tokens\" or its \"value\"");
    e.tokens = tokens ? parseTokenList(*tokens, where + ".tokens", unicode)
                      : parseValue(*value, where + ".value", unicode).tokens;
    return e;
}

PositionDesc parsePosition(const json& j, const std::string& where) {
    Fields f(j, where);
    PositionDesc p;
    p.posOINUMParent = static_cast<int>(f.integer("parent", -1));
    if (const json* t = f.get("parentType"))
        p.posTypeParent = static_cast<int>(integerOrName(*t, kObjectKinds, where + ".parentType"));
    p.posFlags = f.flags("flags", kCpfFlags);
    p.posX = static_cast<int>(f.integer("x", 0));
    p.posY = static_cast<int>(f.integer("y", 0));
    p.posSlope = static_cast<int>(f.integer("slope", 0));
    p.posAngle = static_cast<int>(f.integer("angle", 0));
    p.posDir = static_cast<int32_t>(f.integer("directions", 0));
    p.posLayer = static_cast<int>(f.integer("layer", 0));
    return p;
}

ParamBody parseNamedBody(const json& v, ParamKind kind, const std::string& at, bool unicode) {
    switch (kind) {
    case ParamKind::Short:
        return ParamShort{static_cast<int>(integerAt(v, at))};
    case ParamKind::Int:
        return ParamInt{static_cast<int32_t>(integerAt(v, at))};
    case ParamKind::Expression:
        return parseValue(v, at, unicode);
    case ParamKind::Time:
        if (v.is_number_integer()) return ParamTime{static_cast<int32_t>(v.get<int64_t>()), 0};
        {
            Fields tf(v, at);
            return ParamTime{static_cast<int32_t>(tf.integer("timer", 0)),
                             static_cast<int32_t>(tf.integer("loops", 0))};
        }
    case ParamKind::Object: {
        Fields of(v, at);
        const json* oi = of.get("oi");
        if (!oi) of.fail("an object needs its \"oi\"");
        const json* type = of.get("type");
        if (!type) of.fail("an object needs its \"type\"");
        return ParamObject{static_cast<int>(of.integer("oiList", 0)),
                           static_cast<int>(integerAt(*oi, at + ".oi")),
                           static_cast<int>(integerOrName(*type, kObjectKinds, at + ".type"))};
    }
    case ParamKind::Sample:
        if (v.is_number_integer()) return ParamSample{static_cast<int>(v.get<int64_t>()), 0};
        {
            Fields sf(v, at);
            return ParamSample{static_cast<int>(sf.integer("handle", 0)),
                               sf.boolean("uninterruptible", false) ? 1 : 0};
        }
    case ParamKind::Group: {
        Fields gf(v, at);
        return ParamGroup{gf.flags("flags", kGrpFlags), static_cast<int>(gf.integer("id", 0))};
    }
    case ParamKind::Zone:
        if (!v.is_array() || v.size() != 4) throw DescriptionError(at + ": a zone is [x1, y1, x2, y2]");
        return ParamZone{static_cast<int>(integerAt(v[0], at)), static_cast<int>(integerAt(v[1], at)),
                         static_cast<int>(integerAt(v[2], at)), static_cast<int>(integerAt(v[3], at))};
    case ParamKind::String:
        if (!v.is_string()) throw DescriptionError(at + ": must be a string");
        return ParamString{toU16(v.get<std::string>())};
    case ParamKind::Colour:
        return ParamColour{Fields::parseColour(v, at)};
    case ParamKind::Position:
        return ParamPosition{parsePosition(v, at)};
    }
    throw DescriptionError(at + ": unknown parameter kind");
}

ParamBody emptyBody(ParamKind kind) {
    switch (kind) {
    case ParamKind::Int:
        return ParamInt{0};
    case ParamKind::Time:
        return ParamTime{};
    default:
        return ParamShort{0};
    }
}

// The parameters of a named record, one per slot, in order; each is
// { key: value } with one of the slot's keys, or a parameter with its code.
std::vector<ParamDesc> parseNamedParams(const json* params, const NamedEvent& named, const std::string& where,
                                        bool unicode) {
    const size_t given = params ? params->size() : 0;
    if (given > named.params.size())
        throw DescriptionError(where + ".params: " + named.name + " takes " +
                               std::to_string(named.params.size()) + " parameters");
    std::vector<ParamDesc> out;
    for (size_t i = 0; i < named.params.size(); ++i) {
        const ParamSlot& slot = named.params[i];
        const std::string at = where + ".params[" + std::to_string(i) + "]";
        if (i >= given) {
            if (!slot.optional) {
                std::string keys;
                for (const auto& o : slot.options)
                    keys += std::string(keys.empty() ? "" : " or ") + "\"" + o.key + "\"";
                throw DescriptionError(where + ".params: " + named.name + " needs its parameter " + keys);
            }
            out.push_back(param(slot.options[0].code, emptyBody(slot.options[0].kind)));
            continue;
        }
        const json& p = (*params)[i];
        if (p.is_object() && p.contains("code")) {
            out.push_back(parseParam(p, at));
            continue;
        }
        if (!p.is_object() || p.size() != 1) throw DescriptionError(at + ": a parameter is { key: value }");
        const std::string key = p.begin().key();
        const ParamOption* option = nullptr;
        for (const auto& o : slot.options)
            if (key == o.key) option = &o;
        if (!option)
            throw DescriptionError(at + ": " + named.name + " takes no parameter \"" + key + "\" here");
        out.push_back(
            param(option->code, parseNamedBody(p.begin().value(), option->kind, at + "." + key, unicode)));
    }
    return out;
}

template <class Desc> Desc parseEventRecord(const json& j, const std::string& where, bool unicode) {
    constexpr bool isCondition = std::is_same_v<Desc, ConditionDesc>;
    Fields f(j, where);
    Desc d;
    const json* code = f.get("code");
    const json* name = f.get("name");
    if ((code != nullptr) == (name != nullptr))
        f.fail("a condition or action has its \"name\" or its \"code\"");
    const NamedEvent* named = nullptr;
    if (name) {
        if (!name->is_string()) f.fail("name must be a string");
        named = isCondition ? findCondition(name->get<std::string>()) : findAction(name->get<std::string>());
        if (!named) f.fail(std::string("unknown ") + (isCondition ? "condition " : "action ") + name->dump());
        d.code = codeOf(named->number, kindOf(f, named->kind, where));
    } else {
        d.code = eventCode(*code, where + ".code");
    }
    d.oi = static_cast<int>(f.integer("oi", 0));
    if (const json* q = f.get("qualifier"))
        d.oi = 0x8000 | static_cast<int>(integerAt(*q, where + ".qualifier") & 0x7FFF);
    d.oiList = static_cast<int>(f.integer("oiList", 0));
    d.flags = f.flags("flags", kEvtFlags);
    d.flags2 = f.flags("flags2", kEvtFlags2);
    d.defType = static_cast<int>(f.integer("defType", 0));
    if constexpr (isCondition) d.identifier = static_cast<int>(f.integer("identifier", 0));
    const json* params = f.array("params");
    if (named) {
        d.params = parseNamedParams(params, *named, where, unicode);
    } else if (params) {
        for (size_t i = 0; i < params->size(); ++i)
            d.params.push_back(parseParam((*params)[i], where + ".params[" + std::to_string(i) + "]"));
    }
    return d;
}

EventLineDesc parseEventLine(const json& j, const std::string& where, bool unicode) {
    Fields f(j, where);
    EventLineDesc line;
    line.flags = f.flags("flags", kEvgFlags);
    line.inhibit = static_cast<int32_t>(f.integer("inhibit", 0));
    line.inhibitCpt = static_cast<int32_t>(f.integer("inhibitCpt", 0));
    if (const json* list = f.array("conditions"))
        for (size_t i = 0; i < list->size(); ++i)
            line.conditions.push_back(parseEventRecord<ConditionDesc>(
                (*list)[i], where + ".conditions[" + std::to_string(i) + "]", unicode));
    if (const json* list = f.array("actions"))
        for (size_t i = 0; i < list->size(); ++i)
            line.actions.push_back(parseEventRecord<ActionDesc>(
                (*list)[i], where + ".actions[" + std::to_string(i) + "]", unicode));
    return line;
}

EventBlockDesc parseEvents(const json& j, const std::string& where, bool unicode) {
    Fields f(j, where);
    EventBlockDesc block;
    block.maxObjects = static_cast<int>(f.integer("maxObjects", block.maxObjects));
    block.maxOi = static_cast<int>(f.integer("maxOi", 0));
    block.nPlayers = static_cast<int>(f.integer("players", block.nPlayers));
    if (const json* list = f.array("qualifiers"))
        for (size_t i = 0; i < list->size(); ++i) {
            Fields qf((*list)[i], where + ".qualifiers[" + std::to_string(i) + "]");
            block.qualifiers.push_back(QualifierDesc{static_cast<int>(qf.integer("oi", 0)),
                                                     static_cast<int>(qf.integer("type", 0))});
        }
    if (const json* list = f.array("lines"))
        for (size_t i = 0; i < list->size(); ++i)
            block.lines.push_back(
                parseEventLine((*list)[i], where + ".lines[" + std::to_string(i) + "]", unicode));
    // The header's condition counts size the dispatch tables: by default
    // what the lines need.
    if (const json* counts = f.array("conditionCounts")) {
        if (counts->size() != block.nConditions.size())
            f.fail("conditionCounts holds 17 counts, system types -7 to -1 then kinds 0 to 9");
        for (size_t i = 0; i < counts->size(); ++i)
            block.nConditions[i] = static_cast<int>(integerAt((*counts)[i], where + ".conditionCounts"));
    } else {
        block.nConditions = conditionCounts(block.lines);
    }
    return block;
}

FrameDesc parseFrame(const json& j, const std::string& where, bool unicode) {
    Fields f(j, where);
    FrameDesc fr;
    if (const json* h = f.get("handle")) {
        if (!h->is_number_integer()) f.fail("handle must be an integer");
        fr.handle = h->get<int>();
    }
    FrameHeaderDesc& h = *fr.header;
    h.width = static_cast<int32_t>(f.integer("width", h.width));
    h.height = static_cast<int32_t>(f.integer("height", h.height));
    h.background = f.colour("background").value_or(h.background);
    h.flags = f.flags("flags", kFrameFlags);
    fr.virtualRect = RectDesc{0, 0, h.width, h.height};
    if (const json* r = f.array("virtualRect")) {
        if (r->size() != 4) f.fail("virtualRect is [left, top, right, bottom]");
        for (const auto& v : *r)
            if (!v.is_number_integer()) f.fail("virtualRect is [left, top, right, bottom]");
        fr.virtualRect = RectDesc{(*r)[0].get<int32_t>(), (*r)[1].get<int32_t>(), (*r)[2].get<int32_t>(),
                                  (*r)[3].get<int32_t>()};
    }
    if (const json* s = f.get("randomSeed")) {
        if (!s->is_number_integer()) f.fail("randomSeed must be an integer");
        fr.randomSeed = s->get<int>();
    }
    if (const json* t = f.get("movementTimerBase")) {
        if (!t->is_number_integer()) f.fail("movementTimerBase must be an integer");
        fr.mvtTimerBase = t->get<int32_t>();
    }
    fr.name = f.text("name");
    if (const json* e = f.get("effect")) {
        Fields ef(*e, where + ".effect");
        fr.effect = EffectDesc{static_cast<int32_t>(ef.integer("effect", 0)),
                               static_cast<int32_t>(ef.integer("param", 0))};
    }
    fr.password = f.text("password");
    if (const json* list = f.array("levelObjects"))
        for (size_t i = 0; i < list->size(); ++i)
            fr.levelObjects.push_back(parseLevelObject(
                (*list)[i], where + ".levelObjects[" + std::to_string(i) + "]", static_cast<int>(i)));
    if (const json* list = f.array("layers")) {
        std::vector<std::optional<EffectDesc>> effects;
        for (size_t i = 0; i < list->size(); ++i) {
            effects.emplace_back();
            fr.layers.push_back(
                parseLayer((*list)[i], where + ".layers[" + std::to_string(i) + "]", effects.back()));
        }
        // One effect record per layer as soon as any layer has an effect.
        for (const auto& e : effects)
            if (e) {
                for (const auto& each : effects)
                    fr.layerEffects.push_back(each.value_or(EffectDesc{}));
                break;
            }
    }
    if (const json* e = f.get("events"))
        fr.eventBlock = writeEventBlock(parseEvents(*e, where + ".events", unicode), unicode);
    return fr;
}

ExtensionDesc parseExtension(const json& j, const std::string& where) {
    Fields f(j, where);
    ExtensionDesc e;
    e.handle = static_cast<int>(f.integer("handle", 0));
    auto file = f.text("file");
    if (!file) f.fail("an extension needs its \"file\" name");
    e.fileName = *file;
    e.subType = f.text("subType").value_or(u"");
    return e;
}

EmbeddedFileDesc parseEmbeddedFile(const json& j, const std::string& where,
                                   const std::filesystem::path& baseDir) {
    Fields f(j, where);
    EmbeddedFileDesc e;
    auto name = f.text("name");
    if (!name) f.fail("an embedded file needs its \"name\"");
    e.name = *name;
    const json* source = f.get("source");
    auto text = f.text("text");
    if (source && text) f.fail("give either \"source\" or \"text\"");
    if (source) {
        if (!source->is_string()) f.fail("source must be a path");
        e.data = readFileBytes(resolve(baseDir, source->get<std::string>()), where);
    } else if (text) {
        const std::string utf8 = toUtf8(*text);
        e.data.assign(utf8.begin(), utf8.end());
    }
    return e;
}

ImageDesc parseImage(const json& j, const std::string& where, const std::filesystem::path& baseDir) {
    Fields f(j, where);
    ImageDesc img;
    img.handle = static_cast<int>(f.integer("handle", 0));
    f.text("name"); // only for references by name
    img.xSpot = static_cast<int>(f.integer("xSpot", 0));
    img.ySpot = static_cast<int>(f.integer("ySpot", 0));
    img.xAP = static_cast<int>(f.integer("xAP", 0));
    img.yAP = static_cast<int>(f.integer("yAP", 0));
    if (const json* file = f.get("file")) {
        if (!file->is_string()) f.fail("file must be a path");
        if (f.get("width") || f.get("height") || f.get("color"))
            f.fail("a picture from a file takes its size and pixels from the file");
        try {
            readPngImage(resolve(baseDir, file->get<std::string>()), img);
        } catch (const std::runtime_error& e) {
            f.fail(e.what());
        }
        return img;
    }
    img.width = static_cast<int>(f.integer("width", img.width));
    img.height = static_cast<int>(f.integer("height", img.height));
    if (img.width <= 0 || img.height <= 0 || img.width > 0xFFFF || img.height > 0xFFFF)
        f.fail("width and height must be 1 to 65535");
    if (auto c = f.colour("color"))
        img.pixels.assign(static_cast<size_t>(img.width) * static_cast<size_t>(img.height), 0xFF000000u | *c);
    return img;
}

FontDesc parseFont(const json& j, const std::string& where) {
    Fields f(j, where);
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
    Fields f(j, where);
    SoundDesc s;
    s.handle = static_cast<int>(f.integer("handle", 0));
    s.name = f.text("name").value_or(u"");
    return s;
}

template <typename T, typename Parse>
std::vector<T> parseList(Fields& f, const std::string& key, Parse parse) {
    std::vector<T> out;
    if (const json* list = f.array(key))
        for (size_t i = 0; i < list->size(); ++i)
            out.push_back(parse((*list)[i], key + "[" + std::to_string(i) + "]"));
    return out;
}

std::optional<int> optionalInt(Fields& f, const std::string& key) {
    const json* v = f.get(key);
    if (!v) return std::nullopt;
    if (!v->is_number_integer()) f.fail(key + " must be an integer");
    return v->get<int>();
}

} // namespace

EventBlockDesc parseEventBlock(const json& j, const std::string& where, bool unicode) {
    return parseEvents(j, where, unicode);
}

std::optional<int> objectKindOf(const json& v) {
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_string())
        if (auto it = kObjectKinds.find(v.get<std::string>()); it != kObjectKinds.end()) return it->second;
    return std::nullopt;
}

AppDesc parseAppDescription(const json& description, const std::filesystem::path& baseDir) {
    json resolved = description;
    resolveNames(resolved);
    const json& j = resolved;
    Fields f(j, "application");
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

    app.objects = parseList<ObjectInfoDesc>(
        f, "objects", [&](const json& o, const std::string& w) { return parseObject(o, w, app.unicode); });
    app.frames = parseList<FrameDesc>(
        f, "frames", [&](const json& fr, const std::string& w) { return parseFrame(fr, w, app.unicode); });
    if (const json* table = f.array("frameHandles")) {
        app.frameHandles.emplace();
        for (const auto& v : *table) {
            if (!v.is_number_integer()) f.fail("frameHandles are frame indices or -1");
            app.frameHandles->push_back(v.get<int>());
        }
    }
    app.extensions = parseList<ExtensionDesc>(f, "extensions", parseExtension);
    app.embeddedFiles =
        parseList<EmbeddedFileDesc>(f, "embeddedFiles", [&](const json& e, const std::string& w) {
            return parseEmbeddedFile(e, w, baseDir);
        });
    app.images = parseList<ImageDesc>(
        f, "images", [&](const json& e, const std::string& w) { return parseImage(e, w, baseDir); });
    app.imageHandleCount = optionalInt(f, "imageHandleCount");
    app.fonts = parseList<FontDesc>(f, "fonts", parseFont);
    app.sounds = parseList<SoundDesc>(f, "sounds", parseSound);
    app.soundHandleCount = optionalInt(f, "soundHandleCount");
    return app;
}

namespace {

json readDescription(const std::filesystem::path& jsonFile) {
    std::ifstream in(jsonFile);
    if (!in) throw DescriptionError("cannot read " + jsonFile.string());
    try {
        return json::parse(in);
    } catch (const json::parse_error& e) {
        throw DescriptionError(jsonFile.string() + ": " + e.what());
    }
}

} // namespace

AppDesc loadAppDescription(const std::filesystem::path& jsonFile) {
    return parseAppDescription(readDescription(jsonFile), jsonFile.parent_path());
}

AppDesc loadCheckedAppDescription(const std::filesystem::path& jsonFile, std::vector<std::string>& warnings) {
    json j = readDescription(jsonFile);
    resolveNames(j);
    AppDesc app = parseAppDescription(j, jsonFile.parent_path());
    warnings = checkReferences(j);
    return app;
}

} // namespace writer
