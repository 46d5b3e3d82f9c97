/*
 * Serialises one FrameDesc as a frame chunk whose body is a run of sub-chunks closed by an end
 * marker. writeFrame opens the outer chunk, writes the parts the description holds in a fixed
 * order, and hands the list parts to the three other writers. Each beginChunk returns a value that
 * the matching endChunk needs, and inner chunks must be ended before the outer one.
 */
#include "writer/FrameWriter.h"

#include <cmath>

#include "writer/ChunkIds.h"
#include "writer/ChunkWriter.h"

namespace writer {

void writeLevelObjects(ByteWriter& out, const std::vector<LevelObjectDesc>& objects) {
    const size_t c = out.beginChunk(chunk::kFrameLevelObjects);
    // The count must equal the number of records that follow. Each record takes 20 bytes: two u16
    // handles, two i32 coordinates, three more u16 fields and 2 bytes of padding.
    out.i32(static_cast<int64_t>(objects.size()));
    for (const auto& lo : objects) {
        out.u16(lo.handle);
        out.u16(lo.oiHandle);
        out.i32(lo.x);
        out.i32(lo.y);
        out.u16(lo.parentType);
        out.u16(lo.parentHandle);
        out.u16(lo.layer);
        out.zeros(2);
    }
    out.endChunk(c);
}

void writeLayers(ByteWriter& out, const std::vector<LayerDesc>& layers) {
    const size_t c = out.beginChunk(chunk::kFrameLayers);
    out.i32(static_cast<int64_t>(layers.size()));
    for (const auto& layer : layers) {
        out.i32(layer.options);
        // The coefficients are stored as 16.16 fixed point, rounded to the nearest step: 1.0
        // becomes 65536 and 0.5 becomes 32768.
        out.i32(static_cast<int64_t>(std::lround(layer.xCoef * 65536)));
        out.i32(static_cast<int64_t>(std::lround(layer.yCoef * 65536)));
        out.i32(layer.backdropCount);
        out.i32(layer.firstBackdrop);
        out.string(std::u16string_view(layer.name));
    }
    out.endChunk(c);
}

void writeLayerEffects(ByteWriter& out, const std::vector<EffectDesc>& effects) {
    const size_t c = out.beginChunk(chunk::kFrameLayerEffects);
    // Unlike the two lists above, no count is written, so the number of entries shows only in the
    // length of the chunk.
    for (const auto& e : effects) {
        out.i32(e.effect);
        out.i32(e.param);
        out.zeros(12);
    }
    out.endChunk(c);
}

void writeFrame(ByteWriter& out, const FrameDesc& frame) {
    const size_t c = out.beginChunk(chunk::kFrame);
    // A part that is not set leaves no chunk at all, which differs from a chunk holding zeros: a
    // random seed of 0 is still written.
    if (frame.header) {
        const size_t h = out.beginChunk(chunk::kFrameHeader);
        out.i32(frame.header->width);
        out.i32(frame.header->height);
        out.color(frame.header->background);
        out.i32(frame.header->flags);
        out.endChunk(h);
    }
    if (frame.virtualRect) {
        const size_t r = out.beginChunk(chunk::kFrameVirtualRect);
        out.i32(frame.virtualRect->left);
        out.i32(frame.virtualRect->top);
        out.i32(frame.virtualRect->right);
        out.i32(frame.virtualRect->bottom);
        out.endChunk(r);
    }
    if (frame.randomSeed) {
        const size_t s = out.beginChunk(chunk::kFrameRandomSeed);
        out.u16(*frame.randomSeed);
        out.endChunk(s);
    }
    if (frame.mvtTimerBase) {
        const size_t t = out.beginChunk(chunk::kFrameMvtTimerBase);
        out.i32(*frame.mvtTimerBase);
        out.endChunk(t);
    }
    if (frame.name) writeStringChunk(out, chunk::kFrameName, *frame.name);
    if (frame.effect) {
        const size_t e = out.beginChunk(chunk::kFrameEffect);
        out.i32(frame.effect->effect);
        out.i32(frame.effect->param);
        out.endChunk(e);
    }
    if (frame.password) writeStringChunk(out, chunk::kFramePassword, *frame.password);
    if (!frame.layers.empty()) writeLayers(out, frame.layers);
    if (!frame.layerEffects.empty()) writeLayerEffects(out, frame.layerEffects);
    if (!frame.levelObjects.empty()) writeLevelObjects(out, frame.levelObjects);
    // The event block arrives as finished bytes and is stored as it stands.
    if (!frame.eventBlock.empty()) out.chunk(chunk::kFrameEvents, frame.eventBlock);
    for (const auto& raw : frame.extraChunks)
        writeRawChunk(out, raw);
    // The marker ends the list of sub-chunks, so it has to come after the extra chunks and still
    // inside the frame chunk.
    out.endMarker();
    out.endChunk(c);
}

} // namespace writer
