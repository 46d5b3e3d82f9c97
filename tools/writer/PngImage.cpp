/*
 * Loads a PNG through cairo and converts it to the straight-alpha pixels an image description
 * holds. Cairo keeps colours multiplied by alpha, so each pixel with an alpha channel is divided
 * back; pictures without one become opaque.
 */
#include "writer/PngImage.h"

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace writer {

namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

// Rounds to nearest: 0x80400000 has red 64 at alpha 128, (64 * 255 + 64) / 128 = 128, giving
// 0x80800000. The cap at 255 matters when a colour exceeds its alpha. Alpha 0 would divide by zero
// and becomes plain 0.
uint32_t unpremultiply(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 255 || a == 0) return a == 0 ? 0 : p;
    auto div = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return a << 24 | div(p >> 16 & 0xFF) << 16 | div(p >> 8 & 0xFF) << 8 | div(p & 0xFF);
}

} // namespace

void readPngImage(const std::filesystem::path& path, ImageDesc& image) {
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_image_surface_create_from_png(path.string().c_str()));
    // On failure cairo returns a surface in an error state, not null, so the status has to be
    // asked.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot read PNG " + path.string() + ": " +
                                 cairo_status_to_string(cairo_surface_status(surface.get())));
    const int width = cairo_image_surface_get_width(surface.get());
    const int height = cairo_image_surface_get_height(surface.get());
    if (width > 0xFFFF || height > 0xFFFF)
        throw std::runtime_error(path.string() + " is larger than 65535 pixels");
    const cairo_format_t format = cairo_image_surface_get_format(surface.get());
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());

    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        // The stride is in bytes and may exceed four per pixel, so rows are found by it and not by
        // width.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            uint32_t p;
            if (format == CAIRO_FORMAT_ARGB32)
                p = unpremultiply(row[x]);
            else if (format == CAIRO_FORMAT_RGB24)
                p = row[x] | 0xFF000000u;
            else
                throw std::runtime_error("cannot read PNG " + path.string() + ": unexpected pixel format");
            image.pixels[static_cast<size_t>(y) * width + x] = p;
        }
    }
}

} // namespace writer
