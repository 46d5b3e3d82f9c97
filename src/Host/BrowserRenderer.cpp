/*
 * Walks a display tree depth first and turns it into canvas calls. Matrix and alpha travel down as
 * arguments, so one sibling cannot disturb the next; clips and layers are state on the page,
 * opened and closed in pairs within one call. drawNode settles visibility, transform, clip and
 * grouping, drawContent then picks the drawing by kind, and containers lead back to drawNode.
 * Pictures are uploaded by bitmapKey on first use and stamped with the frame number, which evict
 * reads once the frame is finished.
 */
#include "Host/BrowserRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>
#include <variant>

#include "Host/Bitmap.h"
#include "Host/BrowserJs.h"
#include "Host/BrowserTextLayout.h"
#include "Host/DrawRules.h"
#include "Host/TextField.h"

namespace host {

namespace {

// Pictures not drawn for this many frames leave the page.
constexpr uint64_t kKeepFrames = 120;

// Modes other than Add and Subtract give 0, the code drawContainer also passes for plain blending.
int blendCode(BlendMode mode) {
    return mode == BlendMode::Add ? 1 : mode == BlendMode::Subtract ? 2 : 0;
}

} // namespace

// The map holds keys, not pixels, so dropping it without these calls would leave the pictures on
// the page.
BrowserRenderer::~BrowserRenderer() {
    for (auto& [id, entry] : bitmaps_)
        qdm_js_bitmap_free(entry.key);
}

void BrowserRenderer::setTransform(const Matrix& m) {
    qdm_js_transform(m.a, m.b, m.c, m.d, m.e, m.f);
}

void BrowserRenderer::render(const DisplayObject& root) {
    // Counted up before drawing, so that pictures used now carry this frame's number when evict
    // compares it.
    ++frame_;
    qdm_js_frame_begin();
    drawNode(root, Matrix{}, 1.0);
    qdm_js_frame_end();
    evict();
}

void BrowserRenderer::drawNode(const DisplayObject& node, const Matrix& parent, double inheritedAlpha) {
    if (!node.visible) return;
    // One NaN or infinity here would spread through the matrix to the whole subtree.
    if (!finite(node.x, node.y, node.scaleX, node.scaleY, node.rotation, node.alpha)) return;
    // A node's alpha above 1 counts as 1: under an inherited 0.5, an own alpha of 3 still gives
    // 0.5.
    const double alpha = inheritedAlpha * std::min(node.alpha, 1.0);
    if (!(alpha > 0) || node.scaleX == 0 || node.scaleY == 0) return;

    // Translation, then rotation, then scale, as the cairo renderer applies them.
    Matrix m = parent;
    // The move passes through the parent's linear part: with a = 2, c = 0 and e = 10, a node at x
    // = 5 gets e = 20.
    m.e += m.a * node.x + m.c * node.y;
    m.f += m.b * node.x + m.d * node.y;
    // Whole turns leave a remainder of exactly 0 and skip the sine, whose rounding would tilt the
    // matrix slightly.
    if (const double turn = std::fmod(node.rotation, 360.0); turn != 0) {
        const double r = turn * std::numbers::pi / 180, cs = std::cos(r), sn = std::sin(r);
        // For 90 degrees under an identity parent this gives a = 0, b = 1, c = -1, d = 0, so the x
        // axis turns onto the y axis.
        m = Matrix{m.a * cs + m.c * sn, m.b * cs + m.d * sn, -m.a * sn + m.c * cs, -m.b * sn + m.d * cs, m.e, m.f};
    }
    // Scaling touches the two columns but not e and f, so the node grows about its own origin.
    m.a *= node.scaleX;
    m.b *= node.scaleX;
    m.c *= node.scaleY;
    m.d *= node.scaleY;

    const bool clipped = node.clip.has_value();
    if (clipped) {
        const ClipRect& c = *node.clip;
        // Leaves before the save below, so there is nothing to restore. An empty clip hides the
        // node and its subtree.
        if (!finite(c.x, c.y, c.width, c.height) || !(c.width > 0) || !(c.height > 0)) return;
        qdm_js_save();
        setTransform(m);
        qdm_js_clip(c.x, c.y, c.width, c.height);
    }
    if (needsGroup(node)) {
        qdm_js_push_layer();
        // Drawn at full alpha, because the layer takes the node's alpha once when it is popped.
        drawContent(node, m, 1.0);
        bool transformed = node.colorTransform && !isIdentity(*node.colorTransform);
        double ct[8] = {};
        if (transformed) {
            const ColorTransform& t = *node.colorTransform;
            const double values[8] = {t.redMultiplier, t.greenMultiplier, t.blueMultiplier, t.alphaMultiplier,
                                      t.redOffset,     t.greenOffset,     t.blueOffset,     t.alphaOffset};
            // One value that is not finite drops the whole colour transform; the layer is then
            // shown with its own colours.
            if (std::all_of(std::begin(values), std::end(values), [](double v) { return std::isfinite(v); }))
                std::copy(std::begin(values), std::end(values), ct);
            else
                transformed = false;
        }
        qdm_js_pop_layer(blendCode(node.blendMode), alpha, transformed ? ct : nullptr);
    } else {
        drawContent(node, m, alpha);
    }
    if (clipped) qdm_js_restore();
}

void BrowserRenderer::drawContent(const DisplayObject& node, const Matrix& m, double alpha) {
    switch (node.kind()) {
    case DisplayObject::Kind::Container:
        drawContainer(static_cast<const Container&>(node), m, alpha);
        break;
    case DisplayObject::Kind::Shape:
        setTransform(m);
        drawCommands(static_cast<const Shape&>(node).graphics.commands(), alpha);
        break;
    case DisplayObject::Kind::Bitmap: {
        const auto& b = static_cast<const BitmapNode&>(node);
        if (!b.bitmap || b.bitmap->width() == 0 || b.bitmap->height() == 0) return;
        const int key = bitmapKey(*b.bitmap);
        setTransform(m);
        qdm_js_draw_bitmap(key, alpha, b.smoothing ? 1 : 0);
        break;
    }
    case DisplayObject::Kind::Text:
        setTransform(m);
        drawText(static_cast<const TextField&>(node), alpha);
        break;
    }
}

void BrowserRenderer::drawContainer(const Container& container, const Matrix& m, double alpha) {
    // Overlapping children of a translucent container blend once, as one
    // picture; a single child can take the alpha itself.
    int shown = 0;
    for (const DisplayObject* child : container.children()) {
        if (child->visible && child->alpha > 0 && ++shown > 1) break;
    }
    if (shown == 0) return;
    // Two children at alpha 0.5 drawn one by one would cover 0.75 where they overlap; as one layer
    // they cover 0.5.
    const bool isolate = alpha < 1 && shown > 1;
    if (isolate) qdm_js_push_layer();
    for (const DisplayObject* child : container.children())
        drawNode(*child, m, isolate ? 1.0 : alpha);
    if (isolate) qdm_js_pop_layer(0, alpha, nullptr);
}

void BrowserRenderer::drawCommands(std::span<const DrawCommand> commands, double alpha) {
    for (const DrawCommand& command : commands) {
        std::visit(
            [this, alpha](const auto& c) {
                if (!drawable(c)) return;
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, FillRectCmd>) {
                    qdm_js_fill_rect(c.x, c.y, c.width, c.height, c.fill.rgb, std::min(c.fill.alpha, 1.0) * alpha);
                } else if constexpr (std::is_same_v<T, FillEllipseCmd>) {
                    qdm_js_fill_ellipse(c.x, c.y, c.width, c.height, c.fill.rgb,
                                        std::min(c.fill.alpha, 1.0) * alpha);
                } else if constexpr (std::is_same_v<T, LineCmd>) {
                    qdm_js_line(c.x1, c.y1, c.x2, c.y2, c.thickness, c.stroke.rgb,
                                std::min(c.stroke.alpha, 1.0) * alpha);
                } else if constexpr (std::is_same_v<T, GradientFillCmd>) {
                    const Gradient& g = c.gradient;
                    // The colours run along the gradient's own box, which may differ from the
                    // shape being filled. A length that is not positive sends two equal ends.
                    const double from = g.vertical ? g.boxY : g.boxX;
                    const double length = g.vertical ? g.boxHeight : g.boxWidth;
                    qdm_js_fill_gradient(c.shape == FillShape::Ellipse ? 1 : 0, c.x, c.y, c.width, c.height, g.rgb1,
                                         g.rgb2, std::min(g.alpha, 1.0) * alpha, from,
                                         length > 0 ? from + length : from, g.vertical ? 1 : 0);
                } else {
                    qdm_js_fill_bitmap(c.shape == FillShape::Ellipse ? 1 : 0, c.x, c.y, c.width, c.height,
                                       bitmapKey(*c.bitmap), c.originX, c.originY,
                                       std::min(c.alpha, 1.0) * alpha);
                }
            },
            command);
    }
}

