#include "Host/CairoRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <type_traits>

namespace host {

namespace {

// Rasters of shapes that were not drawn for this many frames are dropped;
// a second covers blinking and briefly hidden items.
constexpr uint64_t kKeepFrames = 120;
// Larger shapes (level-sized fills, say) are drawn directly every frame.
constexpr int kMaxRasterSide = 4096;
constexpr int64_t kMaxRasterArea = int64_t(4) << 20;

template <typename... T> bool finite(T... v) {
    return (std::isfinite(v) && ...);
}

struct Box {
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
    double x1 = -x0, y1 = -x0;
    void add(double x, double y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    bool empty() const { return !(x0 < x1 && y0 < y1); }
};

// Commands that would paint nothing (or put cairo into an error state)
// are skipped; bounds and drawing agree on which those are.
bool drawable(const FillRectCmd& c) {
    return finite(c.x, c.y, c.width, c.height, c.fill.alpha) && c.width != 0 && c.height != 0 &&
           c.fill.alpha > 0;
}
bool drawable(const FillEllipseCmd& c) {
    return finite(c.x, c.y, c.width, c.height, c.fill.alpha) && c.width != 0 && c.height != 0 &&
           c.fill.alpha > 0;
}
bool drawable(const LineCmd& c) {
    return finite(c.x1, c.y1, c.x2, c.y2, c.thickness, c.stroke.alpha) && c.thickness > 0 &&
           (c.x1 != c.x2 || c.y1 != c.y2) && c.stroke.alpha > 0;
}

void addBounds(Box& box, const DrawCommand& command) {
    std::visit(
        [&box](const auto& c) {
            if (!drawable(c)) return;
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, LineCmd>) {
                double h = c.thickness / 2;
                box.add(std::min(c.x1, c.x2) - h, std::min(c.y1, c.y2) - h);
                box.add(std::max(c.x1, c.x2) + h, std::max(c.y1, c.y2) + h);
            } else {
                box.add(c.x, c.y);
                box.add(c.x + c.width, c.y + c.height);
            }
        },
        command);
}

void setSource(cairo_t* cr, const Fill& fill, double alpha) {
    cairo_set_source_rgba(cr, (fill.rgb >> 16 & 0xFF) / 255.0, (fill.rgb >> 8 & 0xFF) / 255.0,
                          (fill.rgb & 0xFF) / 255.0, std::min(fill.alpha, 1.0) * alpha);
}

void drawCommands(cairo_t* cr, std::span<const DrawCommand> commands, double alpha) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (const DrawCommand& command : commands) {
        std::visit(
            [cr, alpha](const auto& c) {
                if (!drawable(c)) return;
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, FillRectCmd>) {
                    setSource(cr, c.fill, alpha);
                    cairo_rectangle(cr, c.x, c.y, c.width, c.height);
                    cairo_fill(cr);
                } else if constexpr (std::is_same_v<T, FillEllipseCmd>) {
                    setSource(cr, c.fill, alpha);
                    cairo_save(cr);
                    cairo_translate(cr, c.x + c.width / 2, c.y + c.height / 2);
                    cairo_scale(cr, std::abs(c.width) / 2, std::abs(c.height) / 2);
                    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
                    cairo_restore(cr);
                    cairo_fill(cr);
                } else {
                    setSource(cr, c.stroke, alpha);
                    cairo_set_line_width(cr, c.thickness);
                    cairo_move_to(cr, c.x1, c.y1);
                    cairo_line_to(cr, c.x2, c.y2);
                    cairo_stroke(cr);
                }
            },
            command);
    }
}

void paint(cairo_t* cr, double alpha) {
    if (alpha >= 1)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
}

bool pureIntegerTranslation(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == std::floor(m.x0) &&
           m.y0 == std::floor(m.y0) && std::abs(m.x0) < (1 << 24) && std::abs(m.y0) < (1 << 24);
}

} // namespace

CairoRenderer::CairoRenderer(int width, int height)
    : width_(width), height_(height),
      target_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
    resetContext();
}

void CairoRenderer::resetContext() {
    cr_.reset(cairo_create(target_.get()));
}

