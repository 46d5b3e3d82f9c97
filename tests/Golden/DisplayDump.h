// A text dump of the display tree, one node a line, indented by depth:
// kind, the definition it shows in brackets (items inside a named item take
// its name; planes and containers of the frame have none), a text's colour,
// position, image (size and a hash of its pixels), alpha and visibility. It does not depend on the renderer, so movements, animations
// and fades can be checked over time against a dump kept in the tree.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Host/Bitmap.h"
#include "Host/Display.h"
#include "DefinitionNames.h"
#include "Host/TextField.h"

namespace golden {

inline std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4g", v);
    return buffer;
}

// FNV-1a over the pixels: the same picture gives the same name in every run.
inline std::string imageName(const host::Bitmap& bitmap) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            h ^= bitmap.getPixel32(x, y);
            h *= 1099511628211ull;
        }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%dx%d#%08x", bitmap.width(), bitmap.height(),
                  static_cast<unsigned>(h ^ (h >> 32)));
    return buffer;
}

inline std::string of(const std::string* owner) {
    return owner != nullptr ? " [" + *owner + "]" : std::string();
}

inline void dumpNode(const host::DisplayObject& node, int depth, const DefinitionNames& names,
                     const std::string* owner, std::string& out) {
    if (auto named = names.find(&node); named != names.end()) owner = &named->second;
    out.append(static_cast<size_t>(depth) * 2, ' ');
    switch (node.kind()) {
    case host::DisplayObject::Kind::Container:
        out += "container" + of(owner);
        break;
    case host::DisplayObject::Kind::Shape:
        out += "shape" + of(owner);
        break;
    case host::DisplayObject::Kind::Bitmap: {
        const auto& b = static_cast<const host::BitmapNode&>(node);
        out += "bitmap" + of(owner) + " image=" + (b.bitmap != nullptr ? imageName(*b.bitmap) : std::string("none"));
        break;
    }
    case host::DisplayObject::Kind::Text: {
        const auto& t = static_cast<const host::TextField&>(node);
        char colour[16];
        std::snprintf(colour, sizeof colour, "#%06X", static_cast<unsigned>(t.format().rgb & 0xFFFFFF));
        out += "text" + of(owner) + " \"" + t.text() + "\" colour=" + colour;
        break;
    }
    }
    out += " x=" + number(node.x) + " y=" + number(node.y);
    // Whole turns draw unturned.
    if (const double turn = std::fmod(node.rotation, 360); turn != 0) out += " rotation=" + number(turn);
    if (node.scaleX != 1 || node.scaleY != 1) out += " scale=" + number(node.scaleX) + "," + number(node.scaleY);
    out += " alpha=" + number(node.alpha);
    out += node.visible ? " visible" : " hidden";
    out += '\n';
    if (node.kind() == host::DisplayObject::Kind::Container)
        for (const host::DisplayObject* child : static_cast<const host::Container&>(node).children())
            if (child != nullptr) dumpNode(*child, depth + 1, names, owner, out);
}

inline std::string dumpDisplayTree(const host::DisplayObject& root, const DefinitionNames& names) {
    std::string out;
    dumpNode(root, 0, names, nullptr, out);
    return out;
}

} // namespace golden
