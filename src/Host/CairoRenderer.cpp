/*
 * Draws a display tree into an ARGB32 image in two phases. First collect flattens the tree into
 * items in paint order: pictures to composite straight onto the pixels, and subtrees left to
 * cairo. Then horizontal bands draw those items, side by side on the pool, while an item that
 * needs the whole target is drawn alone between such runs. The collecting phase also fills the
 * bitmap and shape caches, because the drawing phase only looks things up in them. Items point
 * into the caches, so evict must wait until the drawing is done.
 */
#include "Host/CairoRenderer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <type_traits>

#include <pixman.h>

#include "Host/DrawRules.h"
#include "Host/PixelOver.h"
#include "Host/RenderPool.h"
#include "Host/TextLayout.h"

namespace host {

namespace {

// Rasters of shapes that were not drawn for this many frames are dropped;
// a second covers blinking and briefly hidden items.
constexpr uint64_t kKeepFrames = 120;
// Children whose nodes are fetched ahead of the walk.
constexpr size_t kWalkAhead = 8;
// Planes of this many children are walked in slices on the pool, of at
// least this many each.
constexpr size_t kPlaneChildren = 4096;
constexpr size_t kSliceChildren = 1024;
// Larger shapes (level-sized fills, say) are drawn directly every frame.
constexpr int kMaxRasterSide = 4096;
// This is 4194304 pixels, so a raster of 4096 by 1024 just passes while 4096 by 4096 does not. At
// four bytes a pixel, the largest takes 16 MiB.
constexpr int64_t kMaxRasterArea = int64_t(4) << 20;

// A bounding box that starts inside out, from plus to minus infinity, so that the first point
// added sets both corners. It counts as empty until it has some width and some height, so a single
// point is still empty.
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

void addBounds(Box& box, const DrawCommand& command) {
    std::visit(
        [&box](const auto& c) {
            if (!drawable(c)) return;
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, LineCmd>) {
                // A stroke reaches half its thickness to either side: a line from (0, 0) to (10,
                // 0) of thickness 4 gives the box -2..12 by -2..2.
                double h = c.thickness / 2;
                box.add(std::min(c.x1, c.x2) - h, std::min(c.y1, c.y2) - h);
                box.add(std::max(c.x1, c.x2) + h, std::max(c.y1, c.y2) + h);
            } else {
                // Both corners go through add, whose minimum and maximum sort them, so the sign of
                // the width or height does not matter.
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

void shapePath(cairo_t* cr, FillShape shape, double x, double y, double w, double h) {
    if (shape == FillShape::Rect) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    // The path is not part of what cairo saves, so the ellipse outlives the restore while the
    // scale does not; a later stroke or fill sees the caller's matrix. Width and height must not
    // be 0 here, since a zero scale puts the context into an error state.
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, std::abs(w) / 2, std::abs(h) / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
}

void setGradientSource(cairo_t* cr, const Gradient& g, double alpha) {
    const double a = std::min(g.alpha, 1.0) * alpha;
    const double length = g.vertical ? g.boxHeight : g.boxWidth;
    // Without a length there is no axis to run along, so the second colour fills everything.
    if (!(length > 0)) {
        setSource(cr, Fill{g.rgb2, 1.0}, a);
        return;
    }
    cairo_pattern_t* p = g.vertical ? cairo_pattern_create_linear(0, g.boxY, 0, g.boxY + g.boxHeight)
                                    : cairo_pattern_create_linear(g.boxX, 0, g.boxX + g.boxWidth, 0);
    for (auto [offset, rgb] : {std::pair{0.0, g.rgb1}, std::pair{1.0, g.rgb2}})
        cairo_pattern_add_color_stop_rgba(p, offset, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0,
                                          (rgb & 0xFF) / 255.0, a);
    // Past either end of the box the nearest end colour continues.
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so this gives up just the one from the
    // creation.
    cairo_pattern_destroy(p);
}

void paint(cairo_t* cr, double alpha) {
    if (alpha >= 1)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
}

// The pixel loops read rows as 32-bit words, which holds for image surfaces of this format alone.
bool isImage(cairo_surface_t* s) {
    return s != nullptr && cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE &&
           cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
}

// The stride counts bytes, so the offset is added to the byte pointer before the cast.
uint32_t* row(cairo_surface_t* s, int y) {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                       static_cast<size_t>(y) *
                                           static_cast<size_t>(cairo_image_surface_get_stride(s)));
}

// Each channel of the straight (not premultiplied) colour becomes
// c * multiplier + offset, clamped to 0..255.
void applyColorTransform(cairo_pattern_t* group, const ColorTransform& t) {
    cairo_surface_t* s = nullptr;
    if (cairo_pattern_get_surface(group, &s) != CAIRO_STATUS_SUCCESS || !isImage(s)) return;
    if (!finite(t.redMultiplier, t.greenMultiplier, t.blueMultiplier, t.alphaMultiplier, t.redOffset,
                t.greenOffset, t.blueOffset, t.alphaOffset))
        return;
    // Cairo must finish its pending drawing before the pixels are touched, and be told of the
    // change by the mark_dirty at the end.
    cairo_surface_flush(s);
    const int width = cairo_image_surface_get_width(s), height = cairo_image_surface_get_height(s);
    auto channel = [](double c, double mul, double off) {
        return int(std::clamp(std::lround(c * mul + off), 0L, 255L));
    };
    for (int y = 0; y < height; ++y) {
        uint32_t* p = row(s, y);
        for (int x = 0; x < width; ++x) {
            const uint32_t v = p[x];
            const int a = int(v >> 24);
            double r = 0, g = 0, b = 0;
            // Stored channels are premultiplied, so they are divided by alpha first: alpha 128
            // with red 64 is a straight red of 127.5. A clear pixel has no colour to recover and
            // starts from black, yet an alpha offset can still make it visible.
            if (a > 0) {
                r = (v >> 16 & 0xFF) * 255.0 / a;
                g = (v >> 8 & 0xFF) * 255.0 / a;
                b = (v & 0xFF) * 255.0 / a;
            }
            const int na = channel(a, t.alphaMultiplier, t.alphaOffset);
            const int nr = channel(r, t.redMultiplier, t.redOffset);
            const int ng = channel(g, t.greenMultiplier, t.greenOffset);
            const int nb = channel(b, t.blueMultiplier, t.blueOffset);
            // Premultiplies again with rounding. Continuing with red 127.5 and a multiplier of 2,
            // the channel is 255 and is stored as 128 at alpha 128. A channel cannot come out
            // above the new alpha, as premultiplied pixels require.
            auto pre = [na](int c) { return uint32_t((c * na + 127) / 255); };
            p[x] = uint32_t(na) << 24 | pre(nr) << 16 | pre(ng) << 8 | pre(nb);
        }
    }
    cairo_surface_mark_dirty(s);
}

// The box a node draws into, in its own coordinates (before its transform);
// false when it cannot be known.
bool localBounds(const DisplayObject& node, Box& box) {
    switch (node.kind()) {
    case DisplayObject::Kind::Shape:
        for (const DrawCommand& c : static_cast<const Shape&>(node).graphics.commands())
            addBounds(box, c);
        break;
    case DisplayObject::Kind::Bitmap:
        if (const Bitmap* b = static_cast<const BitmapNode&>(node).bitmap;
            b && b->width() > 0 && b->height() > 0) {
            box.add(0, 0);
            box.add(b->width(), b->height());
        }
        break;
    case DisplayObject::Kind::Container:
        for (const DisplayObject* child : static_cast<const Container&>(node).children()) {
            // The child's alpha is not looked at, so the box may be larger than what is drawn,
            // which costs some pixels but cuts nothing off.
            if (!child->visible || !finite(child->x, child->y, child->scaleX, child->scaleY, child->rotation))
                continue;
            Box inner;
            if (!localBounds(*child, inner)) return false;
            if (inner.empty()) continue;
            cairo_matrix_t m;
            cairo_matrix_init_translate(&m, child->x, child->y);
            cairo_matrix_rotate(&m, child->rotation * std::numbers::pi / 180);
            cairo_matrix_scale(&m, child->scaleX, child->scaleY);
            // All four corners are needed, since after a turn any of them may be the outermost: a
            // 10 by 10 square turned by 45 degrees is about 14.1 wide.
            for (auto [x, y] : {std::pair{inner.x0, inner.y0},
                                {inner.x1, inner.y0},
                                {inner.x0, inner.y1},
                                {inner.x1, inner.y1}}) {
                cairo_matrix_transform_point(&m, &x, &y);
                box.add(x, y);
            }
        }
        break;
    case DisplayObject::Kind::Text: {
        const auto& field = static_cast<const TextField&>(node);
        // The box bounds the text because drawText clips to it.
        if (finite(field.width, field.height) && field.width > 0 && field.height > 0) {
            box.add(0, 0);
            box.add(field.width, field.height);
        }
        break;
    }
    }
    // A clip that misses the content leaves x0 at or past x1, or y0 at or past y1, which empty()
    // reports.
    if (node.clip && !box.empty()) {
        const ClipRect& c = *node.clip;
        box.x0 = std::max(box.x0, c.x);
        box.y0 = std::max(box.y0, c.y);
        box.x1 = std::min(box.x1, c.x + c.width);
        box.y1 = std::min(box.y1, c.y + c.height);
    }
    return true;
}

} // namespace

// Draws commands in the context's current coordinates. How a bitmap becomes a surface is left to
// find: rasterise passes a lookup that may build the entry, drawShape one that only reads, so that
// bands can call this at the same time.
template <typename Find>
void CairoRenderer::drawCommands(cairo_t* cr, std::span<const DrawCommand> commands, double alpha, Find find) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (const DrawCommand& command : commands) {
        std::visit(
            [cr, alpha, &find](const auto& c) {
                if (!drawable(c)) return;
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, FillRectCmd>) {
                    setSource(cr, c.fill, alpha);
                    cairo_rectangle(cr, c.x, c.y, c.width, c.height);
                    cairo_fill(cr);
                } else if constexpr (std::is_same_v<T, FillEllipseCmd>) {
                    setSource(cr, c.fill, alpha);
                    shapePath(cr, FillShape::Ellipse, c.x, c.y, c.width, c.height);
                    cairo_fill(cr);
                } else if constexpr (std::is_same_v<T, LineCmd>) {
                    setSource(cr, c.stroke, alpha);
                    cairo_set_line_width(cr, c.thickness);
                    cairo_move_to(cr, c.x1, c.y1);
                    cairo_line_to(cr, c.x2, c.y2);
                    cairo_stroke(cr);
                } else if constexpr (std::is_same_v<T, GradientFillCmd>) {
                    setGradientSource(cr, c.gradient, alpha);
                    shapePath(cr, c.shape, c.x, c.y, c.width, c.height);
                    cairo_fill(cr);
                } else {
                    cairo_surface_t* tile = find(*c.bitmap);
                    // Without a surface this one fill is skipped and the later commands still
                    // draw.
                    if (!tile) return;
                    cairo_pattern_t* p = cairo_pattern_create_for_surface(tile);
                    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
                    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
                    cairo_matrix_t m;
                    // A pattern matrix leads from user space to pattern space, hence the minus
                    // signs: the point (originX, originY) shows the tile's pixel (0, 0).
                    cairo_matrix_init_translate(&m, -c.originX, -c.originY);
                    cairo_pattern_set_matrix(p, &m);
                    cairo_save(cr);
                    cairo_set_source(cr, p);
                    cairo_pattern_destroy(p);
                    // The shape becomes a clip and the tiles are painted through it, because paint
                    // can apply an alpha to a surface pattern while a plain fill cannot. The save
                    // above confines the clip to this command.
                    shapePath(cr, c.shape, c.x, c.y, c.width, c.height);
                    cairo_clip(cr);
                    paint(cr, std::min(c.alpha, 1.0) * alpha);
                    cairo_restore(cr);
                }
            },
            command);
    }
}

CairoRenderer::CairoRenderer(int width, int height, int threads)
    : width_(width), height_(height), target_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      scratch_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)),
      scratchImage_(pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &scratchPixel_, 4)) {
    // If the surface could not be made its height reads as 0, which leads to one band without
    // rows.
    const int rows = std::max(cairo_image_surface_get_height(target_.get()), 0);
    targetPixels_ = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target_.get()));
    // Kept in pixels rather than bytes, to match the uint32_t pointer it steps.
    targetStride_ = cairo_image_surface_get_stride(target_.get()) / 4;
    whole_.bottom = rows;
    resetContext(whole_);
    // A positive thread count is taken as given, otherwise the pool decides; there are no more
    // bands than rows.
    const int count = std::clamp(threads > 0 ? threads : RenderPool::shared().threads(), 1, std::max(rows, 1));
    // One band is the whole target.
    if (count == 1) return;
    bands_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Band& band = bands_[static_cast<size_t>(i)];
        // The bottom of one band is the top of the next, with no gap or overlap: 100 rows in 3
        // bands give 0-33, 33-66 and 66-100. The 64-bit product cannot overflow.
        band.top = int(int64_t{rows} * i / count);
        band.bottom = int(int64_t{rows} * (i + 1) / count);
        resetContext(band);
    }
}

