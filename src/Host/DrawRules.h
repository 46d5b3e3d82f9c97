// What both renderers agree on: which commands and nodes paint nothing, and
// which nodes are drawn apart as a group of their own before they blend.
#pragma once

#include <cmath>

#include "Host/Bitmap.h"
#include "Host/Display.h"
#include "Host/Shape.h"

namespace host {

template <typename... T> inline bool finite(T... v) {
    return (std::isfinite(v) && ...);
}

// Commands that would paint nothing (or put cairo into an error state)
// are skipped; bounds and drawing agree on which those are.
inline bool drawable(const FillRectCmd& c) {
    return finite(c.x, c.y, c.width, c.height, c.fill.alpha) && c.width != 0 && c.height != 0 &&
           c.fill.alpha > 0;
}
inline bool drawable(const FillEllipseCmd& c) {
    return finite(c.x, c.y, c.width, c.height, c.fill.alpha) && c.width != 0 && c.height != 0 &&
           c.fill.alpha > 0;
}
inline bool drawable(const LineCmd& c) {
    return finite(c.x1, c.y1, c.x2, c.y2, c.thickness, c.stroke.alpha) && c.thickness > 0 &&
           (c.x1 != c.x2 || c.y1 != c.y2) && c.stroke.alpha > 0;
}
inline bool drawable(const GradientFillCmd& c) {
    const Gradient& g = c.gradient;
    return finite(c.x, c.y, c.width, c.height, g.alpha, g.boxX, g.boxY, g.boxWidth, g.boxHeight) &&
           c.width != 0 && c.height != 0 && g.alpha > 0;
}
inline bool drawable(const BitmapFillCmd& c) {
    return finite(c.x, c.y, c.width, c.height, c.originX, c.originY, c.alpha) && c.width != 0 &&
           c.height != 0 && c.alpha > 0 && c.bitmap != nullptr && c.bitmap->width() > 0 &&
           c.bitmap->height() > 0;
}

inline bool isIdentity(const ColorTransform& t) {
    return t.redMultiplier == 1 && t.greenMultiplier == 1 && t.blueMultiplier == 1 &&
           t.alphaMultiplier == 1 && t.redOffset == 0 && t.greenOffset == 0 && t.blueOffset == 0 &&
           t.alphaOffset == 0;
}

// Only these nodes pay for a group of their own.
inline bool needsGroup(const DisplayObject& node) {
    return node.blendMode != BlendMode::Normal || (node.colorTransform && !isIdentity(*node.colorTransform));
}

} // namespace host
