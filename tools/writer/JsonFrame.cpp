/*
 * Turns one frame of the JSON description into a FrameDesc. parseFrame reads the frame's own
 * fields, passes the entries of the level object and layer lists to helpers, and sends the events
 * object through the event parser and writer to be stored as a finished block. The frame, each
 * level object, each layer and each effect get their own JsonFields, whose destructor rejects keys
 * that were not asked for, so a new field must be read while that reader is alive. The where
 * string grows on the way down, as in ".layers[2].effect", so errors point at the exact place.
 */
#include "writer/JsonFrame.h"

#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

#include "writer/EventWriter.h"
#include "writer/JsonEvents.h"
#include "writer/JsonFields.h"

namespace writer {

using nlohmann::json;

namespace {

// Single bits, which JsonFields::flags combines with OR: LEF_DISPLAYNAME and LEF_KEEPDISPLAY give
// 5. A plain number in the description skips the table and may carry other bits.
const std::map<std::string, int> kFrameFlags = {
    {"LEF_DISPLAYNAME", 1},     {"LEF_GRABDESKTOP", 2},  {"LEF_KEEPDISPLAY", 4},  {"LEF_TOTALCOLMASK", 32},
    {"LEF_RESIZEATSTART", 256}, {"LEF_NOSURFACE", 2048}, {"LEF_TIMEDMVTS", 32768}};

const std::map<std::string, int> kParentTypes = {
    {"PARENT_NONE", 0}, {"PARENT_FRAME", 1}, {"PARENT_FRAMEITEM", 2}, {"PARENT_QUALIFIER", 3}};

// index is the entry's place in the list and serves as the default handle, so the third entry
// without one gets 2. oiHandle has no default, and leaving it out is an error.
LevelObjectDesc parseLevelObject(const json& j, const std::string& where, int index) {
    JsonFields f(j, where);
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

// The effect goes out through its own parameter, since the frame stores layer effects in a list
// apart from the layers. It is left untouched when the layer has none.
LayerDesc parseLayer(const json& j, const std::string& where, std::optional<EffectDesc>& effect) {
    JsonFields f(j, where);
    LayerDesc layer;
    // flags returns 0 for an absent key, which would wipe the options a new LayerDesc starts with;
    // this test keeps them.
    if (f.get("options")) layer.options = f.flags("options", kLayerFlags);
    layer.xCoef = f.number("xCoef", layer.xCoef);
    layer.yCoef = f.number("yCoef", layer.yCoef);
    layer.backdropCount = static_cast<int32_t>(f.integer("backdropCount", 0));
    layer.firstBackdrop = static_cast<int32_t>(f.integer("firstBackdrop", 0));
    layer.name = f.text("name").value_or(u"");
    if (const json* e = f.get("effect")) {
        JsonFields ef(*e, where + ".effect");
        effect = EffectDesc{static_cast<int32_t>(ef.integer("effect", 0)),
                            static_cast<int32_t>(ef.integer("param", 0))};
    }
    return layer;
}

} // namespace

FrameDesc parseFrame(const json& j, const std::string& where, bool unicode) {
    JsonFields f(j, where);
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
    // Set after width and height are read, since it defaults to the whole frame: 640 by 480 gives
    // 0, 0, 640, 480.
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
        JsonFields ef(*e, where + ".effect");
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
            // Adds an empty slot for each layer, so effects and layers share their indices. The
            // reference from back() is used just for this call, as the next emplace_back may move
            // the elements.
            effects.emplace_back();
            fr.layers.push_back(
                parseLayer((*list)[i], where + ".layers[" + std::to_string(i) + "]", effects.back()));
        }
        // One effect record per layer as soon as any layer has an effect.
        for (const auto& e : effects)
            if (e) {
                // With three layers and an effect on the second alone, three records are stored,
                // the first and third being default ones. Without any effect the list gets no
                // records.
                for (const auto& each : effects)
                    fr.layerEffects.push_back(each.value_or(EffectDesc{}));
                break;
            }
    }
    if (const json* e = f.get("events"))
        fr.eventBlock = writeEventBlock(parseEventBlock(*e, where + ".events", unicode), unicode);
    // f is destroyed as the function returns, so an unknown frame key is reported after errors in
    // the fields and nested lists.
    return fr;
}

} // namespace writer