// Gives the band its own cairo surface, context and pixman image over the target's shared pixels.
// Threads therefore share memory but no drawing object, and the clip set at the end keeps a band's
// cairo drawing to its own rows. It serves at construction and again after a cairo error.
void CairoRenderer::resetContext(Band& band) {
    cairo_surface_t* target = target_.get();
    unsigned char* data = cairo_image_surface_get_data(target);
    if (data == nullptr) {
        // A target cairo could not make: drawn into nothing.
        band.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0));
        // drawItems tests this image and returns at once when it is missing.
        band.image.reset();
    } else {
        const int stride = cairo_image_surface_get_stride(target);
        const int rows = cairo_image_surface_get_height(target);
        band.surface.reset(cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width_, rows, stride));
        band.image.reset(
            pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, rows, reinterpret_cast<uint32_t*>(data), stride));
    }
    band.cr.reset(cairo_create(band.surface.get()));
    // Below every save, so it holds for good.
    cairo_rectangle(band.cr.get(), 0, band.top, width_, band.bottom - band.top);
    cairo_clip(band.cr.get());
}

void CairoRenderer::render(const DisplayObject& root) {
    ++frame_;
    // Pixels are about to be written directly, so cairo must have nothing pending on the target.
    cairo_surface_flush(target_.get());
    items_.clear();
    subtrees_.clear();
    covered_ = 0;
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    // The first clip is the whole target, in device pixels with x1 and y1 exclusive.
    collect(root, 1.0, identity, DeviceClip{0, 0, width_, height_, true});
    // A compact copy of the row ranges, so a band can pass over items outside it without loading
    // the items themselves.
    rows_.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i)
        rows_[i] = {items_[i].y0, items_[i].y1};
    // The black ground is cleared only where the frame's drawing does not
    // cover it anyway; what an opaque fill of the whole target covers is
    // not drawn at all.
    if (covered_ == 0 && targetPixels_ != nullptr)
        pixman_fill(targetPixels_, static_cast<int>(targetStride_), 32, 0, 0, width_, height_, 0xFF000000u);
    // covered_ is the covering item's index plus one, with 0 for none. When the item at index 5
    // covers the target, covered_ is 6 and drawing starts at 5; the five items before it are
    // hidden anyway.
    const size_t first = covered_ == 0 ? 0 : covered_ - 1;
    if (bands_.empty()) {
        drawItems(whole_, first, items_.size());
    } else {
        // Runs of items the bands draw side by side, each item that needs
        // the whole target in between.
        for (size_t from = first; from < items_.size();) {
            // Drawn by this thread through the unbanded context, after the run before it and ahead
            // of the run after it, which keeps the paint order.
            if (items_[from].whole) {
                drawItems(whole_, from, from + 1);
                ++from;
                continue;
            }
            size_t to = from;
            while (to < items_.size() && !items_[to].whole)
                ++to;
            // The bands of a run may finish in any order, since their rows do not meet. The next
            // run or whole item draws over them, so this call must return only when every band is
            // done.
            RenderPool::shared().run(static_cast<int>(bands_.size()), [this, from, to](int i) {
                drawItems(bands_[static_cast<size_t>(i)], from, to);
            });
            from = to;
        }
    }
    // Pixels are written past cairo: it must never take the target for
    // clear, or it would treat the next paint over it as a copy.
    cairo_surface_mark_dirty(target_.get());
    cairo_surface_flush(target_.get());
    evict();
}

