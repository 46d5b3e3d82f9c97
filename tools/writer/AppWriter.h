// Writes application data files from descriptions, chunk by chunk. The
// single-chunk writers serve tests that build odd files by hand.
#pragma once

#include <cstdint>
#include <vector>

#include "writer/AppDesc.h"
#include "writer/ByteWriter.h"
#include "writer/ChunkWriter.h"

namespace writer {

// The whole file: head, the described chunks, the end marker.
std::vector<uint8_t> writeApplication(const AppDesc& app);

// Tag and the 12 bytes the runtime skips.
void writeFileHead(ByteWriter& out, const AppDesc& app);

void writeAppHeader(ByteWriter& out, const AppHeaderDesc& header, int32_t frameCount);
void writeOptions(ByteWriter& out, const OptionsDesc& options);
void writeGlobalValues(ByteWriter& out, const std::vector<int32_t>& values,
                       const std::vector<uint8_t>& types);
void writeGlobalStrings(ByteWriter& out, const std::vector<std::u16string>& strings);
void writeObjectInfoList(ByteWriter& out, const std::vector<ObjectInfoDesc>& objects);
void writeFrameHandles(ByteWriter& out, const std::vector<int>& table);
void writeExtensionList(ByteWriter& out, const std::vector<ExtensionDesc>& extensions, int tableSize);
void writeEmbeddedFiles(ByteWriter& out, const std::vector<EmbeddedFileDesc>& files);

// The frame-handle table of the described frames.
std::vector<int> frameHandleTable(const std::vector<FrameDesc>& frames);

} // namespace writer
