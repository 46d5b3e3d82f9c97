// Loading (see CRunApp.h): the chunk run of the data file, the application
// header, the game-wide values, the frame table and where each frame starts.
#include "Application/CRunApp.h"

#include "Application/CEmbeddedFile.h"
#include "Application/CKeyConvert.h"
#include "Application/CSoundPlayer.h"
#include "Banks/CFontBank.h"
#include "Banks/CImageBank.h"
#include "Banks/CSoundBank.h"
#include "Banks/SoundAssets.h"
#include "Extensions/CExtLoader.h"
#include "Host/Host.h"
#include "OI/COIList.h"
#include "Services/CChunk.h"
#include "Services/CFile.h"
#include "Services/DataError.h"

// The root has to be loaded before its sub-applications, since a child's sound bank is built on
// the root's sound assets. For the root itself, root() is this same object, so the assets made
// just above are the ones used.
void CRunApp::load() {
    file = std::make_unique<CFile>(qdm);
    CFile& f = *file;
    f.setDebugSink([this](std::string_view line) { debug(line); });

    // The first four bytes decide how strings are stored: "HOLU" means Unicode. The file must know
    // this before a chunk is read, as names and texts are decoded on the way. With the 12 bytes
    // skipped next, the chunks start 16 bytes in.
    const auto tag = f.readSpan(4);
    bUnicode = tag[0] == 'H' && tag[1] == 'O' && tag[2] == 'L' && tag[3] == 'U';
    f.setUnicode(bUnicode);
    f.skipBytes(12);

    // The list and the banks must exist before readChunks(), which passes their chunks straight to
    // them.
    OIList = std::make_unique<COIList>();
    imageBank = std::make_unique<CImageBank>(nearestHost());
    fontBank = std::make_unique<CFontBank>(this);
    // Sub-applications play the root's assets on the root's host.
    if (parentApp == nullptr) soundAssets = std::make_unique<SoundAssets>(sounds, host);
    CRunApp& top = root();
    soundBank =
        std::make_unique<CSoundBank>(top.soundAssets.get(), [this](std::string_view line) { debug(line); });
    soundPlayer =
        std::make_unique<CSoundPlayer>(soundBank.get(), top.host != nullptr ? &top.host->audio() : nullptr);

    readChunks(f);

    // Has to follow readChunks(): gaFlags is filled from the application header.
    soundPlayer->setMultipleSounds((gaFlags & GA_MIX) != 0);

    // A sub-application keeps the container handed to setParentApp(). The root makes its own, and
    // mainSprite merely points at what ownMainSprite_ owns.
    if (parentApp == nullptr && !bPreloader && host != nullptr) {
        ownMainSprite_ = std::make_unique<host::Container>();
        mainSprite = ownMainSprite_.get();
        host->stage().addChild(mainSprite);
    }
}

// Chunks are handled in file order, and the header has to come before the frames: it sizes the
// tables that loadFrame() fills, and a frame chunk met while they are empty is passed over. Chunks
// with other ids are ignored.
void CRunApp::readChunks(CFile& f) {
    CChunk::walk(f, "chunk", [&](const CChunk& chunk, size_t, size_t) {
        switch (chunk.chID) {
        case CHUNK_APPHEADER:
            loadAppHeader(f);
            break;
        case CHUNK_APPOPTIONS:
            dwOptions = f.readAInt();
            dwBuildType = f.readAInt();
            dwBuildFlags = f.readAInt();
            wScreenRatioTolerance = f.readAShort();
            wScreenAngle = f.readAShort();
            break;
        case CHUNK_APPNAME:
            appName = f.readAString();
            break;
        case CHUNK_COPYRIGHT:
            appCopyright = f.readAString();
            break;
        case CHUNK_ABOUTTEXT:
            appAboutText = f.readAString();
            break;
        case CHUNK_DOCNAME:
            appDoc = f.readAString();
            break;
        case CHUNK_GLOBALVALUES:
            loadGlobalValues(f);
            break;
        case CHUNK_GLOBALSTRINGS:
            loadGlobalStrings(f);
            break;
        case CHUNK_OBJINFOLIST:
        case CHUNK_OBJINFOLIST2:
            OIList->preLoad(f);
            break;
        // The handle table carries no count of its own, so the chunk's size is passed along to
        // derive it.
        case CHUNK_FRAMEHANDLES:
            loadFrameHandles(f, chunk.chSize);
            break;
        case CHUNK_FRAME:
            loadFrame(f);
            break;
        case CHUNK_EXTENSIONS:
            extLoader = std::make_unique<CExtLoader>(this);
            extLoader->loadList(f);
            break;
        case CHUNK_BINARYFILES: {
            const int32_t count = f.readAInt();
            // name length and data length
            f.checkCount(count, 6, "embedded file");
            for (int32_t i = 0; i < count; ++i) {
                auto embedded = std::make_unique<CEmbeddedFile>(this);
                embedded->preLoad(f);
                embeddedFiles.push_back(std::move(embedded));
            }
            break;
        }
        case CHUNK_IMAGES:
            imageBank->preLoad(f);
            break;
        case CHUNK_FONTS:
            fontBank->preLoad(f);
            break;
        case CHUNK_SOUNDS:
            soundBank->preLoad(f);
            break;
        default:
            break;
        }
    });
}

