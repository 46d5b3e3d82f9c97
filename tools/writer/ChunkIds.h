// Chunk ids of the data file, as the writers emit them.
#pragma once

namespace writer::chunk {
// ByteWriter::endMarker spells this value out as a literal, so the two must change together.
constexpr int kLast = 0x7F7F;

// The high byte groups the ids: 0x22 for the application, 0x66 for the banks, 0x44 for object
// definitions and 0x33 for frames.
constexpr int kAppHeader = 0x2223;
constexpr int kAppName = 0x2224;
constexpr int kObjInfoList = 0x2229;
constexpr int kFrameHandles = 0x222B;
constexpr int kDocName = 0x2230;
constexpr int kGlobalValues = 0x2232;
constexpr int kGlobalStrings = 0x2233;
constexpr int kExtensions = 0x2234;
constexpr int kBinaryFiles = 0x2238;
constexpr int kAboutText = 0x223A;
constexpr int kCopyright = 0x223B;
constexpr int kAppOptions = 0x2245;
constexpr int kImages = 0x6666;
constexpr int kFonts = 0x6667;
constexpr int kSounds = 0x6668;

constexpr int kObjInfoHeader = 0x4444;
constexpr int kObjInfoName = 0x4445;
// Holds a definition's properties; for the backdrop kinds the body comes from BackdropWriter.cpp.
constexpr int kObjectsCommon = 0x4446;

constexpr int kFrame = 0x3333;
constexpr int kFrameHeader = 0x3334;
constexpr int kFrameName = 0x3335;
constexpr int kFramePassword = 0x3336;
constexpr int kFrameLevelObjects = 0x3338;
constexpr int kFrameEvents = 0x333D;
constexpr int kFrameLayers = 0x3341;
constexpr int kFrameVirtualRect = 0x3342;
constexpr int kFrameRandomSeed = 0x3344;
constexpr int kFrameLayerEffects = 0x3345;
constexpr int kFrameMvtTimerBase = 0x3347;
constexpr int kFrameEffect = 0x3349;
} // namespace writer::chunk
