/*
 * Turns bitmaps into PNG files and PNG files or bytes into bitmaps, with cairo doing the coding.
 * Both readers end in fromLoadedSurface, which checks the surface before converting it. In-memory
 * input and file output pass through callbacks that cairo calls with a closure, and a failure puts
 * its reason in the caller's error string if there is one.
 */
#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Host/CairoSurface.h"
#include "Host/Host.h"

namespace host {

namespace {

void setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

std::unique_ptr<Bitmap> fromLoadedSurface(CairoSurfacePtr surface, const std::string& what,
                                          std::string* error) {
    // Cairo reports a failed load through the status of the surface it returns, not through null,
    // so this comes before any use of the pixels.
    cairo_status_t status = cairo_surface_status(surface.get());
    if (status != CAIRO_STATUS_SUCCESS) {
        setError(error, what + ": " + cairo_status_to_string(status));
        return nullptr;
    }
    auto bitmap = bitmapFromSurface(surface.get());
    if (!bitmap) setError(error, what + ": unsupported pixel format");
    return bitmap;
}

struct ByteSource {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* source = static_cast<ByteSource*>(closure);
    // Subtracting cannot wrap, since pos never passes the size. With 2 bytes left and 4 asked for,
    // the read fails and copies nothing.
    if (source->bytes.size() - source->pos < length) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(source->bytes.data() + source->pos, length, data);
    source->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

struct WriteSink {
    std::FILE* file;
    int error = 0;
};

cairo_status_t writeBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* sink = static_cast<WriteSink*>(closure);
    if (std::fwrite(data, 1, length, sink->file) != length) {
        // Saved at once, because later calls, fclose among them, may change errno.
        sink->error = errno;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

bool writePng(const Bitmap& bitmap, const std::string& path, std::string* error) {
    // Made before the file is opened, since "wb" empties an existing file: a bitmap that gives no
    // surface leaves the old one alone.
    CairoSurfacePtr surface = surfaceFromBitmap(bitmap);
    if (!surface) {
        setError(error, path + ": cannot make a " + std::to_string(bitmap.width()) + " x " +
                            std::to_string(bitmap.height()) + " image");
        return false;
    }
    // Opened here rather than by cairo, so a failure names the system's reason.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        setError(error, path + ": " + std::strerror(errno));
        return false;
    }
    WriteSink sink{file};
    cairo_status_t status = cairo_surface_write_to_png_stream(surface.get(), writeBytes, &sink);
    // Closing flushes buffered bytes, so a full disk may show up only here; it runs whether or not
    // the encoding worked.
    const bool closed = std::fclose(file) == 0;
    if (status != CAIRO_STATUS_SUCCESS || !closed) {
        // A failed write or close is reported in the system's words, and a failure within cairo
        // itself in cairo's.
        const int reason = sink.error != 0 ? sink.error : errno;
        setError(error, path + ": " +
                            (status == CAIRO_STATUS_SUCCESS || sink.error != 0 ? std::strerror(reason)
                                                                               : cairo_status_to_string(status)));
        return false;
    }
    return true;
}

std::unique_ptr<Bitmap> readPng(const std::string& path, std::string* error) {
    return fromLoadedSurface(CairoSurfacePtr(cairo_image_surface_create_from_png(path.c_str())), path, error);
}

std::unique_ptr<Bitmap> readPngBytes(std::span<const uint8_t> bytes, std::string* error) {
    // May live on the stack, because cairo reads the whole stream before the call returns.
    ByteSource source{bytes};
    return fromLoadedSurface(CairoSurfacePtr(cairo_image_surface_create_from_png_stream(readBytes, &source)),
                             "PNG data", error);
}

} // namespace host
