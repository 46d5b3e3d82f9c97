/*
 * Turns an AppDesc into the bytes of a data file in one forward pass over a single ByteWriter.
 * writeApplication sets the order and decides which chunks appear, while the functions before it
 * each write one chunk or work out a table or count that the description leaves open. A chunk
 * writer keeps the value returned by beginChunk and passes it to endChunk after the last field, so
 * the calls must pair up and inner chunks must close before outer ones. Fields have no labels in
 * the output, which makes the order and width of the writes the format itself.
 */
#include "writer/AppWriter.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "writer/BankWriter.h"
#include "writer/ChunkIds.h"
#include "writer/FrameWriter.h"
#include "writer/Text.h"

namespace writer {

void writeFileHead(ByteWriter& out, const AppDesc& app) {
    // A tag that is given wins over the string mode but does not change how strings are written,
    // which depends on app.unicode alone.
    std::string tag = app.tag.empty() ? (app.unicode ? "HOLU" : "QDM1") : app.tag;
    // Forces exactly four bytes: a longer tag is cut and a shorter one is padded with zeros. With
    // the 12 zeros below, the head is 16 bytes long.
    tag.resize(4, '\0');
    for (char c : tag)
        out.u8(static_cast<unsigned char>(c));
    out.zeros(12);
}

void writeAppHeader(ByteWriter& out, const AppHeaderDesc& h, int32_t frameCount) {
    const size_t c = out.beginChunk(chunk::kAppHeader);
    out.i32(0);
    out.u16(h.flags);
    out.u16(h.newFlags);
    out.u16(h.mode);
    out.u16(h.otherFlags);
    out.u16(h.windowWidth);
    out.u16(h.windowHeight);
    // The complement of a value v is -v - 1, so the default score of 0 is written as -1 and the
    // default 3 lives as -4.
    out.i32(~h.initialScore);
    out.i32(~h.initialLives);
    for (int type : h.controlType)
        out.u16(type);
    for (int key : h.controlKeys)
        out.u16(key);
    out.color(h.borderColour);
    // The number passed in is only the fallback; a count in the description is written even if it
    // differs from the frames present.
    out.i32(h.frameCount.value_or(frameCount));
    out.i32(h.frameRate);
    out.i32(0);
    out.endChunk(c);
}

void writeOptions(ByteWriter& out, const OptionsDesc& o) {
    const size_t c = out.beginChunk(chunk::kAppOptions);
    out.i32(o.options);
    out.i32(o.buildType);
    out.i32(o.buildFlags);
    out.u16(o.screenRatioTolerance);
    out.u16(o.screenAngle);
    out.endChunk(c);
}

void writeGlobalValues(ByteWriter& out, const std::vector<int32_t>& values,
                       const std::vector<uint8_t>& types) {
    const size_t c = out.beginChunk(chunk::kGlobalValues);
    out.u16(static_cast<int>(values.size()));
    for (int32_t v : values)
        out.i32(v);
    // The types follow as one block after all the values. The loop runs over the values, so
    // surplus types are dropped and missing ones become 0: three values with one type take 2 + 12
    // + 3 bytes.
    for (size_t i = 0; i < values.size(); ++i)
        out.u8(i < types.size() ? types[i] : 0);
    out.endChunk(c);
}

void writeGlobalStrings(ByteWriter& out, const std::vector<std::u16string>& strings) {
    const size_t c = out.beginChunk(chunk::kGlobalStrings);
    // The count takes 32 bits here, unlike the 16-bit count of the global values.
    out.i32(static_cast<int64_t>(strings.size()));
    for (const auto& s : strings)
        out.string(s);
    out.endChunk(c);
}

void writeObjectInfoList(ByteWriter& out, const std::vector<ObjectInfoDesc>& objects) {
    const size_t c = out.beginChunk(chunk::kObjInfoList);
    out.i32(static_cast<int64_t>(objects.size()));
    for (const auto& oi : objects) {
        const size_t h = out.beginChunk(chunk::kObjInfoHeader);
        out.u16(oi.handle);
        out.u16(oi.type);
        out.u16(oi.flags);
        out.u16(0);
        out.i32(oi.inkEffect);
        out.i32(oi.inkEffectParam);
        out.endChunk(h);
        if (oi.name) writeStringChunk(out, chunk::kObjInfoName, *oi.name);
        if (oi.properties) out.chunk(chunk::kObjectsCommon, *oi.properties);
        // Closes the sub-chunks of this one object, and is written even when it has neither name
        // nor properties. The list's own chunk stays open for the next object.
        out.endMarker();
    }
    out.endChunk(c);
}

void writeFrameHandles(ByteWriter& out, const std::vector<int>& table) {
    const size_t c = out.beginChunk(chunk::kFrameHandles);
    // Signed, because the table marks unused handles with -1.
    for (int index : table)
        out.s16(index);
    out.endChunk(c);
}

void writeExtensionList(ByteWriter& out, const std::vector<ExtensionDesc>& extensions, int tableSize) {
    const size_t c = out.beginChunk(chunk::kExtensions);
    // The number of records and the table size are separate: handles 0 and 4 alone give 2 records
    // but a default table size of 5.
    out.u16(static_cast<int>(extensions.size()));
    out.u16(tableSize);
    for (const auto& e : extensions) {
        const size_t start = out.size();
        // Holds the place of the record size, which is known only after the strings and trailing
        // bytes are written.
        out.s16(0);
        out.u16(e.handle);
        out.zeros(12);
        out.string(e.fileName);
        out.string(e.subType);
        out.raw(e.trailing);
        // The size counts from its own field, so it includes 2 + 2 + 12 = 16 fixed bytes before
        // the strings.
        const int size = static_cast<int>(out.size() - start);
        out.patchU16(start, e.negativeSize ? -size : size);
    }
    out.endChunk(c);
}

void writeEmbeddedFiles(ByteWriter& out, const std::vector<EmbeddedFileDesc>& files) {
    const size_t c = out.beginChunk(chunk::kBinaryFiles);
    out.i32(static_cast<int64_t>(files.size()));
    for (const auto& f : files) {
        writeNameField(out, f.name);
        out.i32(static_cast<int64_t>(f.data.size()));
        out.raw(f.data);
    }
    out.endChunk(c);
}

// Builds the table that leads from a frame handle to the frame's index. If frame 0 has handle 2
// and frame 1 has none, the result is {-1, 1, 0}. When two frames share a handle, the later one
// takes the slot.
std::vector<int> frameHandleTable(const std::vector<FrameDesc>& frames) {
    std::vector<int> table;
    for (size_t i = 0; i < frames.size(); ++i) {
        const int handle = frames[i].handle.value_or(static_cast<int>(i));
        // A negative handle only keeps the frame out of the table; the frame itself is still
        // written.
        if (handle < 0) continue;
        if (static_cast<size_t>(handle) >= table.size()) table.resize(static_cast<size_t>(handle) + 1, -1);
        table[static_cast<size_t>(handle)] = static_cast<int>(i);
    }
    return table;
}

namespace {
// The greatest handle + 1, which the bank's 16-bit count must hold; list and
// countField name the description's fields in the error.
template <typename T>
int handleCount(const std::vector<T>& records, const std::string& list, const char* countField) {
    // 64 bits wide, so that adding 1 to the greatest int can't overflow before the range check.
    // Starting at 0 makes an empty list, or one with only negative handles, count as 0.
    int64_t n = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const int64_t next = static_cast<int64_t>(records[i].handle) + 1;
        // The greatest handle accepted is 65534, which gives a count of 65535.
        if (next > 0xFFFF)
            throw std::invalid_argument(
                list + "[" + std::to_string(i) + "].handle: " + std::to_string(records[i].handle) +
                " is more than a 16-bit handle count holds (give " + countField + ")");
        n = std::max(n, next);
    }
    return static_cast<int>(n);
}
} // namespace