void CairoRenderer::render(const DisplayObject& root) {
    ++frame_;
    cairo_t* cr = cr_.get();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    drawNode(root, 1.0);
    cairo_surface_flush(target_.get());
    // Guards keep bad values away from cairo, but an error state would
    // stick for good, so a fresh context serves the next frame regardless.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) resetContext();
    evict();
}

void CairoRenderer::drawNode(const DisplayObject& node, double inheritedAlpha) {
    if (!node.visible) return;
    if (!finite(node.x, node.y, node.scaleX, node.scaleY, node.rotation, node.alpha)) return;
    double alpha = inheritedAlpha * std::min(node.alpha, 1.0);
    if (!(alpha > 0) || node.scaleX == 0 || node.scaleY == 0) return;

    cairo_t* cr = cr_.get();
    cairo_save(cr);
    if (node.x != 0 || node.y != 0) cairo_translate(cr, node.x, node.y);
    if (node.rotation != 0) cairo_rotate(cr, node.rotation * std::numbers::pi / 180);
    if (node.scaleX != 1 || node.scaleY != 1) cairo_scale(cr, node.scaleX, node.scaleY);
    bool shown = true;
    if (node.clip) {
        const ClipRect& c = *node.clip;
        if (finite(c.x, c.y, c.width, c.height)) {
            cairo_rectangle(cr, c.x, c.y, c.width, c.height);
            cairo_clip(cr);
            double x0, y0, x1, y1;
            cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
            shown = x0 < x1 && y0 < y1;
        } else {
            shown = false;
        }
    }
    if (shown) {
        switch (node.kind()) {
        case DisplayObject::Kind::Container:
            drawContainer(static_cast<const Container&>(node), alpha);
            break;
        case DisplayObject::Kind::Shape:
            drawShape(static_cast<const Shape&>(node), alpha);
            break;
        case DisplayObject::Kind::Bitmap:
            drawBitmap(static_cast<const BitmapNode&>(node), alpha);
            break;
        case DisplayObject::Kind::Text:
            break;
        }
    }
    cairo_restore(cr);
}

void CairoRenderer::drawContainer(const Container& container, double alpha) {
    // Overlapping children of a translucent container must blend once, as
    // one picture; a single child can take the alpha itself. Blend modes and
    // colour transforms will also need the isolated group and apply where
    // it is painted.
    int shown = 0;
    for (const DisplayObject* child : container.children()) {
        if (child->visible && child->alpha > 0 && ++shown > 1) break;
    }
    if (shown == 0) return;
    bool isolate = alpha < 1 && shown > 1;
    cairo_t* cr = cr_.get();
    if (isolate) cairo_push_group(cr);
    for (const DisplayObject* child : container.children())
        drawNode(*child, isolate ? 1.0 : alpha);
    if (isolate) {
        cairo_pop_group_to_source(cr);
        paint(cr, alpha);
    }
}

void CairoRenderer::drawShape(const Shape& shape, double alpha) {
    const std::vector<DrawCommand>& commands = shape.graphics.commands();
    if (commands.empty()) return;
    cairo_t* cr = cr_.get();
    if (pureIntegerTranslation(cr)) {
        if (ShapeEntry* entry = shapeRaster(shape.graphics)) {
            if (!entry->surface) return;
            cairo_set_source_surface(cr, entry->surface.get(), entry->left, entry->top);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            paint(cr, alpha);
            return;
        }
    }
    // Same look as the raster path: the shape's own alpha applies to the
    // whole drawing, not to each command.
    bool isolate = alpha < 1 && commands.size() > 1;
    if (isolate) cairo_push_group(cr);
    drawCommands(cr, commands, isolate ? 1.0 : alpha);
    if (isolate) {
        cairo_pop_group_to_source(cr);
        paint(cr, alpha);
    }
}