namespace {

// NaN fails the first test. The limit of 2 to the power of 24 leaves ample room for the casts to
// int and for adding a picture's size afterwards.
bool wholePixel(double v) {
    return v == std::floor(v) && std::abs(v) < (1 << 24);
}

bool translationOnly(const cairo_matrix_t& m) {
    return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0;
}

// A whole turn is no turn: rotating by 2 pi would leave a sine that is not
// exactly 0 and send every blit down the transformed path. Sprites stand at
// 360 degrees.
bool noTurn(double rotation) {
    return rotation == 0 || rotation == 360 || std::fmod(rotation, 360.0) == 0;
}

// A move by whole pixels of a move by whole pixels: the sum is exact, the
// same in any order of operations cairo may use.
bool wholePixelMove(const cairo_matrix_t& parent, const DisplayObject& node) {
    return noTurn(node.rotation) && node.scaleX == 1 && node.scaleY == 1 && translationOnly(parent) &&
           wholePixel(node.x) && wholePixel(node.y) && wholePixel(parent.x0) && wholePixel(parent.y0);
}

// The node's own transform after its parent's, in the order and by the
// operations that cairo's translate, rotate and scale use.
cairo_matrix_t nodeMatrix(const cairo_matrix_t& parent, const DisplayObject& node) {
    cairo_matrix_t m = parent;
    // The shortcut needs a plain move in both parent and node; adding whole numbers of this size
    // is exact in a double.
    if (wholePixelMove(parent, node)) {
        m.x0 += node.x;
        m.y0 += node.y;
        return m;
    }
    cairo_matrix_t step;
    if (node.x != 0 || node.y != 0) {
        cairo_matrix_init_translate(&step, node.x, node.y);
        // cairo_matrix_multiply applies its first matrix first, so the new step acts on the node's
        // points before everything gathered so far. That is why the move, the turn and the scale
        // are multiplied in this order although a point meets the scale first.
        cairo_matrix_multiply(&m, &step, &m);
    }
    if (!noTurn(node.rotation)) {
        cairo_matrix_init_rotate(&step, std::fmod(node.rotation, 360.0) * std::numbers::pi / 180);
        cairo_matrix_multiply(&m, &step, &m);
    }
    if (node.scaleX != 1 || node.scaleY != 1) {
        cairo_matrix_init_scale(&step, node.scaleX, node.scaleY);
        cairo_matrix_multiply(&m, &step, &m);
    }
    return m;
}

// The condition for writing pixels without cairo: the matrix then just shifts by whole pixels that
// fit an int.
bool pureIntegerTranslation(const cairo_matrix_t& m) {
    return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == std::floor(m.x0) &&
           m.y0 == std::floor(m.y0) && std::abs(m.x0) < (1 << 24) && std::abs(m.y0) < (1 << 24);
}

// The nodes that drawNode skips before it looks at their kind.
bool skipped(const DisplayObject& node, double inheritedAlpha, double& alpha) {
    // alpha is written only once both early tests have passed, so a caller may read it only when
    // the result is false.
    if (!node.visible) return true;
    if (!finite(node.x, node.y, node.scaleX, node.scaleY, node.rotation, node.alpha)) return true;
    alpha = inheritedAlpha * std::min(node.alpha, 1.0);
    return !(alpha > 0) || node.scaleX == 0 || node.scaleY == 0;
}

} // namespace

// Turns a node into items, descending into containers as long as the path from the root is a mere
// translation. What it cannot flatten goes to addSubtree with the parent's matrix and alpha,
// because drawNode applies the node's own again. The clip is taken by value, so narrowing it
// affects this node and those below it, not its siblings.
void CairoRenderer::collect(const DisplayObject& node, double inheritedAlpha, const cairo_matrix_t& parent,
                            DeviceClip clip) {
    double alpha;
    if (skipped(node, inheritedAlpha, alpha)) return;
    const cairo_matrix_t m = nodeMatrix(parent, node);
    if (needsGroup(node)) {
        addSubtree(node, inheritedAlpha, parent, m, clip);
        return;
    }
    if (node.clip) {
        // A whole-pixel clip narrows what the items below it draw; any
        // other is drawn by cairo with its node.
        const ClipRect& c = *node.clip;
        // The clip in device pixels: for a node moved to (10, 20), a clip at (5, 5) of 100 by 50
        // covers x 15..115 and y 25..75.
        const double x0 = c.x + m.x0, y0 = c.y + m.y0, x1 = x0 + c.width, y1 = y0 + c.height;
        if (!finite(c.x, c.y, c.width, c.height) || !pureIntegerTranslation(m) || !(c.width >= 0 && c.height >= 0) ||
            x0 != std::floor(x0) || y0 != std::floor(y0) || x1 != std::floor(x1) || y1 != std::floor(y1)) {
            addSubtree(node, inheritedAlpha, parent, m, clip);
            return;
        }
        // The left and top edges are settled first and then serve as lower limits for the right
        // and bottom ones, so a clip that misses the outer one ends up empty rather than inside
        // out.
        clip.x0 = int(std::clamp(x0, double(clip.x0), double(clip.x1)));
        clip.y0 = int(std::clamp(y0, double(clip.y0), double(clip.y1)));
        clip.x1 = int(std::clamp(x1, double(clip.x0), double(clip.x1)));
        clip.y1 = int(std::clamp(y1, double(clip.y0), double(clip.y1)));
        if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) return;
    }
    switch (node.kind()) {
    case DisplayObject::Kind::Container: {
        const auto& container = static_cast<const Container&>(node);
        // Counting can stop at two, since what matters is none, one or several.
        int shown = 0;
        for (const DisplayObject* child : container.children())
            if (child->visible && child->alpha > 0 && ++shown > 1) break;
        if (shown == 0) return;
        // Children below a turn or a scale, or blended as one picture, are
        // drawn by cairo with their container.
        if ((alpha < 1 && shown > 1) || !translationOnly(m)) {
            addSubtree(node, inheritedAlpha, parent, m, clip);
            return;
        }
        const std::vector<DisplayObject*>& children = container.children();
        // Slicing pays only for long lists and needs a pool to share the work; with one band the
        // children are walked here.
        if (!bands_.empty() && children.size() >= kPlaneChildren)
            collectPlane(children, alpha, m, clip);
        else
            collectChildren(children, alpha, m, clip);
        return;
    }
    case DisplayObject::Kind::Bitmap: {
        const Bitmap* bitmap = static_cast<const BitmapNode&>(node).bitmap;
        if (!bitmap || bitmap->width() == 0 || bitmap->height() == 0) return;
        // Looked up before the tests below, so the entry exists and is current whichever path the
        // picture takes.
        BitmapEntry* entry = bitmapEntry(*bitmap);
        if (!entry->surface) return;
        if (alpha >= 1 && entry->image && pureIntegerTranslation(m)) {
            // An untransformed picture at a whole-pixel place, composited
            // straight onto the frame.
            addComposite(items_, *entry, *bitmap, int(m.x0), int(m.y0), clip);
            return;
        }
        // Translucent, scaled, turned or fractionally placed pictures are left to cairo as a
        // subtree.
        break;
    }
    default:
        break;
    }
    addSubtree(node, inheritedAlpha, parent, m, clip);
}