std::vector<uint8_t> writeApplication(const AppDesc& app) {
    ByteWriter out(app.unicode);
    writeFileHead(out, app);
    for (const auto& raw : app.leadingChunks)
        writeRawChunk(out, raw);

    if (app.header) writeAppHeader(out, *app.header, static_cast<int32_t>(app.frames.size()));
    if (app.options) writeOptions(out, *app.options);
    if (app.name) writeStringChunk(out, chunk::kAppName, *app.name);
    if (app.copyright) writeStringChunk(out, chunk::kCopyright, *app.copyright);
    if (app.aboutText) writeStringChunk(out, chunk::kAboutText, *app.aboutText);
    if (app.docName) writeStringChunk(out, chunk::kDocName, *app.docName);
    if (!app.globalValues.empty()) writeGlobalValues(out, app.globalValues, app.globalValueTypes);
    if (!app.globalStrings.empty()) writeGlobalStrings(out, app.globalStrings);
    // The conditional operator, unlike value_or, calls handleCount only when no size is given. A
    // size in the description thus avoids its exception, as the error text advises; the image and
    // sound banks below do the same.
    if (!app.extensions.empty())
        writeExtensionList(out, app.extensions,
                           app.extensionTableSize
                               ? *app.extensionTableSize
                               : handleCount(app.extensions, "extensions", "extensionTableSize"));
    if (!app.objects.empty()) writeObjectInfoList(out, app.objects);

    // A table in the description replaces the computed one completely, and an empty one suppresses
    // the chunk.
    const std::vector<int> handles = app.frameHandles.value_or(frameHandleTable(app.frames));
    if (!handles.empty()) writeFrameHandles(out, handles);
    for (const auto& frame : app.frames)
        writeFrame(out, frame);

    if (!app.embeddedFiles.empty()) writeEmbeddedFiles(out, app.embeddedFiles);
    if (!app.images.empty() || app.imageHandleCount)
        writeImageBank(out, app.images,
                       app.imageHandleCount ? *app.imageHandleCount
                                            : handleCount(app.images, "images", "imageHandleCount"));
    if (!app.fonts.empty()) writeFontBank(out, app.fonts);
    if (!app.sounds.empty() || app.soundHandleCount)
        writeSoundBank(out, app.sounds,
                       app.soundHandleCount ? *app.soundHandleCount
                                            : handleCount(app.sounds, "sounds", "soundHandleCount"));

    for (const auto& raw : app.extraChunks)
        writeRawChunk(out, raw);
    // Must stay last, after the extra chunks, since it ends the file's chunk list.
    writeEndMarker(out, app.endMarkerBody);
    return out.take();
}

} // namespace writer