CairoRenderer::ShapeEntry* CairoRenderer::shapeRaster(const Graphics& graphics) {
    auto [it, inserted] = shapes_.try_emplace(graphics.id());
    ShapeEntry& entry = it->second;
    entry.lastUsed = frame_;
    const std::vector<DrawCommand>& commands = graphics.commands();
    size_t count = commands.size();
    if (!inserted && entry.version == graphics.version() && entry.count == count)
        return entry.width < 0 ? nullptr : &entry;
    // Each push bumps the version by one, each clear too: when the version
    // moved exactly as far as the list grew, nothing was cleared.
    bool appended = !inserted && entry.width >= 0 && count > entry.count &&
                    graphics.version() > entry.version &&
                    graphics.version() - entry.version == count - entry.count;
    std::span<const DrawCommand> todo(commands);
    if (appended) todo = todo.subspan(entry.count);
    entry.version = graphics.version();
    entry.count = count;
    if (!rasterise(entry, todo, appended)) {
        // Remembered as too large (width -1) until the shape changes.
        entry.surface.reset();
        entry.width = entry.height = -1;
        return nullptr;
    }
    return &entry;
}

bool CairoRenderer::rasterise(ShapeEntry& entry, std::span<const DrawCommand> commands, bool keepOld) {
    Box box;
    for (const DrawCommand& c : commands)
        addBounds(box, c);
    if (keepOld && entry.surface) {
        box.add(entry.left, entry.top);
        box.add(entry.left + entry.width, entry.top + entry.height);
    }
    if (!keepOld) {
        entry.surface.reset();
        entry.width = entry.height = 0;
    }
    if (box.empty()) return true;
    // One pixel of margin for antialiasing.
    double left = std::floor(box.x0) - 1, top = std::floor(box.y0) - 1;
    double right = std::ceil(box.x1) + 1, bottom = std::ceil(box.y1) + 1;
    if (!(right - left <= kMaxRasterSide && bottom - top <= kMaxRasterSide) ||
        (right - left) * (bottom - top) > double(kMaxRasterArea) || std::abs(left) > (1 << 24) ||
        std::abs(top) > (1 << 24))
        return false;
    int l = int(left), t = int(top), w = int(right - left), h = int(bottom - top);

    if (!entry.surface || l != entry.left || t != entry.top || w != entry.width || h != entry.height) {
        CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
        if (entry.surface) {
            // Integer offsets rasterise identically, so the old pixels carry over.
            CairoContextPtr copy(cairo_create(surface.get()));
            cairo_set_operator(copy.get(), CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(copy.get(), entry.surface.get(), entry.left - l, entry.top - t);
            cairo_rectangle(copy.get(), entry.left - l, entry.top - t, entry.width, entry.height);
            cairo_fill(copy.get());
        }
        entry.surface = std::move(surface);
        entry.left = l;
        entry.top = t;
        entry.width = w;
        entry.height = h;
    }
    CairoContextPtr cr(cairo_create(entry.surface.get()));
    cairo_translate(cr.get(), -entry.left, -entry.top);
    drawCommands(cr.get(), commands, 1.0);
    cairo_surface_flush(entry.surface.get());
    return cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
}

void CairoRenderer::drawBitmap(const BitmapNode& node, double alpha) {
    if (!node.bitmap || node.bitmap->width() == 0 || node.bitmap->height() == 0) return;
    cairo_surface_t* surface = bitmapSurface(*node.bitmap);
    if (!surface) return;
    cairo_t* cr = cr_.get();
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr),
                             node.smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    paint(cr, alpha);
}

cairo_surface_t* CairoRenderer::bitmapSurface(const Bitmap& bitmap) {
    auto [it, inserted] = bitmaps_.try_emplace(bitmap.id());
    BitmapEntry& entry = it->second;
    entry.lastUsed = frame_;
    if (inserted || entry.version != bitmap.version()) {
        entry.surface = surfaceFromBitmap(bitmap);
        entry.version = bitmap.version();
    }
    return entry.surface.get();
}

void CairoRenderer::evict() {
    std::erase_if(bitmaps_, [this](const auto& e) { return e.second.lastUsed + kKeepFrames < frame_; });
    std::erase_if(shapes_, [this](const auto& e) { return e.second.lastUsed + kKeepFrames < frame_; });
}

} // namespace host
