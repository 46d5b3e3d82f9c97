/*
 * Builds the bodies of backdrop property records: a 16-byte head shared by both kinds, then the
 * fields of the kind, in fixed order and without padding.
 */
#include "writer/BackdropWriter.h"

#include "writer/ByteWriter.h"

namespace writer {

namespace {

void head(ByteWriter& out, int obstacleType, int colMode, int32_t width, int32_t height) {
    out.zeros(4);
    out.u16(obstacleType);
    out.u16(colMode);
    out.i32(width);
    out.i32(height);
}

} // namespace

std::vector<uint8_t> quickBackdropRecord(const QuickBackdropDesc& d) {
    ByteWriter out;
    head(out, d.obstacleType, d.colMode, d.width, d.height);
    out.u16(d.borderSize);
    out.color(d.borderColour);
    out.u16(d.shape);
    out.u16(d.fillType);
    // The shape is tested before the fill type, so a line writes its flags and no colour even with
    // fillType at its default of 1. Fill type 0 adds nothing after the fillType field.
    if (d.shape == 1) {
        out.u16(d.lineFlags);
    } else if (d.fillType == 1) {
        out.color(d.colour1);
    } else if (d.fillType == 2) {
        out.color(d.colour1);
        out.color(d.colour2);
        out.i32(d.gradientFlags);
    } else if (d.fillType == 3) {
        out.u16(d.image);
    }
    return out.take();
}

std::vector<uint8_t> backdropRecord(const BackdropDesc& d) {
    ByteWriter out;
    head(out, d.obstacleType, d.colMode, d.width, d.height);
    out.u16(d.image);
    return out.take();
}

} // namespace writer