// The fields are read strictly in file order, so one added or dropped here shifts all that follow.
void CRunApp::loadAppHeader(CFile& f) {
    f.skipBytes(4);
    gaFlags = f.readAShort();
    gaNewFlags = f.readAShort();
    gaMode = f.readAShort();
    gaOtherFlags = f.readAShort();
    gaCxWin = f.readAShort();
    gaCyWin = f.readAShort();
    gaScoreInit = f.readAInt();
    gaLivesInit = f.readAInt();
    for (int& type : pcCtrlType)
        type = f.readAShort();
    // Keys are converted once, on loading; pcCtrlKeys then holds the host's key codes rather than
    // the file's.
    for (int& key : pcCtrlKeys)
        key = CKeyConvert::getHostKey(f.readAShort());
    gaBorderColour = f.readAColor();
    // Remembered so that the error below points at the frame count and not at the bytes after it.
    const size_t at = f.getFilePointer();
    gaNbFrames = f.readAInt();
    gaFrameRate = f.readAInt();
    f.skipBytes(4);

    // Every frame needs a chunk of its own in what follows.
    if (gaNbFrames < 0 || static_cast<uint64_t>(gaNbFrames) > f.remaining() / MIN_FRAME_CHUNK)
        throw DataError("bad frame count " + std::to_string(gaNbFrames), at);
    // The count was checked against the bytes left before it sizes anything, so a damaged file
    // cannot ask for huge tables. The four tables share one index, the frame's position in the
    // file. An entry whose chunk never comes keeps its zero offset, and CRunFrame::readFrame()
    // refuses it by comparing with frameMaxIndex.
    const size_t n = static_cast<size_t>(gaNbFrames);
    frameOffsets.assign(n, 0);
    frameEffects.assign(n, 0);
    frameEffectParams.assign(n, 0);
    framePasswords.assign(n, std::nullopt);
    frameMaxIndex = 0;
}

// All values come first and all type bytes after them, which is why two loops are needed. At 5
// bytes each, 10 values need at least 50 bytes in the file.
void CRunApp::loadGlobalValues(CFile& f) {
    const int count = f.readAShort();
    // a 32-bit value and a type byte each
    f.checkCount(count, 5, "global value");
    nGlobalValuesInit = count;
    globalValuesInit.resize(static_cast<size_t>(count));
    for (int32_t& value : globalValuesInit)
        value = f.readAInt();
    globalValuesInitTypes.resize(static_cast<size_t>(count));
    for (uint8_t& type : globalValuesInitTypes)
        type = static_cast<uint8_t>(f.readAByte());
}

void CRunApp::loadGlobalStrings(CFile& f) {
    const int32_t count = f.readAInt();
    // The smallest string is taken to be one character: two bytes in a Unicode file, one
    // otherwise. This bounds the count before memory is reserved for it.
    f.checkCount(count, bUnicode ? 2 : 1, "global string");
    nGlobalStringsInit = count;
    globalStringsInit.clear();
    globalStringsInit.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        globalStringsInit.push_back(f.readAString());
}

// Each handle takes two bytes, so a chunk of 10 bytes gives handles 0 to 4; an odd last byte is
// left out. An entry of -1 stands for a handle without a frame, which endFrame() replaces by the
// frame after the current one.
void CRunApp::loadFrameHandles(CFile& f, size_t size) {
    const size_t count = size / 2;
    f.checkCount(static_cast<int64_t>(count), 2, "frame handle");
    frameMaxHandle = static_cast<int>(count);
    frameHandleToIndex.resize(count);
    for (int& index : frameHandleToIndex)
        index = f.readShort();
}

// Notes where the frame's sub-chunks start and reads the two sub-chunks
// needed before the frame is played; the rest is read when it starts.
void CRunApp::loadFrame(CFile& f) {
    // Only frames that a frame index can reach are recorded.
    if (frameMaxIndex >= static_cast<int>(frameOffsets.size())) return;
    const size_t index = static_cast<size_t>(frameMaxIndex);
    // The position of the frame's first sub-chunk. CRunFrame::readFrame() seeks here and walks the
    // same sub-chunks again, this time for the contents.
    frameOffsets[index] = f.getFilePointer();

    CChunk::walk(f, "frame sub-chunk", [&](const CChunk& chunk, size_t, size_t) {
        if (chunk.chID == CHUNK_FRAMEPASSWORD) {
            framePasswords[index] = f.readAString();
        } else if (chunk.chID == CHUNK_FRAMEEFFECT) {
            frameEffects[index] = f.readAInt();
            frameEffectParams[index] = f.readAInt();
        }
    });
    // Raised only after the walk, so a frame whose reading throws is not counted as present.
    ++frameMaxIndex;
}
