// Writes one frame chunk (0x3333) and its sub-chunks.
#pragma once

#include "writer/AppDesc.h"
#include "writer/ByteWriter.h"

namespace writer {

void writeFrame(ByteWriter& out, const FrameDesc& frame);
// The level-object sub-chunk (0x3338): a count, then one record each.
void writeLevelObjects(ByteWriter& out, const std::vector<LevelObjectDesc>& objects);
// The layer sub-chunk (0x3341): a count, then one record each.
void writeLayers(ByteWriter& out, const std::vector<LayerDesc>& layers);
// The layer-effect sub-chunk (0x3345): one 20-byte record per entry.
void writeLayerEffects(ByteWriter& out, const std::vector<EffectDesc>& effects);

} // namespace writer