namespace {

// A plane of many sprites is walked faster than their nodes come from
// memory: the next ones are asked for ahead. Inlined, or the compiler drops
// a call that has no effect but the hint.
[[gnu::always_inline]] inline void fetchAhead(const std::vector<DisplayObject*>& children, size_t i, size_t end) {
    // Stops early so that children[i + kWalkAhead] stays inside the list. Reading that pointer is
    // a real access, while the prefetches that follow are hints and cannot fault even if the node
    // is smaller than a BitmapNode.
    if (i + kWalkAhead >= end) return;
    const char* ahead = reinterpret_cast<const char*>(children[i + kWalkAhead]);
    for (size_t line = 0; line < sizeof(BitmapNode); line += 64)
        __builtin_prefetch(ahead + line);
}

} // namespace

void CairoRenderer::collectChildren(const std::vector<DisplayObject*>& children, double alpha,
                                    const cairo_matrix_t& m, const DeviceClip& clip) {
    for (size_t i = 0; i < children.size(); ++i) {
        fetchAhead(children, i, children.size());
        collectChild(*children[i], alpha, m, clip);
    }
}

// Tries the short path for plain pictures first. The answer Other comes before anything is
// appended, so collect can take the node over without drawing it twice.
void CairoRenderer::collectChild(const DisplayObject& node, double alpha, const cairo_matrix_t& m,
                                 const DeviceClip& clip) {
    const auto find = [this](const Bitmap& b) { return bitmapEntry(b); };
    if (plainBitmap(node, alpha, m, clip, find, items_) == Plain::Other) collect(node, alpha, m, clip);
}

// Walks a long child list in slices on the pool and joins the results in child order. Workers only
// read the bitmap map and write to their own slice; a child that needs more than that is noted by
// position and collected afterwards on the calling thread, where the caches may change.
void CairoRenderer::collectPlane(const std::vector<DisplayObject*>& children, double alpha,
                                 const cairo_matrix_t& m, const DeviceClip& clip) {
    RenderPool& pool = RenderPool::shared();
    // The shortest plane, 4096 children, makes 4 slices if the pool allows it; the number is
    // capped at twice the pool's threads.
    const size_t count = std::clamp(children.size() / kSliceChildren, size_t{1}, size_t(2 * pool.threads()));
    // A plane among the children left to this thread takes the slices after these.
    const size_t base = slicesInUse_;
    // Grown before the run, since workers index this vector. Slices are held by pointer, so a
    // nested plane that adds more during the joining below does not move the ones being read.
    while (slices_.size() < base + count)
        slices_.push_back(std::make_unique<Slice>());
    pool.run(static_cast<int>(count), [&](int i) {
        Slice& slice = *slices_[base + size_t(i)];
        slice.items.clear();
        slice.others.clear();
        // Pointers remembered from an earlier frame may refer to entries that evict has erased
        // since.
        slice.recent.fill({});
        const auto find = [this, &slice](const Bitmap& b) { return readyBitmap(slice.recent, b); };
        const size_t begin = children.size() * size_t(i) / count, end = children.size() * size_t(i + 1) / count;
        for (size_t k = begin; k < end; ++k) {
            fetchAhead(children, k, end);
            if (plainBitmap(*children[k], alpha, m, clip, find, slice.items) == Plain::Other)
                slice.others.emplace_back(slice.items.size(), k);
        }
    });
    // Marks these slices as taken while the left-over children are collected, because one of them
    // may hold a plane that comes back into this function.
    slicesInUse_ = base + count;
    for (size_t i = 0; i < count; ++i) {
        const Slice& slice = *slices_[base + i];
        size_t done = 0;
        // Each left-over child goes in where it stood among the slice's items: with items A, B, D
        // and a child noted at 2, the order becomes A, B, the child's items, then D.
        for (const auto& [at, child] : slice.others) {
            items_.insert(items_.end(), slice.items.begin() + std::ptrdiff_t(done),
                          slice.items.begin() + std::ptrdiff_t(at));
            done = at;
            collectChild(*children[child], alpha, m, clip);
        }
        items_.insert(items_.end(), slice.items.begin() + std::ptrdiff_t(done), slice.items.end());
    }
    slicesInUse_ = base;
}

// What skipped, nodeMatrix, needsGroup and the bitmap case of collect
// decide, for the one kind of node they all let through unchanged.
template <typename Find>
CairoRenderer::Plain CairoRenderer::plainBitmap(const DisplayObject& node, double inheritedAlpha,
                                                const cairo_matrix_t& parent, const DeviceClip& clip, Find find,
                                                std::vector<Item>& items) {
    // Nothing means the node draws nothing and is finished; Other means this path cannot decide
    // and the full walk must.
    if (!node.visible) return Plain::Nothing;
    // The comparison is negated so that a NaN alpha also goes to Other, where skipped rejects it.
    if (node.kind() != DisplayObject::Kind::Bitmap || inheritedAlpha < 1 || !(node.alpha >= 1) ||
        !std::isfinite(node.alpha) || node.clip || needsGroup(node) || !wholePixelMove(parent, node))
        return Plain::Other;
    const Bitmap* bitmap = static_cast<const BitmapNode&>(node).bitmap;
    if (!bitmap || bitmap->width() == 0 || bitmap->height() == 0) return Plain::Nothing;
    const BitmapEntry* entry = find(*bitmap);
    // readyBitmap gives null for a picture not yet cached in its present version. A worker must
    // not build it, so the node is left to the calling thread.
    if (entry == nullptr) return Plain::Other;
    if (!entry->surface) return Plain::Nothing;
    const double left = parent.x0 + node.x, top = parent.y0 + node.y;
    // Parent and node each passed the whole-pixel limit, but their sum may exceed it.
    if (!entry->image || std::abs(left) >= (1 << 24) || std::abs(top) >= (1 << 24)) return Plain::Other;
    addComposite(items, *entry, *bitmap, int(left), int(top), clip);
    return Plain::Added;
}

void CairoRenderer::addComposite(std::vector<Item>& items, const BitmapEntry& entry, const Bitmap& bitmap, int left,
                                 int top, const DeviceClip& clip) {
    Item item;
    item.picture = &entry;
    item.left = left;
    item.top = top;
    // The drawn area is cut to the clip while left and top stay uncut, so drawItems can work out
    // where in the picture to start: at left -10 with width 50 and a clip from 0, columns 0..40
    // are drawn from picture column 10 on.
    item.x0 = std::max(left, clip.x0);
    item.y0 = std::max(top, clip.y0);
    item.x1 = std::min(left + bitmap.width(), clip.x1);
    item.y1 = std::min(top + bitmap.height(), clip.y1);
    if (item.x0 < item.x1 && item.y0 < item.y1) items.push_back(item);
}

void CairoRenderer::addSubtree(const DisplayObject& node, double inheritedAlpha, const cairo_matrix_t& parent,
                               const cairo_matrix_t& own, const DeviceClip& clip) {
    Item item;
    item.x0 = clip.x0;
    item.y0 = clip.y0;
    item.x1 = clip.x1;
    item.y1 = clip.y1;
    // Called here rather than while drawing, because it fills the caches; its answer says whether
    // bands may share the item.
    item.whole = !prepare(node, own);
    item.subtree = static_cast<int>(subtrees_.size());
    subtrees_.push_back({&node, parent, inheritedAlpha});
    items_.push_back(item);
    // Taken after the push, so it is this item's index plus one. A later covering item overwrites
    // it, and the last one hides the most.
    if (fillsTarget(node, inheritedAlpha, parent, clip)) covered_ = items_.size();
}

