/*
 * Turns one object definition of the JSON description into an ObjectInfoDesc. parseObject accepts
 * at most one of three blocks, quickBackdrop, backdrop or common, lets the parser for that block
 * fill a plain description struct and hands the struct to a record writer, whose bytes become the
 * object's properties. Apart from parseExtensionBlock, the parsers read through a JsonFields built
 * with the path of their block, and turn symbolic names into numbers through the constant tables.
 * Some members are set under a presence test instead of getting a default, so that a left-out
 * field keeps the struct's own initial value.
 */
#include "writer/JsonObject.h"

#include <climits>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "Events/EventCodes.h"
#include "writer/BackdropWriter.h"
#include "writer/JsonFields.h"
#include "writer/MovementWriter.h"
#include "writer/ObjectWriter.h"
#include "writer/SubApplicationWriter.h"
#include "writer/Text.h"

namespace writer {

using nlohmann::json;

namespace {

// The values are separate bits, so names can be combined: OIF_LOADONCALL with OIF_GLOBAL is 5.
const std::map<std::string, int> kObjectFlags = {
    {"OIF_LOADONCALL", 1}, {"OIF_DISCARDABLE", 2}, {"OIF_GLOBAL", 4}};

// These are alternatives, not bits: platform is 2 and ladder is 3, so they are read with named and
// never ORed together.
const std::map<std::string, int> kObstacles = {
    {"none", 0}, {"solid", 1}, {"platform", 2}, {"ladder", 3}, {"transparent", 4}};
const std::map<std::string, int> kShapes = {{"line", 1}, {"rectangle", 2}, {"ellipse", 3}};
const std::map<std::string, int> kFills = {{"none", 0}, {"solid", 1}, {"gradient", 2}, {"motif", 3}};
const std::map<std::string, int> kLineFlags = {{"LINEF_INVX", 1}, {"LINEF_INVY", 2}};

// The fields both backdrop kinds start with.
template <class Desc> void readBackdropArea(JsonFields& f, Desc& d) {
    // Any Desc with these four members fits, so a renamed member in one backdrop struct stops this
    // template from compiling for it. Fields left out mean no obstacle, no collision box and a
    // size of 0 by 0.
    d.obstacleType = f.named("obstacle", kObstacles, 0);
    d.colMode = f.boolean("collisionBox", false) ? 1 : 0;
    d.width = static_cast<int32_t>(f.integer("width", 0));
    d.height = static_cast<int32_t>(f.integer("height", 0));
}

// Returns the finished record bytes rather than the struct, so parseObject can store the result in
// properties as it is.
std::vector<uint8_t> parseQuickBackdrop(const json& j, const std::string& where) {
    JsonFields f(j, where);
    QuickBackdropDesc q;
    readBackdropArea(f, q);
    // The struct's initial values serve as the fallback for shape and fill, so those two defaults
    // are kept in QuickBackdropDesc and not here.
    q.shape = f.named("shape", kShapes, q.shape);
    q.fillType = f.named("fill", kFills, q.fillType);
    // A colour comes back as an optional, and one that is left out is written as 0.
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
    JsonFields f(j, where);
    BackdropDesc b;
    readBackdropArea(f, b);
    b.image = static_cast<int>(f.integer("image", 0));
    return backdropRecord(b);
}

// One bit per name, which lets parseObjectCommon build its default by ORing two entries: 512 | 256
// is 768.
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
// The obstacle names share a two-bit field instead of having a bit each: OCFLAGS2_OBSTACLE_LADDER
// is 48, which is 16 | 32. Naming solid and platform together therefore gives the same number as
// naming ladder.
const std::map<std::string, int> kObjectOptions2 = {
    {"OCFLAGS2_DONTSAVEBKD", 1},      {"OCFLAGS2_SOLIDBKD", 2},          {"OCFLAGS2_COLBOX", 4},
    {"OCFLAGS2_VISIBLEATSTART", 8},   {"OCFLAGS2_OBSTACLE_SOLID", 16},   {"OCFLAGS2_OBSTACLE_PLATFORM", 32},
    {"OCFLAGS2_OBSTACLE_LADDER", 48}, {"OCFLAGS2_AUTOMATICROTATION", 64}};
const std::map<std::string, int> kAnimationIds = {
    {"ANIMID_STOP", 0},      {"ANIMID_WALK", 1},   {"ANIMID_RUN", 2},     {"ANIMID_APPEAR", 3},
    {"ANIMID_DISAPPEAR", 4}, {"ANIMID_BOUNCE", 5}, {"ANIMID_SHOOT", 6},   {"ANIMID_JUMP", 7},
    {"ANIMID_FALL", 8},      {"ANIMID_CLIMB", 9},  {"ANIMID_CROUCH", 10}, {"ANIMID_UNCROUCH", 11},
    {"ANIMID_USER1", 12}};
using MT = codes::MovementTypes;
// The numbers come from the event code header, so the movement types written here cannot drift
// from the constants used elsewhere.
const std::map<std::string, int> kMovementTypes = {
    {"MVTYPE_STATIC", MT::MVTYPE_STATIC},     {"MVTYPE_MOUSE", MT::MVTYPE_MOUSE},
    {"MVTYPE_RACE", MT::MVTYPE_RACE},         {"MVTYPE_GENERIC", MT::MVTYPE_GENERIC},
    {"MVTYPE_BALL", MT::MVTYPE_BALL},         {"MVTYPE_TAPED", MT::MVTYPE_TAPED},
    {"MVTYPE_PLATFORM", MT::MVTYPE_PLATFORM}, {"MVTYPE_EXT", MT::MVTYPE_EXT}};

// Reads one animation with its directions in list order. Two entries with the same dir are both
// kept, and a missing directions list leaves the animation without any.
AnimationDesc parseAnimation(const json& j, const std::string& where) {
    JsonFields f(j, where);
    AnimationDesc a;
    a.id = f.named("id", kAnimationIds, 0);
    if (const json* dirs = f.array("directions")) {
        for (size_t i = 0; i < dirs->size(); ++i) {
            // Each direction gets a JsonFields of its own with the index in the path, so a message
            // points at, say, .directions[2] and not at the animation as a whole.
            JsonFields d((*dirs)[i], where + ".directions[" + std::to_string(i) + "]");
            AnimDirectionDesc dir;
            dir.dir = static_cast<int>(d.integer("dir", 0));
            // There are 32 directions, so 31 passes and 32 is refused.
            if (dir.dir < 0 || dir.dir > 31) d.fail("dir is 0 to 31");
            dir.minSpeed = static_cast<int>(d.integer("minSpeed", 0));
            dir.maxSpeed = static_cast<int>(d.integer("maxSpeed", 0));
            dir.repeat = static_cast<int>(d.integer("repeat", 0));
            dir.repeatFrame = static_cast<int>(d.integer("repeatFrame", 0));
            for (int64_t frame : d.integerList("frames"))
                dir.frames.push_back(static_cast<int>(frame));
            a.directions.push_back(std::move(dir));
        }
    }
    return a;
}

const std::map<std::string, int> kParagraphFlags = {{"TSF_HCENTER", 1},   {"TSF_RIGHT", 2},
                                                    {"TSF_VCENTER", 4},   {"DT_BOTTOM", 8},
                                                    {"TSF_CORRECT", 256}, {"TSF_RELIEF", 512}};
const std::map<std::string, int> kDisplayTypes = {{"CTA_HIDDEN", 0}, {"CTA_DIGITS", 1}, {"CTA_VBAR", 2},
                                                  {"CTA_HBAR", 3},   {"CTA_ANIM", 4},   {"CTA_TEXT", 5}};
// A new flag has to stay clear of the low four bits, which parseDisplay fills with the digit
// count.
const std::map<std::string, int> kDisplayFlags = {{"BARFLAG_INVERSE", 0x0100},
                                                  {"CPTDISPFLAG_FLOAT_FORMAT", 0x0200},
                                                  {"CPTDISPFLAG_FLOAT_USENDECIMALS", 0x0400},
                                                  {"CPTDISPFLAG_FLOAT_PADD", 0x0800}};
const std::map<std::string, int> kDisplayShapes = {{"line", 1}, {"rectangle", 2}, {"ellipse", 3}};
// Unlike kFills this table has no motif, so sharing one table would let a display accept a fill it
// does not offer now.
const std::map<std::string, int> kDisplayFills = {{"none", 0}, {"solid", 1}, {"gradient", 2}};

// Paragraphs keep the order of the list. A block without paragraphs is still a text block, just an
// empty one, and parseObjectCommon counts it as such.
TextBlockDesc parseTextBlock(const json& j, const std::string& where) {
    JsonFields f(j, where);
    TextBlockDesc t;
    t.width = static_cast<int32_t>(f.integer("width", 0));
    t.height = static_cast<int32_t>(f.integer("height", 0));
    if (const json* list = f.array("paragraphs")) {
        for (size_t i = 0; i < list->size(); ++i) {
            JsonFields p((*list)[i], where + ".paragraphs[" + std::to_string(i) + "]");
            ParagraphDesc d;
            // A paragraph that names no font gets -1, whereas the font of a display falls back to
            // 0.
            d.font = p.int16Field("font", -1, -32768, 32767);
            d.flags = p.flags("flags", kParagraphFlags);
            d.colour = p.colour("colour").value_or(0);
            d.text = p.text("text").value_or(u"");
            t.paragraphs.push_back(std::move(d));
        }
    }
    return t;
}

// Reads the display block of an object. Sizes, handles and flags are checked against the range
// passed to int16Field, mostly 0 to 65535, while width and height are plain 32-bit numbers.
CounterDisplayDesc parseDisplay(const json& j, const std::string& where) {
    JsonFields f(j, where);
    CounterDisplayDesc d;
    d.width = static_cast<int32_t>(f.integer("width", 0));
    d.height = static_cast<int32_t>(f.integer("height", 0));
    d.player = f.int16Field("player", 1, 0, 65535);
    d.displayType = f.named("type", kDisplayTypes, 0);
    d.displayFlags = f.flags("flags", kDisplayFlags);
    // The digit count shares a word with the display flags. The limit of 15 keeps it within the
    // low four bits, below the first flag at 0x0100: five digits with BARFLAG_INVERSE give 0x0105.
    // This must follow the assignment above, which would otherwise erase the count.
    d.displayFlags |= f.int16Field("digits", 0, 0, 15);
    d.font = f.int16Field("font", 0, 0, 65535);
    for (int64_t image : f.integerList("images")) {
        // The range is tested on the 64-bit number, before the cast narrows it.
        if (image < 0 || image > 65535) f.fail("images holds handles 0 to 65535");
        d.images.push_back(static_cast<int>(image));
    }
    d.borderSize = f.int16Field("borderSize", 0, 0, 65535);
    d.borderColour = f.colour("borderColour").value_or(0);
    // With neither shape nor fill given, the display is a rectangle (2) with a solid fill (1).
    d.shape = f.named("shape", kDisplayShapes, 2);
    d.fillType = f.named("fill", kDisplayFills, 1);
    d.lineFlags = f.int16Field("lineFlags", 0, 0, 65535);
    d.colour1 = f.colour("colour").value_or(0);
    d.colour2 = f.colour("colour2").value_or(0);
    d.gradientFlags = f.boolean("vertical", false) ? 1 : 0;
    return d;
}

// Reads one movement. The type has to be known before params is looked at, because movementFields
// picks the parameter names by type.
MovementDesc parseMovement(const json& j, const std::string& where) {
    JsonFields m(j, where);
    MovementDesc mv;
    mv.type = m.named("type", kMovementTypes, 0);
    mv.control = static_cast<int>(m.integer("control", 0));
    // This one defaults to true, unlike the other booleans read here, so a movement that says
    // nothing starts moving.
    mv.moveAtStart = m.boolean("moveAtStart", true) ? 1 : 0;
    mv.options = static_cast<int>(m.integer("options", 0));
    mv.dirAtStart = static_cast<int32_t>(m.integer("dirAtStart", 0));
    for (int64_t b : m.integerList("data")) {
        // Without the test the cast would wrap silently: 256 would become 0 and -1 would become
        // 255.
        if (b < 0 || b > 255) m.fail("data holds bytes");
        mv.data.push_back(static_cast<uint8_t>(b));
    }
    // The parameter names of this movement type drive the loop, not the keys found in the JSON. A
    // name that is absent gets no entry in mv.params, so a parameter left out stays distinct from
    // one given as 0. A type for which movementFields returns null stores no parameters.
    if (const json* params = m.get("params")) {
        JsonFields p(*params, m.path("params"));
        const auto* names = movementFields(mv.type);
        if (names != nullptr)
            for (const auto& name : *names)
                if (p.get(name)) mv.params[name] = p.integer(name, 0);
    }
    if (const json* steps = m.array("steps")) {
        for (size_t k = 0; k < steps->size(); ++k) {
            JsonFields st((*steps)[k], m.path("steps") + "[" + std::to_string(k) + "]");
            PathStepDesc step;
            step.mdSpeed = static_cast<int>(st.integer("mdSpeed", 0));
            // mdDir, mdCosinus, mdSinus and mdLength are assigned when given and otherwise stay as
            // PathStepDesc sets them up. Reading them with a default of 0, like the speed and the
            // offsets, would lose the difference between left out and zero.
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
    // The module name is replaced when one is given, otherwise the initial value of MovementDesc
    // stands.
    if (auto module = m.text("moduleName")) mv.moduleName = *module;
    mv.mvtID = static_cast<int32_t>(m.integer("mvtID", 0));
    return mv;
}

// Single bits except for the docking side, which is a two-bit field: ZUBF_DOCKED_BOTTOM is
// 12582912, the sum of top (4194304) and right (8388608). Naming top and right together therefore
// means bottom.
const std::map<std::string, int> kSubApplicationOptions = {
    {"ZUBF_SHARE_GLOBALVALUES", 1},
    {"ZUBF_SHARE_LIVES", 2},
    {"ZUBF_SHARE_SCORES", 4},
    {"ZUBF_SHARE_WINATTRIB", 8},
    {"ZUBF_STRETCH", 16},
    {"ZUBF_POPUP", 32},
    {"ZUBF_CAPTION", 64},
    {"ZUBF_TOOLCAPTION", 128},
    {"ZUBF_BORDER", 256},
    {"ZUBF_WINRESIZE", 512},
    {"ZUBF_SYSMENU", 1024},
    {"ZUBF_DISABLECLOSE", 2048},
    {"ZUBF_MODAL", 4096},
    {"ZUBF_DIALOGFRAME", 8192},
    {"ZUBF_INTERNAL", 16384},
    {"ZUBF_HIDEONCLOSE", 32768},
    {"ZUBF_CUSTOMSIZE", 65536},
    {"ZUBF_INTERNALABOUTBOX", 131072},
    {"ZUBF_CLIPSIBLINGS", 262144},
    {"ZUBF_SHARE_PLAYERCTRLS", 524288},
    {"ZUBF_MDICHILD", 1048576},
    {"ZUBF_DOCKED", 2097152},
    {"ZUBF_DOCKED_TOP", 4194304},
    {"ZUBF_DOCKED_RIGHT", 8388608},
    {"ZUBF_DOCKED_BOTTOM", 12582912},
    {"ZUBF_REOPEN", 16777216},
    {"ZUBF_MDIRUNEVENIFNOTACTIVE", 33554432},
    {"ZUBF_HIDDENATSTART", 67108864},
};

// Fills the block that embeds another application. Numbers left out become 0 and a missing name
// becomes an empty text.
SubApplicationDesc parseSubApplication(const json& j, const std::string& where) {
    JsonFields f(j, where);
    SubApplicationDesc d;
    d.width = static_cast<int32_t>(f.integer("width", 0));
    d.height = static_cast<int32_t>(f.integer("height", 0));
    d.version = static_cast<int>(f.integer("version", 0));
    d.startFrame = static_cast<int>(f.integer("startFrame", 0));
    // The presence test keeps the initial options of SubApplicationDesc when the field is missing.
    // An unconditional read would replace them.
    if (f.get("options")) d.options = f.flags("options", kSubApplicationOptions);
    d.name = f.text("name").value_or(u"");
    return d;
}

// Reads an optional integer straight from the JSON. A missing key gives 0, but a key that is
// present with null, a text or a fraction is an error, and so is a number outside 32 bits such as
// 2147483648.
int32_t int32At(const json& j, const char* key, const std::string& where) {
    if (!j.contains(key)) return 0;
    const auto& v = j.at(key);
    if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
        throw DescriptionError(where + "." + key + ": must be a 32-bit integer");
    return static_cast<int32_t>(v.get<int64_t>());
}

// Works on the JSON directly instead of through JsonFields, so it does its own checks for object
// type, unknown keys, ranges and bytes, and builds the paths for its messages itself.
ExtensionBlockDesc parseExtensionBlock(const json& j, const std::string& where) {
    if (!j.is_object()) throw DescriptionError(where + ": must be an object");
    // A misspelt key would otherwise pass as a left-out one, and its value would quietly be taken
    // as 0 or as no data. A new field must be added to this list as well as read below.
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
            // The integer test comes first because get would convert a fraction such as 1.5 to 1
            // and let it through as a byte.
            if (!b.is_number_integer() || b.get<int64_t>() < 0 || b.get<int64_t>() > 255)
                throw DescriptionError(where + ".data: must be a list of bytes");
            e.data.push_back(static_cast<uint8_t>(b.get<int64_t>()));
        }
    }
    return e;
}

// Collects the common record of an object. The type affects nothing but the default option flags;
// which optional blocks are read depends on the fields present, not on the type.
ObjectCommonDesc parseObjectCommon(const json& j, const std::string& where, int type) {
    JsonFields f(j, where);
    ObjectCommonDesc c;
    // An animation table would hide a text, a question, a score, lives or a
    // counter, so the other kinds show by default without one.
    if (type > 2 && type < 32)
        c.oeFlags = kObjectOptions.at("OEFLAG_SPRITES") | kObjectOptions.at("OEFLAG_VALUES");
    // Given options replace the default instead of adding to it. A text object that lists just
    // OEFLAG_TEXT gets 65536 and loses the 768 set above, so it has to name OEFLAG_SPRITES and
    // OEFLAG_VALUES itself to keep them.
    if (j.contains("options")) c.oeFlags = f.flags("options", kObjectOptions);
    if (j.contains("options2")) c.flags2 = f.flags("options2", kObjectOptions2);
    c.oePrefs = static_cast<int>(f.integer("prefs", 0));
    for (int64_t q : f.integerList("qualifiers"))
        c.qualifiers.push_back(static_cast<int>(q));
    // Eight qualifiers pass and a ninth is refused.
    if (c.qualifiers.size() > 8) f.fail("at most 8 qualifiers");
    // The identifier may be a number or a string of four bytes. The string is packed with its
    // first character in the lowest byte, so \"ABCD\" becomes 0x44434241 and reads ABCD again when
    // stored little-endian.
    if (const json* id = f.get("identifier")) {
        if (id->is_number_integer()) {
            c.identifier = id->get<int32_t>();
        } else if (id->is_string() && id->get<std::string>().size() == 4) {
            const std::string s = id->get<std::string>();
            uint32_t v = 0;
            // Running from the last character to the first leaves the first one lowest. The cast
            // to uint8_t stops a character above 127 from being sign-extended, which would set all
            // the bits above it.
            for (int i = 3; i >= 0; --i)
                v = (v << 8) | static_cast<uint8_t>(s[static_cast<size_t>(i)]);
            c.identifier = static_cast<int32_t>(v);
        } else {
            f.fail("identifier is an integer or 4 characters");
        }
    }
    c.backColour = f.colour("backColour").value_or(0);
    if (const json* values = f.array("values")) {
        // Creating the list before filling it keeps an empty \"values\": [] apart from a missing
        // field, which leaves the optional unset. The strings below work the same way.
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
    if (const json* moves = f.array("movements"))
        for (size_t i = 0; i < moves->size(); ++i)
            c.movements.push_back(
                parseMovement((*moves)[i], where + ".movements[" + std::to_string(i) + "]"));
    // The fades are touched just when their key exists, so a fade of 0 is not the same as no fade.
    if (f.get("fadeIn")) c.fadeIn = static_cast<int32_t>(f.integer("fadeIn", 0));
    if (f.get("fadeOut")) c.fadeOut = static_cast<int32_t>(f.integer("fadeOut", 0));
    // Giving just an initial value of 5 yields the range 0 to 2147483647 with 5 as the start.
    if (const json* counter = f.get("counter")) {
        JsonFields v(*counter, where + ".counter");
        // Bounds left out are those of a counter without the block.
        c.counter = CounterValueDesc{
            static_cast<int32_t>(v.integer("initial", 0)), static_cast<int32_t>(v.integer("minimum", 0)),
            static_cast<int32_t>(v.integer("maximum", std::numeric_limits<int32_t>::max()))};
    }
    if (const json* text = f.get("text")) c.texts = parseTextBlock(*text, where + ".text");
    if (const json* display = f.get("display")) c.display = parseDisplay(*display, where + ".display");
    if (const json* e = f.get("extension")) c.extension = parseExtensionBlock(*e, where + ".extension");
    if (const json* zub = f.get("subApplication"))
        c.subApplication = parseSubApplication(*zub, where + ".subApplication");
    // Counts how many of the three exclusive blocks were read, so text with display makes 2 and
    // fails. The counter values and the extension block are not counted and may stand beside one
    // of them.
    if ((c.texts ? 1 : 0) + (c.display ? 1 : 0) + (c.subApplication ? 1 : 0) > 1)
        f.fail("a definition has one block of its own: text, display or subApplication");
    return c;
}

} // namespace

// Builds the whole definition. The unicode choice is passed on to objectCommonRecord alone, since
// the backdrop records are made without it. A definition with none of the three blocks is
// accepted, and its properties stay as ObjectInfoDesc starts them.
ObjectInfoDesc parseObject(const json& j, const std::string& where, bool unicode) {
    JsonFields f(j, where);
    ObjectInfoDesc o;
    o.handle = static_cast<int>(f.integer("handle", 0));
    // A backdrop's record gives its kind unless the type says otherwise.
    const json* quick = f.get("quickBackdrop");
    const json* backdrop = f.get("backdrop");
    const json* common = f.get("common");
    // Each comparison counts as 0 or 1, so the sum is the number of blocks present.
    if ((quick != nullptr) + (backdrop != nullptr) + (common != nullptr) > 1)
        f.fail("a definition has one record: quickBackdrop, backdrop or common");
    if (common) {
        const json* type = f.get("type");
        // parseObjectCommon needs the type before o.type is settled below, so it is looked up
        // early here. A missing type, or one that is not an integer, counts as 2.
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
    // The type implied by the block is the fallback, so this has to come after the branches above.
    // An explicit type wins: a backdrop block with \"type\": 0 is recorded as 0.
    o.type = static_cast<int>(f.integer("type", o.type));
    o.flags = f.flags("flags", kObjectFlags);
    o.inkEffect = static_cast<int32_t>(f.integer("inkEffect", 0));
    o.inkEffectParam = static_cast<int32_t>(f.integer("inkEffectParam", 0));
    // The optional is stored without a fallback, so an object without a name stays distinct from
    // one whose name is empty.
    o.name = f.text("name");
    return o;
}

} // namespace writer
