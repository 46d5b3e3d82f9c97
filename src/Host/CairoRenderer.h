// Software renderer of the display tree into a premultiplied ARGB32 image.
// Bitmaps are converted once per version; shapes drawn under a pure integer
// translation are rasterised once per version (and extended in place when
// commands were only added), so an unchanged shape costs a single paint.
//
// A render first walks the tree on the calling thread: it brings every cache
// up to date and flattens the tree into a list of items, untransformed
// bitmaps at whole-pixel places as direct composites and everything else as
// subtrees drawn through cairo. A plane of many children is walked in slices
// on the render pool; what a slice cannot settle from ready caches alone it
// leaves to the calling thread, in its place in the list. Horizontal bands
// of the target then draw the list, each clipped to its rows, on the render
// pool; the composites are pixman's OVER to the byte (PixelOver.h). Cairo
// places a transformed source by the extents of what it draws, so an item
// that samples a picture or a gradient under a turn, a scale or a fraction
// of a pixel is drawn over the whole target, between the runs of the bands:
// any number of bands gives the same bytes.
#pragma once

#include <cairo.h>
#include <pixman.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "Host/Bitmap.h"
#include "Host/CairoSurface.h"
#include "Host/Display.h"
#include "Host/Shape.h"
#include "Host/TextField.h"

namespace host {

class CairoRenderer {
public:
    // threads: the bands drawn side by side; 0 takes the shared pool's size.
    CairoRenderer(int width, int height, int threads = 0);
    CairoRenderer(const CairoRenderer&) = delete;
    CairoRenderer& operator=(const CairoRenderer&) = delete;

    // Draws root and its subtree over opaque black.
    void render(const DisplayObject& root);

    int width() const { return width_; }
    int height() const { return height_; }
    int threads() const { return bands_.empty() ? 1 : static_cast<int>(bands_.size()); }
    // The last render: premultiplied 0xAARRGGBB words in native byte order.
    const unsigned char* data() const { return cairo_image_surface_get_data(target_.get()); }
    int stride() const { return cairo_image_surface_get_stride(target_.get()); }
    std::unique_ptr<Bitmap> toBitmap() const { return bitmapFromSurface(target_.get()); }

private:
    struct PixmanImageDeleter {
        void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
    };
    using PixmanImagePtr = std::unique_ptr<pixman_image_t, PixmanImageDeleter>;
    struct BitmapEntry {
        CairoSurfacePtr surface;
        // The same pixels for direct composites; made on first use.
        PixmanImagePtr image;
        const uint32_t* pixels = nullptr;
        ptrdiff_t stride = 0;
        uint64_t version;
        // Marked by the slices of a plane side by side.
        std::atomic<uint64_t> lastUsed{0};
    };
    // Pixel rectangle [left, left + width) x [top, top + height) of shape
    // coordinates that the surface covers.
    // The pixels of a bitmap that a raster was made from.
    struct BitmapStamp {
        const Bitmap* bitmap;
        uint64_t id, version;
    };
    struct ShapeEntry {
        CairoSurfacePtr surface;
        int left = 0, top = 0, width = 0, height = 0;
        uint64_t version = 0;
        size_t count = 0;
        uint64_t lastUsed = 0;
        // Bitmaps of bitmap fills: a change of their pixels redraws the raster.
        std::vector<BitmapStamp> bitmaps;
    };

    // The clip in target pixels while it is a whole-pixel rectangle that
    // both cairo and direct composites honour alike.
    struct DeviceClip {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool exact = true;
    };

    // Rows [top, bottom) of the target, drawn by one thread: its own cairo
    // surface and pixman image over the target's pixels, clipped to the rows.
    struct Band {
        int top = 0, bottom = 0;
        CairoSurfacePtr surface;
        PixmanImagePtr image;
        CairoContextPtr cr;
        DeviceClip clip;
        int groupDepth = 0;
    };
    // One entry of the flattened tree, in drawing order: a direct composite
    // of [x0, x1) x [y0, y1) when picture is set (placed at left, top), else
    // the subtree of that index clipped to that rectangle.
    struct Item {
        const BitmapEntry* picture = nullptr;
        int left = 0, top = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        int subtree = -1;
        // Drawn over the whole target rather than band by band.
        bool whole = false;
    };
    // The rows an item reaches, apart, so that a band passes over the items
    // of others fast.
    struct Rows {
        int y0, y1;
    };
    // A node's subtree drawn through cairo under its parent's matrix (a
    // translation) and alpha.
    struct Subtree {
        const DisplayObject* node;
        cairo_matrix_t parent;
        double alpha;
    };
    // The entries last looked up, by the low bits of their bitmaps' ids: a
    // frame of many sprites shares few pictures.
    struct RecentBitmap {
        uint64_t id = 0;
        BitmapEntry* entry = nullptr;
    };
    static constexpr size_t kRecentBitmaps = 64;
    using RecentBitmaps = std::array<RecentBitmap, kRecentBitmaps>;
    // Part of a plane's children walked by one thread of the pool: the items
    // it added, and the children it left to the calling thread, each with
    // the count of items before it.
    struct Slice {
        std::vector<Item> items;
        std::vector<std::pair<size_t, size_t>> others;
        RecentBitmaps recent;
    };
    // What a plain picture adds: a composite, nothing at all, or whatever
    // collect makes of it.
    enum class Plain { Added, Nothing, Other };