void BrowserRenderer::drawText(const TextField& field, double alpha) {
    if (field.text().empty() || !finite(field.width, field.height) || !(field.width > 0) || !(field.height > 0))
        return;
    // Laid out anew on each draw by the function that TextField::measure uses, so drawn and
    // measured lines agree.
    const BrowserTextLayout layout = layOutBrowserText(field);
    const TextFormat& f = field.format();
    qdm_js_save();
    qdm_js_clip(0, 0, field.width, field.height);
    double top = TextField::GUTTER;
    for (const BrowserTextLine& line : layout.lines) {
        const double x = TextField::GUTTER + line.x;
        // Text is placed by its baseline, hence the ascent: with ascent 12 and line height 15,
        // baselines lie at top + 12 and top + 27.
        qdm_js_text(line.text.data(), static_cast<int>(line.text.size()), layout.font.c_str(), x,
                    top + layout.ascent, f.rgb, alpha);
        if (f.underline && line.width > 0) {
            // The same clamp as in browserFont, so the underline follows the size really drawn:
            // size 28 gives a thickness of 2, size 12 gives 1.
            const double size = std::isfinite(f.size) ? std::clamp(f.size, 1.0, 4096.0) : 12.0;
            const double thickness = std::max(1.0, size / 14);
            qdm_js_fill_rect(x, top + layout.ascent + thickness, line.width, thickness, f.rgb, alpha);
        }
        top += layout.lineHeight;
    }
    qdm_js_restore();
}

int BrowserRenderer::bitmapKey(const Bitmap& bitmap) {
    auto [it, inserted] = bitmaps_.try_emplace(bitmap.id());
    BitmapEntry& entry = it->second;
    if (inserted) entry.key = nextKey_++;
    entry.lastUsed = frame_;
    // A new version goes up under the old key, replacing the stale pixels. Keys count upwards and
    // are not handed out twice.
    if (inserted || entry.version != bitmap.version()) {
        qdm_js_bitmap_upload(entry.key, bitmap.pixels().data(), bitmap.width(), bitmap.height());
        entry.version = bitmap.version();
    }
    return entry.key;
}

void BrowserRenderer::evict() {
    std::erase_if(bitmaps_, [this](const auto& e) {
        // Adding on the left avoids frame_ - kKeepFrames, which would wrap around in the first
        // frames. A picture last used in frame 10 stays through frame 130 and goes in 131.
        if (e.second.lastUsed + kKeepFrames >= frame_) return false;
        qdm_js_bitmap_free(e.second.key);
        return true;
    });
}

} // namespace host
