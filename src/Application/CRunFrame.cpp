#include "Application/CRunFrame.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "Application/CRunApp.h"
#include "Banks/CFontBank.h"
#include "Banks/CImageBank.h"
#include "Banks/CSoundBank.h"
#include "Frame/CLO.h"
#include "OI/COI.h"
#include "OI/COIList.h"
#include "Services/CChunk.h"
#include "Services/CFile.h"
#include "Services/DataError.h"
#include "Services/RecordBounds.h"

CRunFrame::CRunFrame(CRunApp* app) : app(app) {}

CRunFrame::~CRunFrame() = default;

void CRunFrame::loadFullFrame(int index) {
    // The makers' debug lines ("*** Missing condition!" ...) are held until
    // the frame has loaded: a damaged file then reports only its one error.
    CFile& f = *app->file;
    std::vector<std::string> held;
    CFile::DebugSink out = f.debugSink();
    f.setDebugSink([&](std::string_view line) { held.emplace_back(line); });
    try {
        readFrame(index);
    } catch (...) {
        f.setDebugSink(std::move(out));
        throw;
    }
    f.setDebugSink(std::move(out));
    for (const std::string& line : held)
        f.debug(line);
}

void CRunFrame::readFrame(int index) {
    CRunApp& a = *app;
    CFile& f = *a.file;
    // gaNbFrames may promise more frames than the file has chunks for.
    if (index < 0 || index >= a.frameMaxIndex)
        throw DataError("frame " + std::to_string(index) + " has no frame chunk", f.getFilePointer());
    f.seek(a.frameOffsets[static_cast<size_t>(index)]);

    evtProg = std::make_unique<CEventProgram>();
    LOList = std::make_unique<CLOList>();
    leVirtualRect = CRect(0, 0, 0, 0);
    m_wRandomSeed = -1;
    m_dwMvtTimerBase = 0;
    frameName.reset();
    layers.clear();
    nLayers = 0;
    maxObjects = 0;
    int storedWidth = 0;
    int storedHeight = 0;

    CChunk::walk(f, "frame sub-chunk", [&](const CChunk& chunk, size_t, size_t end) {
        switch (chunk.chID) {
        case CHUNK_FRAMEHEADER:
            records::need(f, end, HEADER_SIZE, "frame header");
            loadHeader();
            if ((leFlags & LEF_RESIZEATSTART) != 0) {
                storedWidth = leWidth;
                storedHeight = leHeight;
                leWidth = a.gaCxWin;
                leHeight = a.gaCyWin;
                leVirtualRect = CRect(0, 0, leWidth, leHeight);
            }
            // The visible area: the smaller of the window and the frame.
            leEditWinWidth = std::min(a.gaCxWin, leWidth);
            leEditWinHeight = std::min(a.gaCyWin, leHeight);
            break;
        case CHUNK_FRAMEVIRTUALRECT:
            records::need(f, end, VIRTUALRECT_SIZE, "frame virtual rectangle");
            leVirtualRect.load(f);
            if ((leFlags & LEF_RESIZEATSTART) != 0) {
                const int64_t width = int64_t{leVirtualRect.right} - leVirtualRect.left;
                const int64_t height = int64_t{leVirtualRect.bottom} - leVirtualRect.top;
                if (width == storedWidth || width < leWidth)
                    leVirtualRect.right = static_cast<int32_t>(static_cast<uint32_t>(leVirtualRect.left) +
                                                               static_cast<uint32_t>(leWidth));
                if (height == storedHeight || height < leHeight)
                    leVirtualRect.bottom = static_cast<int32_t>(static_cast<uint32_t>(leVirtualRect.top) +
                                                                static_cast<uint32_t>(leHeight));
            }
            break;
        case CHUNK_FRAMERANDOMSEED:
            records::need(f, end, 2, "frame random seed");
            m_wRandomSeed = f.readAShort();
            break;
        case CHUNK_FRAMEMOVETIMERBASE:
            records::need(f, end, 4, "frame movement timer base");
            m_dwMvtTimerBase = f.readAInt();
            break;
        case CHUNK_FRAMENAME:
            frameName = records::readString(f, end);
            break;
        case CHUNK_FRAMELAYERS:
            loadLayers(end);
            break;
        case CHUNK_FRAMELAYEREFFECTS:
            loadLayerEffects(end);
            break;
        case CHUNK_FRAMEITEMINSTANCES:
            LOList->load(f, *a.OIList, chunk.chSize);
            break;
        case CHUNK_FRAMEEVENTS:
            evtProg->load(f, end);
            maxObjects = evtProg->maxObjects;
            break;
        default:
            // The password and the display effect were read with the
            // application; other ids are not ours.
            break;
        }
    });

    // A frame without layers still shows its background and backdrops.
    if (layers.empty()) {
        auto layer = std::make_unique<CLayer>(app);
        layer->dwOptions = layer->backUp_dwOptions = CLayer::FLOPT_VISIBLE;
        layer->xCoef = layer->backUp_xCoef = 1.0;
        layer->yCoef = layer->backUp_yCoef = 1.0;
        layer->nBkdLOs = layer->backUp_nBkdLOs = LOList->nIndex;
        layers.push_back(std::move(layer));
        nLayers = 1;
    }

    // The definitions the frame places get their records; the others drop
    // theirs. Then the banks keep what the definitions use and drop the rest.
    COIList& oiList = *a.OIList;
    oiList.resetToLoad();
    for (const auto& lo : LOList->list)
        oiList.setToLoad(lo->loOiHandle);
    a.imageBank->resetToLoad();
    a.fontBank->resetToLoad();
    oiList.load(f);
    oiList.enumElements(a.imageBank.get(), a.fontBank.get());
    a.imageBank->load(f);
    a.fontBank->load(f);
    evtProg->enumSounds(*a.soundBank);
    a.soundBank->load();

    // The definitions placed in this frame (active objects and above).
    oiList.resetOICurrent();
    for (const auto& lo : LOList->list)
        if (lo->loType >= COI::OBJ_SPR) oiList.setOICurrent(lo->loOiHandle);
}

void CRunFrame::loadHeader() {
    CFile& f = *app->file;
    leWidth = f.readAInt();
    leHeight = f.readAInt();
    leBackground = f.readAColor();
    leFlags = f.readAInt();
}

void CRunFrame::loadLayers(size_t end) {
    CFile& f = *app->file;
    const size_t start = f.getFilePointer();
    records::need(f, end, 4, "layer count");
    const int32_t count = f.readAInt();
    // A record is its fixed head and at least a name terminator.
    records::checkCount(f, count, CLayer::RECORD_HEAD_SIZE + (f.isUnicode() ? 2 : 1), end, "layer");
    std::vector<std::unique_ptr<CLayer>> loaded;
    loaded.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        auto layer = std::make_unique<CLayer>(app);
        layer->load(f);
        if (f.getFilePointer() > end) throw DataError("layer record runs past its chunk", start);
        loaded.push_back(std::move(layer));
    }
    layers = std::move(loaded);
    nLayers = count;
}

void CRunFrame::loadLayerEffects(size_t end) {
    CFile& f = *app->file;
    // One record per layer already read; before the layers, nothing.
    for (const auto& layer : layers) {
        records::need(f, end, CLayer::EFFECT_RECORD_SIZE, "layer effect");
        layer->effect = f.readAInt();
        layer->effectParam = f.readAInt();
        f.skipBytes(CLayer::EFFECT_RECORD_SIZE - 8);
    }
}
