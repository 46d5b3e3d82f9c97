// Plain descriptions of an application data file, written by
// writeApplication (AppWriter.h). Every part mirrors what the runtime's
// loaders read; an empty optional or list leaves its chunk out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace writer {

// A chunk written as it stands, for files the descriptions cannot express.
struct RawChunk {
    RawChunk() = default;
    RawChunk(int id, std::vector<uint8_t> body, int flags = 0, std::optional<uint32_t> size = std::nullopt)
        : id(id), body(std::move(body)), flags(flags), size(size) {}

    int id = 0;
    std::vector<uint8_t> body;
    int flags = 0;
    // Size written in the header when it must differ from the body's.
    std::optional<uint32_t> size;
};

struct AppHeaderDesc {
    int flags = 0;      // gaFlags
    int newFlags = 0;   // gaNewFlags
    int mode = 0;       // gaMode
    int otherFlags = 0; // gaOtherFlags
    int windowWidth = 640;
    int windowHeight = 480;
    // Written complemented, as the data file stores them.
    int32_t initialScore = 0;
    int32_t initialLives = 3;
    // Control type per player (5 = keyboard).
    std::array<int, 4> controlType{5, 5, 5, 5};
    // Data-file key codes, player p key k at p * 8 + k (up, down, left,
    // right, fire 1 to 4). Player 1 defaults to the arrows, Shift, Control,
    // Space and Return.
    std::array<int, 32> controlKeys{38, 40, 37, 39, 16, 17, 32, 13};
    uint32_t borderColour = 0x000000; // 0xRRGGBB
    // Defaults to the number of frames described.
    std::optional<int32_t> frameCount;
    int32_t frameRate = 60;
};

struct OptionsDesc {
    int32_t options = 0;
    int32_t buildType = 0;
    int32_t buildFlags = 0;
    int screenRatioTolerance = 0;
    int screenAngle = 0;
};

// One object definition of the object-info list.
struct ObjectInfoDesc {
    int handle = 0;
    int type = 2;
    int flags = 0;
    int32_t inkEffect = 0;
    int32_t inkEffectParam = 0;
    // No name sub-chunk when absent.
    std::optional<std::u16string> name;
    // Body of the properties sub-chunk; no sub-chunk when absent.
    std::optional<std::vector<uint8_t>> properties;
};

struct FrameHeaderDesc {
    int32_t width = 640;
    int32_t height = 480;
    uint32_t background = 0xFFFFFF; // 0xRRGGBB
    int32_t flags = 0;              // leFlags
};

struct RectDesc {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct EffectDesc {
    int32_t effect = 0;
    int32_t param = 0;
};

// One level object of a frame (a 20-byte record of sub-chunk 0x3338).
struct LevelObjectDesc {
    int handle = 0;
    int oiHandle = 0;
    int32_t x = 0, y = 0;
    int parentType = 0;
    int parentHandle = 0;
    int layer = 0;
};

// One layer record of sub-chunk 0x3341.
struct LayerDesc {
    int32_t options = 16; // FLOPT_VISIBLE
    double xCoef = 1.0;   // written as 16.16 fixed point
    double yCoef = 1.0;
    int32_t backdropCount = 0;
    int32_t firstBackdrop = 0; // index in the level-object list
    std::u16string name;
};

// One frame chunk; its sub-chunks in the order of the fields.
struct FrameDesc {
    // Frame handle in the frame-handle table; the frame's index when absent.
    std::optional<int> handle;
    std::optional<FrameHeaderDesc> header = FrameHeaderDesc{};
    std::optional<RectDesc> virtualRect;
    std::optional<int> randomSeed; // 16-bit
    std::optional<int32_t> mvtTimerBase;
    std::optional<std::u16string> name;
    std::optional<EffectDesc> effect;
    std::optional<std::u16string> password;
    // Layer sub-chunk; none when empty.
    std::vector<LayerDesc> layers;
    // Layer-effect sub-chunk, one record per entry; none when empty.
    std::vector<EffectDesc> layerEffects;
    // Level-object sub-chunk; none when empty.
    std::vector<LevelObjectDesc> levelObjects;
    // Body of the event-block sub-chunk (0x333D); none when empty.
    std::vector<uint8_t> eventBlock;
    // Written before the frame's end marker.
    std::vector<RawChunk> extraChunks;
};

struct ExtensionDesc {
    int handle = 0;
    std::u16string fileName;
    std::u16string subType;
    // Bytes after the sub-type, inside the record.
    std::vector<uint8_t> trailing;
    // Store the record size negated.
    bool negativeSize = false;
};

struct EmbeddedFileDesc {
    std::u16string name;
    std::vector<uint8_t> data;
};

struct ImageDesc {
    int handle = 0;
    int width = 1;
    int height = 1;
    int xSpot = 0, ySpot = 0;
    int xAP = 0, yAP = 0;
    // 0xAARRGGBB, rows top to bottom; transparent when empty.
    std::vector<uint32_t> pixels;
    // Pixel-data bytes written as they stand instead of compressing pixels.
    std::optional<std::vector<uint8_t>> rawData;
};

struct FontDesc {
    int32_t handle = 0;
    int32_t height = 12;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 400;
    int italic = 0, underline = 0, strikeOut = 0;
    int charSet = 0, outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
    std::u16string faceName = u"Arial";
};

struct SoundDesc {
    int handle = 0;
    std::u16string name;
};

struct AppDesc {
    // 16-bit strings (tag "HOLU") or 8-bit UTF-8 strings.
    bool unicode = false;
    // The 4-byte tag; "HOLU" or "QDM1" by the string mode when empty.
    std::string tag;

    std::optional<AppHeaderDesc> header = AppHeaderDesc{};
    std::optional<OptionsDesc> options;
    std::optional<std::u16string> name;
    std::optional<std::u16string> copyright;
    std::optional<std::u16string> aboutText;
    std::optional<std::u16string> docName;

    std::vector<int32_t> globalValues;
    // One per value; missing ones are written 0.
    std::vector<uint8_t> globalValueTypes;
    std::vector<std::u16string> globalStrings;

    std::vector<ObjectInfoDesc> objects;

    std::vector<FrameDesc> frames;
    // The frame-handle table as written; built from the frames' handles
    // when absent (no table when there are no frames).
    std::optional<std::vector<int>> frameHandles;

    std::vector<ExtensionDesc> extensions;
    // Defaults to the greatest handle + 1.
    std::optional<int> extensionTableSize;

    std::vector<EmbeddedFileDesc> embeddedFiles;

    std::vector<ImageDesc> images;
    // Defaults to the greatest handle + 1; set it to write an empty bank.
    std::optional<int> imageHandleCount;
    std::vector<FontDesc> fonts;
    std::vector<SoundDesc> sounds;
    std::optional<int> soundHandleCount;

    // Right after the file head, before every described chunk.
    std::vector<RawChunk> leadingChunks;
    // After the described chunks, before the end marker.
    std::vector<RawChunk> extraChunks;
    std::vector<uint8_t> endMarkerBody;
};

} // namespace writer