    void resetContext(Band& band);
    void narrowClip(Band& band, const ClipRect& c);
    // True when drawing may go straight to the target's pixels.
    bool directTarget(const Band& band) const;
    bool fillOpaque(Band& band, const FillRectCmd& c);

    // The walk before the bands: caches made, the item list filled.
    void collect(const DisplayObject& node, double inheritedAlpha, const cairo_matrix_t& parent, DeviceClip clip);
    // The children of a translated container, in order.
    void collectChildren(const std::vector<DisplayObject*>& children, double alpha, const cairo_matrix_t& m,
                         const DeviceClip& clip);
    // The same for a plane of many, sliced on the pool.
    void collectPlane(const std::vector<DisplayObject*>& children, double alpha, const cairo_matrix_t& m,
                      const DeviceClip& clip);
    void collectChild(const DisplayObject& node, double alpha, const cairo_matrix_t& m, const DeviceClip& clip);
    // The common child of a translated container: a plain picture at a
    // whole-pixel place, added to items with no matrix work. Other, having
    // done nothing, for any other node, which collect takes, and for a
    // picture whose entry find does not give.
    template <typename Find>
    static Plain plainBitmap(const DisplayObject& node, double inheritedAlpha, const cairo_matrix_t& parent,
                             const DeviceClip& clip, Find find, std::vector<Item>& items);
    static void addComposite(std::vector<Item>& items, const BitmapEntry& entry, const Bitmap& bitmap, int left,
                             int top, const DeviceClip& clip);
    // The node, a subtree item, fills every pixel of the target with an
    // opaque colour, hiding whatever was drawn before.
    bool fillsTarget(const DisplayObject& node, double inheritedAlpha, const cairo_matrix_t& parent,
                     const DeviceClip& clip) const;
    void addSubtree(const DisplayObject& node, double inheritedAlpha, const cairo_matrix_t& parent,
                    const cairo_matrix_t& own, const DeviceClip& clip);
    // Readies the caches of the node's subtree; false when some pixel of it
    // depends on the extents cairo draws over (see above).
    bool prepare(const DisplayObject& node, const cairo_matrix_t& own);
    BitmapEntry* bitmapEntry(const Bitmap& bitmap);
    // The entry when it is up to date, for the slices: found, never made.
    BitmapEntry* readyBitmap(RecentBitmaps& recent, const Bitmap& bitmap);
    // nullptr when the shape is too large to keep as a raster.
    ShapeEntry* shapeRaster(const Graphics& graphics);
    bool rasterise(ShapeEntry& entry, std::span<const DrawCommand> commands, bool keepOld);

    // The bands read the caches only.
    void drawItems(Band& band, size_t from, size_t to);
    // The picture's [sx, sx + width) x [sy, sy + height) over the target at
    // x, y; the rectangle lies within both.
    void compositeOver(const Band& band, const BitmapEntry& picture, int sx, int sy, int x, int y, int width,
                       int height) const;
    const BitmapEntry* findBitmap(const Bitmap& bitmap) const;
    const ShapeEntry* findRaster(const Graphics& graphics) const;
    void drawNode(Band& band, const DisplayObject& node, double inheritedAlpha);
    void drawContent(Band& band, const DisplayObject& node, double alpha);
    // Draws the node alone into a group, applies its colour transform and
    // composites the group by its blend mode.
    void drawIsolated(Band& band, const DisplayObject& node, double alpha);
    void subtractGroup(Band& band, cairo_pattern_t* group, double alpha);
    // Bitmap fills take their surfaces from the cache through find.
    template <typename Find>
    void drawCommands(cairo_t* cr, std::span<const DrawCommand> commands, double alpha, Find find);
    void drawContainer(Band& band, const Container& container, double alpha);
    void drawShape(Band& band, const Shape& shape, double alpha);
    void drawBitmap(Band& band, const BitmapNode& node, double alpha);
    void drawText(Band& band, const TextField& field, double alpha);
    void evict();

    int width_, height_;
    CairoSurfacePtr target_;
    uint32_t* targetPixels_ = nullptr;
    ptrdiff_t targetStride_ = 0;
    std::vector<Band> bands_;
    // All rows, for the items drawn over the whole target.
    Band whole_;
    std::vector<Item> items_;
    std::vector<Rows> rows_;
    std::vector<Subtree> subtrees_;
    // Those of the plane being merged and below come first.
    std::vector<std::unique_ptr<Slice>> slices_;
    size_t slicesInUse_ = 0;
    // One past the last item that fills the whole target; 0 for none.
    size_t covered_ = 0;
    // One pixel that new sources are drawn onto once, on the calling thread,
    // so that the bands only ever read them.
    CairoSurfacePtr scratch_;
    PixmanImagePtr scratchImage_;
    uint32_t scratchPixel_ = 0;
    uint64_t frame_ = 0;
    std::unordered_map<uint64_t, BitmapEntry> bitmaps_;
    RecentBitmaps recent_{};
    std::unordered_map<uint64_t, ShapeEntry> shapes_;
};

} // namespace host