// A shape that opens with an opaque whole-pixel rectangle over every pixel
// of the target (what fillOpaque fills straight onto it).
bool CairoRenderer::fillsTarget(const DisplayObject& node, double inheritedAlpha, const cairo_matrix_t& parent,
                                const DeviceClip& clip) const {
    // Any clip, transparency, grouping or turn could let the ground show through, so each of them
    // rules the shape out.
    if (node.kind() != DisplayObject::Kind::Shape || node.clip || inheritedAlpha < 1 || !(node.alpha >= 1) ||
        needsGroup(node) || !wholePixelMove(parent, node) || clip.x0 > 0 || clip.y0 > 0 || clip.x1 < width_ ||
        clip.y1 < height_)
        return false;
    // The first command does it; the shape's later ones draw over it.
    const std::vector<DrawCommand>& commands = static_cast<const Shape&>(node).graphics.commands();
    const auto* c = commands.empty() ? nullptr : std::get_if<FillRectCmd>(&commands.front());
    if (c == nullptr || !drawable(*c) || c->fill.alpha < 1) return false;
    const double x = parent.x0 + node.x, y = parent.y0 + node.y;
    if (!wholePixel(x) || !wholePixel(y)) return false;
    // Sorts the edges, so that a rectangle given with a negative size is judged by what it covers.
    const double x0 = x + std::min(c->x, c->x + c->width), y0 = y + std::min(c->y, c->y + c->height);
    const double x1 = x + std::max(c->x, c->x + c->width), y1 = y + std::max(c->y, c->y + c->height);
    // Fractional edges are refused because antialiasing would blend them with a ground that was
    // not cleared.
    return x0 == std::floor(x0) && y0 == std::floor(y0) && x1 == std::floor(x1) && y1 == std::floor(y1) &&
           x0 <= 0 && y0 <= 0 && x1 >= width_ && y1 >= height_;
}

// Builds the cache entries that drawing the subtree will look up, and tells whether separate bands
// can draw it. A false answer sends the whole item to the unbanded context. It must visit the same
// nodes as drawNode with the same matrices, or a lookup there would find nothing and leave a
// picture out.
bool CairoRenderer::prepare(const DisplayObject& node, const cairo_matrix_t& own) {
    bool banded = true;
    switch (node.kind()) {
    case DisplayObject::Kind::Container:
        for (const DisplayObject* child : static_cast<const Container&>(node).children()) {
            double alpha;
            // prepare stands before banded on purpose: the other way round, the first false would
            // stop the remaining children from being cached. The alpha passed is 1.0, so a node's
            // own alpha alone decides here whether it is skipped.
            if (!skipped(*child, 1.0, alpha)) banded = prepare(*child, nodeMatrix(own, *child)) && banded;
        }
        break;
    case DisplayObject::Kind::Bitmap:
        if (const Bitmap* b = static_cast<const BitmapNode&>(node).bitmap; b && b->width() > 0 && b->height() > 0) {
            bitmapEntry(*b);
            banded = pureIntegerTranslation(own);
        }
        break;
    case DisplayObject::Kind::Shape: {
        const Graphics& graphics = static_cast<const Shape&>(node).graphics;
        // The test drawShape uses before it looks for a raster, so one is built exactly for the
        // matrices that will ask for it.
        const bool whole = pureIntegerTranslation(own);
        for (const DrawCommand& c : graphics.commands()) {
            if (const auto* fill = std::get_if<BitmapFillCmd>(&c); fill && drawable(*fill)) {
                bitmapEntry(*fill->bitmap);
                // Tiles keep to the pixel grid only with a whole-number origin as well as a
                // whole-pixel place; otherwise the shape is drawn in one piece.
                banded = banded && whole && fill->originX == std::floor(fill->originX) &&
                         fill->originY == std::floor(fill->originY);
            } else if (std::holds_alternative<GradientFillCmd>(c)) {
                // A gradient drawn directly rather than from a raster also needs the whole target.
                banded = false;
            }
        }
        // Drawn from its raster, a shape is a picture at a whole-pixel place.
        if (!graphics.commands().empty() && whole && shapeRaster(graphics) != nullptr) banded = true;
        break;
    }
    case DisplayObject::Kind::Text:
        break;
    }
    return banded;
}

void CairoRenderer::drawItems(Band& band, size_t from, size_t to) {
    if (!band.image) return;
    band.groupDepth = 0;
    cairo_t* cr = band.cr.get();
    // Other bands, pixman and the fills have written to the shared pixels since this surface last
    // drew, and cairo must not rely on what it remembers of them.
    cairo_surface_mark_dirty(band.surface.get());
    for (size_t i = from; i < to; ++i) {
        // Rows end before y1 and bottom, so an item that ends exactly at the band's top is passed
        // over.
        if (rows_[i].y0 >= band.bottom || rows_[i].y1 <= band.top) continue;
        const Item& item = items_[i];
        if (item.picture) {
            const int y0 = std::max(item.y0, band.top), y1 = std::min(item.y1, band.bottom);
            // The source position follows the cut: in a band starting at row 50, a picture with
            // its top at 30 begins at its own row 20.
            compositeOver(band, *item.picture, item.x0 - item.left, y0 - item.top, item.x0, y0, item.x1 - item.x0,
                          y1 - y0);
            continue;
        }
        // Under the clips of the containers it was collected through.
        DeviceClip& clip = band.clip;
        // This clip mirrors cairo's for the paths that write pixels directly, which cairo cannot
        // restrain; it includes the band's rows for that reason.
        clip = DeviceClip{std::max(item.x0, 0), std::max(item.y0, band.top), std::min(item.x1, width_),
                          std::min(item.y1, band.bottom), true};
        if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1) continue;
        // An item clipped to the full target needs no cairo clip, which saves a save and a
        // restore.
        const bool clipped = item.x0 > 0 || item.y0 > 0 || item.x1 < width_ || item.y1 < height_;
        if (clipped) {
            cairo_save(cr);
            // The item's rectangle is in device pixels, whereas the context may still hold the
            // matrix of an earlier subtree.
            cairo_identity_matrix(cr);
            cairo_rectangle(cr, item.x0, item.y0, item.x1 - item.x0, item.y1 - item.y0);
            cairo_clip(cr);
        }
        const Subtree& subtree = subtrees_[static_cast<size_t>(item.subtree)];
        // Set to the parent's matrix, not the node's, because drawNode starts by applying the
        // node's own transform.
        cairo_set_matrix(cr, &subtree.parent);
        drawNode(band, *subtree.node, subtree.alpha);
        if (clipped) cairo_restore(cr);
    }
    cairo_surface_flush(band.surface.get());
    // Guards keep bad values away from cairo, but an error state would
    // stick for good, so a fresh context serves the next frame regardless.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) resetContext(band);
}


// Blends a rectangle of the picture over the target at (x, y). The rectangle must already be cut
// to the band and to the picture, since the pointers are computed without checks. When overRect
// declines by returning false, pixman does the same blend.
void CairoRenderer::compositeOver(const Band& band, const BitmapEntry& picture, int sx, int sy, int x, int y,
                                  int width, int height) const {
    if (overRect(targetPixels_ + y * targetStride_ + x, targetStride_, picture.pixels + sy * picture.stride + sx,
                 picture.stride, width, height))
        return;
    pixman_image_composite32(PIXMAN_OP_OVER, picture.image.get(), nullptr, band.image.get(), sx, sy, 0, 0, x, y,
                             width, height);
}

// Draws a node below the context's current matrix, with the transform steps in the order
// nodeMatrix uses, so that both phases place it alike. On leaving, matrix and clips are as they
// were before.
void CairoRenderer::drawNode(Band& band, const DisplayObject& node, double inheritedAlpha) {
    double alpha;
    if (skipped(node, inheritedAlpha, alpha)) return;

    cairo_t* cr = band.cr.get();
    cairo_save(cr);
    // cairo_restore brings back cairo's clip but knows nothing of band.clip, so that one is kept
    // and put back by hand.
    const DeviceClip outerClip = band.clip;
    if (node.x != 0 || node.y != 0) cairo_translate(cr, node.x, node.y);
    if (!noTurn(node.rotation)) cairo_rotate(cr, std::fmod(node.rotation, 360.0) * std::numbers::pi / 180);
    if (node.scaleX != 1 || node.scaleY != 1) cairo_scale(cr, node.scaleX, node.scaleY);
    bool shown = true;
    if (node.clip) {
        const ClipRect& c = *node.clip;
        if (finite(c.x, c.y, c.width, c.height)) {
            cairo_rectangle(cr, c.x, c.y, c.width, c.height);
            cairo_clip(cr);
            double x0, y0, x1, y1;
            cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
            // With nothing left inside the clip the whole subtree can be passed over.
            shown = x0 < x1 && y0 < y1;
            narrowClip(band, c);
        } else {
            shown = false;
        }
    }
    if (shown) {
        if (needsGroup(node))
            drawIsolated(band, node, alpha);
        else
            drawContent(band, node, alpha);
    }
    band.clip = outerClip;
    cairo_restore(cr);
}

