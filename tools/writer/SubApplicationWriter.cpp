/*
 * Writes a sub-application's block in fixed field order, with the name last because its length
 * varies.
 */
#include "writer/SubApplicationWriter.h"

#include "writer/ByteWriter.h"

namespace writer {

void writeSubApplication(ByteWriter& out, const SubApplicationDesc& d) {
    out.zeros(4);
    out.i32(d.width);
    out.i32(d.height);
    out.u16(d.version);
    out.u16(d.startFrame);
    out.i32(d.options);
    out.zeros(8);
    out.string(d.name);
}

} // namespace writer
