// Conversions between the host's non-premultiplied bitmaps and cairo's
// premultiplied ARGB32 image surfaces.
#pragma once

#include <cairo.h>

#include <memory>

#include "Host/Bitmap.h"

namespace host {

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;

struct CairoContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using CairoContextPtr = std::unique_ptr<cairo_t, CairoContextDeleter>;

// nullptr when cairo cannot make a surface of that size.
CairoSurfacePtr surfaceFromBitmap(const Bitmap& bitmap);
// Accepts ARGB32 and RGB24 image surfaces; nullptr for other formats.
std::unique_ptr<Bitmap> bitmapFromSurface(cairo_surface_t* surface);

} // namespace host