void CairoRenderer::narrowClip(Band& band, const ClipRect& c) {
    DeviceClip& clip = band.clip;
    // Once inexact, the clip stays so for everything below, until drawNode puts the outer one
    // back.
    if (!clip.exact) return;
    cairo_matrix_t m;
    cairo_get_matrix(band.cr.get(), &m);
    const double x0 = c.x + m.x0, y0 = c.y + m.y0, x1 = x0 + c.width, y1 = y0 + c.height;
    // Only a whole-pixel rectangle clips the same way in both paths.
    if (!pureIntegerTranslation(m) || !(c.width >= 0 && c.height >= 0) || x0 != std::floor(x0) ||
        y0 != std::floor(y0) || x1 != std::floor(x1) || y1 != std::floor(y1)) {
        clip.exact = false;
        return;
    }
    // Cuts the clip as collect does, left and top first, so it can become empty but not inverted.
    clip.x0 = int(std::clamp(x0, double(clip.x0), double(clip.x1)));
    clip.y0 = int(std::clamp(y0, double(clip.y0), double(clip.y1)));
    clip.x1 = int(std::clamp(x1, double(clip.x0), double(clip.x1)));
    clip.y1 = int(std::clamp(y1, double(clip.y0), double(clip.y1)));
}

// Tells whether pixels may be written past cairo. Inside a group cairo draws to another surface,
// so a direct write would land beneath it on the target; an inexact clip or a matrix that is more
// than a whole-pixel move would put pixels in the wrong place.
bool CairoRenderer::directTarget(const Band& band) const {
    if (!band.clip.exact || band.groupDepth != 0) return false;
    cairo_matrix_t m;
    cairo_get_matrix(band.cr.get(), &m);
    return pureIntegerTranslation(m);
}

void CairoRenderer::drawContent(Band& band, const DisplayObject& node, double alpha) {
    switch (node.kind()) {
    case DisplayObject::Kind::Container:
        drawContainer(band, static_cast<const Container&>(node), alpha);
        break;
    case DisplayObject::Kind::Shape:
        drawShape(band, static_cast<const Shape&>(node), alpha);
        break;
    case DisplayObject::Kind::Bitmap:
        drawBitmap(band, static_cast<const BitmapNode&>(node), alpha);
        break;
    case DisplayObject::Kind::Text:
        drawText(band, static_cast<const TextField&>(node), alpha);
        break;
    }
}

void CairoRenderer::drawIsolated(Band& band, const DisplayObject& node, double alpha) {
    cairo_t* cr = band.cr.get();
    // The group covers only the node's own box, so a node costs what it
    // covers and a colour transform's offsets reach no pixel outside it.
    Box local;
    // Box and clip extents are both in the node's own coordinates, so they can be intersected
    // here. No save is needed for the extra clip, because the restore in drawNode removes it.
    if (localBounds(node, local)) {
        double x0, y0, x1, y1;
        cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
        local.x0 = std::max(local.x0, x0);
        local.y0 = std::max(local.y0, y0);
        local.x1 = std::min(local.x1, x1);
        local.y1 = std::min(local.y1, y1);
        if (local.empty()) return;
        cairo_rectangle(cr, local.x0, local.y0, local.x1 - local.x0, local.y1 - local.y0);
        cairo_clip(cr);
    }

    cairo_push_group(cr);
    // Tells directTarget that drawing now goes to the group's surface; it must be lowered again
    // before the group is blended.
    ++band.groupDepth;
    // Content goes in at full alpha, and alpha applies once when the finished group is painted.
    // Otherwise it would count twice.
    drawContent(band, node, 1.0);
    --band.groupDepth;
    cairo_pattern_t* group = cairo_pop_group(cr);
    // Comes before the blending, so that Add and Subtract work with the changed colours.
    if (node.colorTransform && !isIdentity(*node.colorTransform))
        applyColorTransform(group, *node.colorTransform);
    switch (node.blendMode) {
    case BlendMode::Subtract:
        subtractGroup(band, group, alpha);
        break;
    case BlendMode::Add:
        cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        cairo_set_source(cr, group);
        paint(cr, alpha);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        break;
    case BlendMode::Normal:
    case BlendMode::Layer:
        cairo_set_source(cr, group);
        paint(cr, alpha);
        break;
    }
    cairo_pattern_destroy(group);
}

void CairoRenderer::subtractGroup(Band& band, cairo_pattern_t* group, double alpha) {
    cairo_t* cr = band.cr.get();
    cairo_surface_t* source = nullptr;
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_pattern_get_surface(group, &source) != CAIRO_STATUS_SUCCESS || !isImage(source) ||
        !isImage(target)) {
        // Not reached with image targets; shown plainly rather than lost.
        cairo_set_source(cr, group);
        paint(cr, alpha);
        return;
    }
    // Group and target pixels meet in device space: pixel = device + offset.
    double gx, gy, tx, ty;
    cairo_surface_get_device_offset(source, &gx, &gy);
    cairo_surface_get_device_offset(target, &tx, &ty);
    const int width = cairo_image_surface_get_width(source), height = cairo_image_surface_get_height(source);
    const int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
    // A group that starts at device pixel (30, 40) has offsets of -30 and -40. On a target without
    // an offset this gives dx = 30 and dy = 40, so group pixel (0, 0) meets target pixel (30, 40).
    const int dx = int(tx - gx), dy = int(ty - gy);

    // dest - src per channel, clamped at 0, on premultiplied values; the
    // destination keeps its alpha. The result goes back through cairo so
    // the clip still holds.
    CairoSurfacePtr result(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Without memory for the result the target stays as it was.
    if (cairo_surface_status(result.get()) != CAIRO_STATUS_SUCCESS) return;
    cairo_surface_flush(source);
    cairo_surface_flush(target);
    cairo_surface_flush(result.get());
    // Alpha as a fraction of 256: at 0.5, k is 128, and a source channel of 100 becomes (12800 +
    // 128) >> 8 = 50, which turns a target value of 80 into 30. At alpha 1, k is 256 and the
    // source value comes through unchanged.
    const uint32_t k = uint32_t(std::lround(std::clamp(alpha, 0.0, 1.0) * 256));
    for (int y = 0; y < height; ++y) {
        const int ty0 = y + dy;
        const uint32_t* src = row(source, y);
        uint32_t* out = row(result.get(), y);
        // Rows of the group beyond the target have nothing to subtract from and must not be read
        // from it.
        if (ty0 < 0 || ty0 >= th) {
            std::fill(out, out + width, 0u);
            continue;
        }
        const uint32_t* dst = row(target, ty0);
        for (int x = 0; x < width; ++x) {
            const int tx0 = x + dx;
            if (tx0 < 0 || tx0 >= tw) {
                out[x] = 0;
                continue;
            }
            const uint32_t d = dst[tx0], sp = src[x];
            // Starts from the target's alpha byte; the loop then adds the three colour bytes below
            // it.
            uint32_t o = d & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const int sc = int(((sp >> shift & 0xFF) * k + 128) >> 8);
                o |= uint32_t(std::max(int(d >> shift & 0xFF) - sc, 0)) << shift;
            }
            out[x] = o;
        }
    }
    cairo_surface_mark_dirty(result.get());
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // The result already contains the target's pixels, so it replaces them instead of being
    // blended over them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Puts the result at the group's own place: with an offset of -30 it lands at device x 30. The
    // identity matrix above keeps the node's transform from acting a second time.
    cairo_set_source_surface(cr, result.get(), -gx, -gy);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
}

