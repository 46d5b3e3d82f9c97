// Software renderer of the display tree into a premultiplied ARGB32 image.
// Bitmaps are converted once per version; shapes drawn under a pure integer
// translation are rasterised once per version (and extended in place when
// commands were only added), so an unchanged shape costs a single paint.
#pragma once

#include <cairo.h>
#include <pixman.h>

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
    CairoRenderer(int width, int height);
    CairoRenderer(const CairoRenderer&) = delete;
    CairoRenderer& operator=(const CairoRenderer&) = delete;

    // Draws root and its subtree over opaque black.
    void render(const DisplayObject& root);

    int width() const { return width_; }
    int height() const { return height_; }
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
        uint64_t version;
        uint64_t lastUsed;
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

    void resetContext();
    void narrowClip(const ClipRect& c);
    // True when the first thing drawn is an opaque fill over the whole target.
    bool opensOpaque(const DisplayObject& root) const;
    // True when drawing may go straight to the target's pixels.
    bool directTarget() const;
    bool fillOpaque(const FillRectCmd& c);
    BitmapEntry* bitmapEntry(const Bitmap& bitmap);
    void drawNode(const DisplayObject& node, double inheritedAlpha);
    void drawContent(const DisplayObject& node, double alpha);
    // Draws the node alone into a group, applies its colour transform and
    // composites the group by its blend mode.
    void drawIsolated(const DisplayObject& node, double alpha);
    void subtractGroup(cairo_pattern_t* group, double alpha);
    void drawCommands(cairo_t* cr, std::span<const DrawCommand> commands, double alpha);
    void drawContainer(const Container& container, double alpha);
    void drawShape(const Shape& shape, double alpha);
    void drawBitmap(const BitmapNode& node, double alpha);
    void drawText(const TextField& field, double alpha);
    cairo_surface_t* bitmapSurface(const Bitmap& bitmap);
    // nullptr when the shape is too large to keep as a raster.
    ShapeEntry* shapeRaster(const Graphics& graphics);
    bool rasterise(ShapeEntry& entry, std::span<const DrawCommand> commands, bool keepOld);
    void evict();

    int width_, height_;
    CairoSurfacePtr target_;
    PixmanImagePtr targetImage_;
    CairoContextPtr cr_;
    DeviceClip clip_;
    int groupDepth_ = 0;
    uint64_t frame_ = 0;
    std::unordered_map<uint64_t, BitmapEntry> bitmaps_;
    std::unordered_map<uint64_t, ShapeEntry> shapes_;
};

} // namespace host
