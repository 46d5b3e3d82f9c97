/*
 * Each direction walks the image row by row, since cairo may pad its rows while a Bitmap's pixels
 * lie packed, and puts each word through one of two integer helpers. Opaque pixels pass unchanged.
 * Others survive a round trip only roughly: the lower the alpha, the fewer colour levels remain,
 * and at alpha 0 the colour is lost.
 */
#include "Host/CairoSurface.h"

namespace host {

namespace {

// Adding 127 before the division rounds to nearest: colour 100 at alpha 128 gives (12800 + 127) /
// 255 = 50. No channel can come out above its alpha, which premultiplied pixels require.
inline uint32_t premultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | mul(p >> 16 & 0xFF) << 16 | mul(p >> 8 & 0xFF) << 8 | mul(p & 0xFF);
}

// Half of alpha is added to round to nearest, so 50 at alpha 128 gives (12750 + 64) / 128 = 100. A
// channel above its alpha would exceed 255 and spill into its neighbour when shifted, hence the
// cap.
inline uint32_t unpremultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    auto div = [a](uint32_t c) {
        uint32_t v = (c * 255 + a / 2) / a;
        return v > 255 ? 255u : v;
    };
    return a << 24 | div(p >> 16 & 0xFF) << 16 | div(p >> 8 & 0xFF) << 8 | div(p & 0xFF);
}

} // namespace

CairoSurfacePtr surfaceFromBitmap(const Bitmap& bitmap) {
    CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width(), bitmap.height()));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    // Cairo asks for a flush before its pixels are touched directly and for the dirty mark below
    // afterwards, or it may go on using stale contents.
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    const uint32_t* src = bitmap.pixels().data();
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
        for (int x = 0; x < bitmap.width(); ++x)
            row[x] = premultiply(*src++);
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

std::unique_ptr<Bitmap> bitmapFromSurface(cairo_surface_t* surface) {
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return nullptr;
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    auto bitmap = std::make_unique<Bitmap>(width, height);
    std::vector<uint32_t>& out = bitmap->mutablePixels();
    for (int y = 0; y < height; ++y) {
        auto* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * static_cast<size_t>(stride));
        uint32_t* dst = out.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        // The top byte of an RGB24 word is undefined, so it is forced to opaque instead of being
        // read as alpha.
        if (format == CAIRO_FORMAT_RGB24) {
            for (int x = 0; x < width; ++x)
                dst[x] = row[x] | 0xFF000000u;
        } else {
            for (int x = 0; x < width; ++x)
                dst[x] = unpremultiply(row[x]);
        }
    }
    return bitmap;
}

} // namespace host