void CairoRenderer::drawContainer(Band& band, const Container& container, double alpha) {
    // Overlapping children of a translucent container must blend once, as
    // one picture; a single child can take the alpha itself.
    int shown = 0;
    for (const DisplayObject* child : container.children()) {
        if (child->visible && child->alpha > 0 && ++shown > 1) break;
    }
    if (shown == 0) return;
    // At alpha 0.5, two overlapping children drawn separately would cover 0.75 where they meet,
    // while the group covers 0.5.
    bool isolate = alpha < 1 && shown > 1;
    cairo_t* cr = band.cr.get();
    if (isolate) {
        cairo_push_group(cr);
        // While the group is open, children must not write straight to the target.
        ++band.groupDepth;
    }
    for (const DisplayObject* child : container.children())
        drawNode(band, *child, isolate ? 1.0 : alpha);
    if (isolate) {
        --band.groupDepth;
        cairo_pop_group_to_source(cr);
        paint(cr, alpha);
    }
}

void CairoRenderer::drawShape(Band& band, const Shape& shape, double alpha) {
    const std::vector<DrawCommand>& commands = shape.graphics.commands();
    if (commands.empty()) return;
    cairo_t* cr = band.cr.get();
    // A lone opaque rectangle can skip both raster and cairo. With more commands the raster is
    // used, since it holds them all in one picture.
    if (alpha >= 1 && commands.size() == 1 && directTarget(band))
        if (const auto* rect = std::get_if<FillRectCmd>(&commands.front()); rect && fillOpaque(band, *rect)) return;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (pureIntegerTranslation(m)) {
        if (const ShapeEntry* entry = findRaster(shape.graphics)) {
            // An entry without a surface belongs to a shape whose commands cover no area, so there
            // is nothing to draw.
            if (!entry->surface) return;
            // left and top give the raster's corner in the shape's coordinates, including its
            // margin, so the pixels land where the commands would have drawn.
            cairo_set_source_surface(cr, entry->surface.get(), entry->left, entry->top);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            paint(cr, alpha);
            return;
        }
    }
    // Same look as the raster path: the shape's own alpha applies to the
    // whole drawing, not to each command.
    bool isolate = alpha < 1 && commands.size() > 1;
    // groupDepth is left alone here, because drawCommands draws through cairo throughout and does
    // not ask directTarget.
    if (isolate) cairo_push_group(cr);
    drawCommands(cr, commands, isolate ? 1.0 : alpha, [this](const Bitmap& b) -> cairo_surface_t* {
        const BitmapEntry* entry = findBitmap(b);
        return entry ? entry->surface.get() : nullptr;
    });
    if (isolate) {
        cairo_pop_group_to_source(cr);
        paint(cr, alpha);
    }
}

// Returns the shape's cached raster, bringing it up to date first, or null if the shape has to be
// drawn directly. It changes the cache and may build bitmap entries, so it belongs to the
// collecting phase; bands use findRaster.
CairoRenderer::ShapeEntry* CairoRenderer::shapeRaster(const Graphics& graphics) {
    auto [it, inserted] = shapes_.try_emplace(graphics.id());
    ShapeEntry& entry = it->second;
    entry.lastUsed = frame_;
    const std::vector<DrawCommand>& commands = graphics.commands();
    size_t count = commands.size();
    // Read only while the commands that named the bitmaps are still there
    // (nothing was cleared), so the bitmaps are still alive.
    auto bitmapsSame = [&entry] {
        return std::all_of(entry.bitmaps.begin(), entry.bitmaps.end(), [](const BitmapStamp& b) {
            return b.bitmap->id() == b.id && b.bitmap->version() == b.version;
        });
    };
    // The order of the tests matters: bitmapsSame follows stored pointers, which may be read only
    // after version and count have shown that the commands are still the same ones.
    if (!inserted && entry.version == graphics.version() && entry.count == count && bitmapsSame())
        return entry.width < 0 ? nullptr : &entry;
    // Each push bumps the version by one, each clear too: when the version
    // moved exactly as far as the list grew, nothing was cleared.
    bool appended = !inserted && entry.width >= 0 && count > entry.count &&
                    graphics.version() > entry.version &&
                    graphics.version() - entry.version == count - entry.count && bitmapsSame();
    std::span<const DrawCommand> todo(commands);
    // Draws just the new tail over the old pixels: from 3 commands at version 7 to 5 at version 9,
    // both moved by two. A clear followed by five pushes would reach version 13, six against two,
    // and the shape is drawn afresh.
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

// Draws the commands into the entry's surface, enlarging or replacing it as needed; with keepOld
// the earlier pixels stay underneath. False means that no raster can be had, and the caller then
// marks the shape for direct drawing.
bool CairoRenderer::rasterise(ShapeEntry& entry, std::span<const DrawCommand> commands, bool keepOld) {
    Box box;
    for (const DrawCommand& c : commands)
        addBounds(box, c);
    // An appended raster must still hold the old picture, so the old extent counts towards the new
    // one.
    if (keepOld && entry.surface) {
        box.add(entry.left, entry.top);
        box.add(entry.left + entry.width, entry.top + entry.height);
    }
    if (!keepOld) {
        entry.surface.reset();
        entry.width = entry.height = 0;
        entry.bitmaps.clear();
    }
    // Stamps are kept even if nothing visible results, so that a later change to one of these
    // bitmaps is noticed.
    for (const DrawCommand& c : commands)
        if (const auto* fill = std::get_if<BitmapFillCmd>(&c); fill && drawable(*fill))
            entry.bitmaps.push_back({fill->bitmap, fill->bitmap->id(), fill->bitmap->version()});
    // Success without a surface and with width 0, which callers take as a shape that draws
    // nothing.
    if (box.empty()) return true;
    // One pixel of margin for antialiasing.
    double left = std::floor(box.x0) - 1, top = std::floor(box.y0) - 1;
    // With the margin, a shape from 0.5 to 9.5 spans -1..11 and gets a raster 12 pixels wide.
    double right = std::ceil(box.x1) + 1, bottom = std::ceil(box.y1) + 1;
    // The limits are tested on doubles, before the casts to int that huge values would overflow.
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
            // When the left edge moves from -1 to -11, the old pixels go to column 10 of the new
            // surface.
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
    // Shifts the shape's coordinates so that (left, top) falls on the surface's pixel (0, 0).
    cairo_translate(cr.get(), -entry.left, -entry.top);
    drawCommands(cr.get(), commands, 1.0, [this](const Bitmap& b) { return bitmapEntry(b)->surface.get(); });
    cairo_surface_flush(entry.surface.get());
    return cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
}

// An opaque whole-pixel rectangle replaces what it covers: filled, not blended.
bool CairoRenderer::fillOpaque(Band& band, const FillRectCmd& c) {
    // Must be called only when directTarget holds, since it reads just the matrix's offset and
    // writes to the target itself. False sends the caller on to the ordinary path; true also
    // covers a rectangle that is clipped away entirely.
    if (!drawable(c) || c.fill.alpha < 1) return false;
    const DeviceClip& clip = band.clip;
    cairo_matrix_t m;
    cairo_get_matrix(band.cr.get(), &m);
    double x0 = m.x0 + std::min(c.x, c.x + c.width), y0 = m.y0 + std::min(c.y, c.y + c.height);
    double x1 = m.x0 + std::max(c.x, c.x + c.width), y1 = m.y0 + std::max(c.y, c.y + c.height);
    // A fractional edge needs antialiasing, which a plain fill cannot give.
    if (x0 != std::floor(x0) || y0 != std::floor(y0) || x1 != std::floor(x1) || y1 != std::floor(y1))
        return false;
    // pixman_fill knows nothing of clips, so the band's clip, rows included, is applied here.
    x0 = std::max(x0, double(clip.x0));
    y0 = std::max(y0, double(clip.y0));
    x1 = std::min(x1, double(clip.x1));
    y1 = std::min(y1, double(clip.y1));
    if (x0 < x1 && y0 < y1)
        pixman_fill(reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target_.get())),
                    cairo_image_surface_get_stride(target_.get()) / 4, 32, int(x0), int(y0), int(x1 - x0),
                    int(y1 - y0), 0xFF000000u | (c.fill.rgb & 0xFFFFFF));
    return true;
}

