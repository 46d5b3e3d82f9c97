// Writes one frame chunk (0x3333) and its sub-chunks.
#pragma once

#include "writer/AppDesc.h"
#include "writer/ByteWriter.h"

namespace writer {

void writeFrame(ByteWriter& out, const FrameDesc& frame);

} // namespace writer
