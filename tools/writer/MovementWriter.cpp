/*
 * Turns a movement's named values into the bytes that follow its entry head. One table of layouts,
 * keyed by movement type, drives both the list of field names and the writing, so the two agree on
 * names and order. Values are looked up by name and written in table order, a field left out
 * mostly becoming 0; a path then appends its steps, each a record that carries its own size.
 */
#include "writer/MovementWriter.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "writer/ByteWriter.h"

namespace writer {

namespace {

enum class Width { U8, U16, I32 };

struct Field {
    std::string name;
    Width width;
};

// The order within a type is the order of its bytes in the output, so moving or resizing a field
// shifts those after it.
const std::map<int, std::vector<Field>>& layouts() {
    static const std::map<int, std::vector<Field>> table = {
        {1, {{"mmDx", Width::U16}, {"mmFx", Width::U16}, {"mmDy", Width::U16}, {"mmFy", Width::U16},
             {"mmFlags", Width::U16}}},
        {2, {{"mrSpeed", Width::U16}, {"mrAcc", Width::U16}, {"mrDec", Width::U16}, {"mrRot", Width::U16},
             {"mrBounceMult", Width::U16}, {"mrAngles", Width::U16}, {"mrOkReverse", Width::U16}}},
        {3, {{"mgSpeed", Width::U16}, {"mgAcc", Width::U16}, {"mgDec", Width::U16}, {"mgBounceMult", Width::U16},
             {"mgDir", Width::I32}}},
        {4, {{"mbSpeed", Width::U16}, {"mbBounce", Width::U16}, {"mbAngles", Width::U16},
             {"mbSecurity", Width::U16}, {"mbDecelerate", Width::U16}}},
        {5, {{"mtNumber", Width::U16}, {"mtMinSpeed", Width::U16}, {"mtMaxSpeed", Width::U16},
             {"mtLoop", Width::U8}, {"mtRepos", Width::U8}, {"mtReverse", Width::U8}}},
        {9, {{"mpSpeed", Width::U16}, {"mpAcc", Width::U16}, {"mpDec", Width::U16},
             {"mpJumpControl", Width::U16}, {"mpGravity", Width::U16}, {"mpJump", Width::U16}}},
    };
    return table;
}

// The nearest of the 32 directions, counter-clockwise from east, y down.
int directionOf(int dx, int dy) {
    if (dx == 0 && dy == 0) return 0;
    const double a = std::atan2(-static_cast<double>(dy), static_cast<double>(dx));
    // Straight up (0, -1) gives pi/2 and so 8; straight down gives -8, which the wrap below turns
    // into 24.
    const int d = static_cast<int>(std::lround(a / (2 * std::numbers::pi / 32)));
    return (d % 32 + 32) % 32;
}

void writeStep(ByteWriter& out, const PathStepDesc& s) {
    const size_t start = out.size();
    const double len = std::sqrt(static_cast<double>(s.mdDx) * s.mdDx + static_cast<double>(s.mdDy) * s.mdDy);
    const int length = s.mdLength.value_or(static_cast<int>(std::lround(len)));
    // The unit vector is scaled by 16384: a step of (3, 4) has length 5 and gives 9830 and 13107.
    // A step without displacement gives 0 instead of a division by zero.
    const auto unit = [&](int v) { return len > 0 ? static_cast<int>(std::lround(v * 16384.0 / len)) : 0; };
    out.u8(0);
    out.u8(0); // size, patched below
    out.u8(s.mdSpeed);
    out.u8(s.mdDir.value_or(directionOf(s.mdDx, s.mdDy)));
    out.s16(s.mdDx);
    out.s16(s.mdDy);
    out.s16(s.mdCosinus.value_or(unit(s.mdDx)));
    out.s16(s.mdSinus.value_or(unit(s.mdDy)));
    out.u16(length);
    out.u16(s.mdPause);
    out.string(s.mdName);
    const size_t size = out.size() - start;
    // The size has one byte, and 16 bytes go to the fixed fields before the name.
    if (size > 255) throw std::invalid_argument("path step: a name too long for its step");
    // The 16-bit patch covers the size byte and the speed byte after it, so the speed goes in
    // again as the high half.
    out.patchU16(start + 1, static_cast<int>(size) | (s.mdSpeed & 0xFF) << 8);
}

} // namespace

const std::vector<std::string>* movementFields(int type) {
    // Built once and not changed afterwards, so the pointers handed out stay valid.
    static std::map<int, std::vector<std::string>> names = [] {
        std::map<int, std::vector<std::string>> n;
        for (const auto& [t, fields] : layouts())
            for (const auto& f : fields)
                n[t].push_back(f.name);
        return n;
    }();
    auto it = names.find(type);
    return it == names.end() ? nullptr : &it->second;
}

std::vector<uint8_t> movementData(int type, const std::map<std::string, int64_t>& params,
                                  const std::vector<PathStepDesc>& steps, bool unicode) {
    ByteWriter out(unicode);
    auto it = layouts().find(type);
    if (it == layouts().end()) {
        if (!params.empty() || !steps.empty())
            throw std::invalid_argument("movement: type " + std::to_string(type) + " has no fields of its own");
        return {};
    }
    for (const auto& [name, value] : params) {
        bool known = false;
        for (const auto& f : it->second)
            known = known || f.name == name;
        // The writing loop looks up only the layout's own names, so without this check a misspelt
        // field would be dropped unnoticed.
        if (!known) throw std::invalid_argument("movement: type " + std::to_string(type) + " has no field " + name);
    }
    if (type != 5 && !steps.empty()) throw std::invalid_argument("movement: only a path has steps");
    for (const auto& f : it->second) {
        auto v = params.find(f.name);
        int64_t value = v != params.end() ? v->second : 0;
        if (f.name == "mtNumber" && v == params.end()) value = static_cast<int64_t>(steps.size());
        switch (f.width) {
        case Width::U8:
            out.u8(static_cast<int>(value));
            break;
        case Width::U16:
            out.u16(static_cast<int>(value));
            break;
        case Width::I32:
            out.i32(value);
            break;
        }
    }
    if (type == 5) {
        // Brings the path's head to 10 bytes before the first step.
        out.u8(0);
        for (const auto& s : steps)
            writeStep(out, s);
    }
    return out.take();
}

} // namespace writer