void CairoRenderer::drawBitmap(Band& band, const BitmapNode& node, double alpha) {
    if (!node.bitmap || node.bitmap->width() == 0 || node.bitmap->height() == 0) return;
    // Read-only, because several bands may be here at once; prepare has made the entry during the
    // walk.
    const BitmapEntry* entry = findBitmap(*node.bitmap);
    cairo_surface_t* surface = entry ? entry->surface.get() : nullptr;
    if (!surface) return;
    cairo_t* cr = band.cr.get();
    // The same direct blend as for flattened pictures, for one that sits inside a subtree, cut to
    // the band's clip by hand.
    if (alpha >= 1 && entry->image && directTarget(band)) {
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        const DeviceClip& clip = band.clip;
        const int left = int(m.x0), top = int(m.y0);
        const int x0 = std::max(left, clip.x0), y0 = std::max(top, clip.y0);
        const int x1 = std::min(left + node.bitmap->width(), clip.x1);
        const int y1 = std::min(top + node.bitmap->height(), clip.y1);
        if (x0 < x1 && y0 < y1)
            compositeOver(band, *entry, x0 - left, y0 - top, x0, y0, x1 - x0, y1 - y0);
        return;
    }
    cairo_set_source_surface(cr, surface, 0, 0);
    // Smoothing matters for scaled, turned or fractionally placed pictures; when a pixel falls
    // exactly on a pixel both filters give the same colours.
    cairo_pattern_set_filter(cairo_get_source(cr),
                             node.smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    paint(cr, alpha);
}

void CairoRenderer::drawText(Band& band, const TextField& field, double alpha) {
    if (field.text().empty() || !finite(field.width, field.height) || !(field.width > 0) || !(field.height > 0))
        return;
    cairo_t* cr = band.cr.get();
    // Only the box's visible part clips: a box past cairo's fixed-point
    // range would otherwise clip the whole text away.
    double x0, y0, x1, y1;
    // The extents are in the field's own coordinates, so they compare directly with a box from (0,
    // 0) to (width, height).
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    x0 = std::max(x0, 0.0);
    y0 = std::max(y0, 0.0);
    x1 = std::min(x1, field.width);
    y1 = std::min(y1, field.height);
    if (!(x0 < x1 && y0 < y1)) return;
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
    PangoContext* context = pango_cairo_create_context(cr);
    setTextFontOptions(context);
    double xOffset = 0;
    PangoLayout* layout = createTextLayout(context, field, &xOffset);
    const uint32_t rgb = field.format().rgb;
    cairo_set_source_rgba(cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
    // The layout is placed by its top left corner rather than by a baseline, unlike the canvas
    // text of the browser renderer.
    cairo_move_to(cr, TextField::GUTTER + xOffset, TextField::GUTTER);
    pango_cairo_show_layout(cr, layout);
    // Layout and context are GObjects made for this one draw, and without the two unrefs they
    // would pile up with every text drawn.
    g_object_unref(layout);
    g_object_unref(context);
    cairo_restore(cr);
}

// Returns the bitmap's entry, converting its pixels again if the version has moved. It may insert
// into the map and replace surfaces, so it must not run while bands or slices are reading them.
CairoRenderer::BitmapEntry* CairoRenderer::bitmapEntry(const Bitmap& bitmap) {
    RecentBitmap& recent = recent_[bitmap.id() % kRecentBitmaps];
    bool inserted = false;
    // A small table in front of the map, with the slot chosen by id modulo its size. Two ids that
    // share a slot displace each other, which costs a map lookup and nothing more.
    if (recent.entry == nullptr || recent.id != bitmap.id()) {
        auto found = bitmaps_.try_emplace(bitmap.id());
        inserted = found.second;
        // The pointer stays here across later insertions, so the map must keep its entries in
        // place as it grows.
        recent = {bitmap.id(), &found.first->second};
    }
    BitmapEntry& entry = *recent.entry;
    // The stamp is atomic because slices on several threads may mark the same entry. Relaxed order
    // is enough, as no other data depends on it.
    entry.lastUsed.store(frame_, std::memory_order_relaxed);
    if (inserted || entry.version != bitmap.version()) {
        // The pixman image points into the old surface's pixels, so it goes before that surface is
        // replaced.
        entry.image.reset();
        entry.pixels = nullptr;
        entry.surface = surfaceFromBitmap(bitmap);
        // Recorded even when no surface came out, so a failed conversion is not repeated until the
        // bitmap changes.
        entry.version = bitmap.version();
        if (cairo_surface_t* surface = entry.surface.get()) {
            entry.pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
            entry.stride = cairo_image_surface_get_stride(surface) / 4;
            entry.image.reset(pixman_image_create_bits(
                PIXMAN_a8r8g8b8, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
                const_cast<uint32_t*>(entry.pixels), cairo_image_surface_get_stride(surface)));
            // The first use of a source settles what pixman and cairo work
            // out about it; done here, the bands only read it.
            CairoContextPtr touch(cairo_create(scratch_.get()));
            // Painting one pixel of the scratch surface is enough to trigger that work, once for
            // cairo and once for pixman.
            cairo_set_source_surface(touch.get(), surface, 0, 0);
            cairo_paint(touch.get());
            if (entry.image)
                pixman_image_composite32(PIXMAN_OP_OVER, entry.image.get(), nullptr, scratchImage_.get(), 0, 0, 0, 0, 0,
                                         0, 1, 1);
        }
    }
    return &entry;
}

// The lookup for slice workers: it finds entries but does not insert or rebuild any. Null means
// that the picture is missing or out of date, and plainBitmap then hands the node to the calling
// thread.
CairoRenderer::BitmapEntry* CairoRenderer::readyBitmap(RecentBitmaps& recent, const Bitmap& bitmap) {
    RecentBitmap& found = recent[bitmap.id() % kRecentBitmaps];
    if (found.entry == nullptr || found.id != bitmap.id()) {
        const auto it = bitmaps_.find(bitmap.id());
        if (it == bitmaps_.end()) return nullptr;
        found = {bitmap.id(), &it->second};
        // Stamping on a slot miss is enough, since each slice starts with an empty table and so
        // misses the first time it meets a picture.
        it->second.lastUsed.store(frame_, std::memory_order_relaxed);
    }
    return found.entry->version == bitmap.version() ? found.entry : nullptr;
}

// The bands' lookup, which changes nothing and not even the stamp, because prepare has already set
// it for this frame. An entry of another version counts as missing.
const CairoRenderer::BitmapEntry* CairoRenderer::findBitmap(const Bitmap& bitmap) const {
    const auto it = bitmaps_.find(bitmap.id());
    return it != bitmaps_.end() && it->second.version == bitmap.version() ? &it->second : nullptr;
}

// Does not compare versions: it relies on shapeRaster having updated the entry during this frame's
// walk. A width of -1 marks a shape without a raster, which is then drawn command by command.
const CairoRenderer::ShapeEntry* CairoRenderer::findRaster(const Graphics& graphics) const {
    const auto it = shapes_.find(graphics.id());
    if (it == shapes_.end() || it->second.width < 0) return nullptr;
    return &it->second;
}

void CairoRenderer::evict() {
    // Clearing the table with any erasure is needed because its slots point into the map and would
    // otherwise outlive their entries.
    if (std::erase_if(bitmaps_, [this](const auto& e) { return e.second.lastUsed + kKeepFrames < frame_; }) != 0)
        recent_.fill({});
    std::erase_if(shapes_, [this](const auto& e) { return e.second.lastUsed + kKeepFrames < frame_; });
}

} // namespace host
