// The playfield of the frame being played: the layers' reset, the level's
// background and backdrops with their wrap copies, the layers shown and
// hidden, and the backdrops pasted and removed while the frame runs.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "Application/CRunApp.h"
#include "Application/CRunFrame.h"
#include "Banks/CImage.h"
#include "Frame/CBackInstance.h"
#include "Frame/CLO.h"
#include "Frame/CLOList.h"
#include "Frame/CLayer.h"
#include "RunLoop/CRun.h"
#include "Services/Int32.h"

namespace {

// One wrap copy of a backdrop: its offset from the backdrop and its index.
struct WrapCopy {
    int dx, dy, index;
};

// The copies of a backdrop at (x, y), w x h, on a layer that repeats every
// W x H pixels, in the order they are made (and shown).
std::vector<WrapCopy> wrapCopies(int options, int W, int H, int x, int y, int w, int h) {
    const bool horz = (options & CLayer::FLOPT_WRAP_HORZ) != 0;
    const bool vert = (options & CLayer::FLOPT_WRAP_VERT) != 0;
    const bool pastRight = int64_t{x} + w > W, pastBottom = int64_t{y} + h > H;
    // Offsets wrap like the positions they are added to.
    const int minusW = int32::wrappingSub(0, W), minusH = int32::wrappingSub(0, H);
    std::vector<WrapCopy> copies;
    if (horz) {
        copies.push_back({W, 0, 1});
        if (pastRight) copies.push_back({minusW, 0, 4});
    }
    if (vert) {
        copies.push_back({0, H, 2});
        if (horz) copies.push_back({W, H, 3});
        if (pastBottom) copies.push_back({0, minusH, 5});
    }
    return copies;
}

} // namespace

CLayer* CRun::layerAt(int nLayer) const {
    if (nLayer < 0 || nLayer >= static_cast<int>(rhFrame->layers.size())) return nullptr;
    return rhFrame->layers[static_cast<size_t>(nLayer)].get();
}

void CRun::drawLevel() {
    CLOList* los = rhFrame->LOList.get();
    for (size_t i = 0; i < rhFrame->layers.size(); ++i) {
        CLayer& layer = *rhFrame->layers[i];
        if ((layer.dwOptions & CLayer::FLOPT_TOSHOW) != 0) layer.dwOptions |= CLayer::FLOPT_VISIBLE;
        if (i == 0) {
            int64_t width = rhFrame->leWidth;
            int64_t height = rhFrame->leHeight;
            if ((layer.dwOptions & CLayer::FLOPT_WRAP_HORZ) != 0) width *= 2;
            if ((layer.dwOptions & CLayer::FLOPT_WRAP_VERT) != 0) height *= 2;
            constexpr int64_t most = std::numeric_limits<int>::max();
            layer.fillBack(static_cast<int>(std::clamp<int64_t>(width, 0, most)),
                           static_cast<int>(std::clamp<int64_t>(height, 0, most)), rhFrame->leBackground);
        }
        if (los == nullptr || layer.nBkdLOs <= 0) continue;

        // The layer's run of level objects; entries outside the list, of
        // other kinds or whose definition cannot be drawn are passed over.
        const int64_t first = std::max<int64_t>(layer.nFirstLOIndex, 0);
        const int64_t last = std::min<int64_t>(int64_t{layer.nFirstLOIndex} + layer.nBkdLOs, los->nIndex);
        for (int64_t n = first; n < last; ++n) {
            CLO* lo = los->getLOFromIndex(static_cast<int>(n));
            if (lo == nullptr || lo->loType < 0 || lo->loType >= COI::OBJ_SPR) continue;
            if (!CBackInstance::canDraw(*rhApp, *lo)) continue;
            CBackInstance* back =
                layer.keepBackdrop(std::make_unique<CBackInstance>(rhApp, lo->loX, lo->loY, lo, nullptr, 0));
            back->addInstance(0, layer);
            for (const WrapCopy& c : wrapCopies(layer.dwOptions, rhFrame->leWidth, rhFrame->leHeight, lo->loX,
                                                lo->loY, back->width, back->height)) {
                CBackInstance* copy = layer.keepBackdrop(
                    std::make_unique<CBackInstance>(rhApp, int32::wrappingAdd(lo->loX, c.dx),
                                                    int32::wrappingAdd(lo->loY, c.dy), lo, nullptr, 0));
                copy->addInstance(c.index, layer);
            }
        }
    }
}

void CRun::resetFrameLayers(int nLayer, bool bDeleteFrame) {
    for (size_t i = 0; i < rhFrame->layers.size(); ++i) {
        if (nLayer != -1 && static_cast<size_t>(nLayer) != i) continue;
        CLayer& layer = *rhFrame->layers[i];
        layer.reset();
        layer.deleteBackObjects();
        if (bDeleteFrame) layer.deletePlanes();
    }
}

void CRun::y_InitLevel() {
    resetFrameLayers(-1, false);
}

void CRun::y_KillLevel(bool bLeaveSamples) {
    if (bLeaveSamples || !rhApp->soundPlayer) return;
    CSoundPlayer& player = *rhApp->soundPlayer;
    if ((rhApp->gaNewFlags & CRunApp::GANF_SAMPLESOVERFRAMES) == 0) {
        player.stopAllSounds();
        // Paused sounds ignore stop; they go too, or their channels would
        // keep sounds that the next frame's load drops.
        player.resetPausedSounds();
    } else {
        player.keepCurrentSounds();
    }
}

void CRun::hideShowLayers() {
    for (const auto& layer : rhFrame->layers)
        if ((layer->dwOptions & CLayer::FLOPT_TOHIDE) != 0) layer->hide();
}

void CRun::showLayer(int nLayer) {
    if (CLayer* layer = layerAt(nLayer)) layer->show();
}

void CRun::hideLayer(int nLayer) {
    if (CLayer* layer = layerAt(nLayer)) layer->hide();
}

void CRun::pasteImage(CImage* image, int x, int y, int nLayer, int obstacleType, double opacity,
                      bool setOpacity) {
    CLayer* layer = layerAt(nLayer);
    if (layer == nullptr || image == nullptr) return;
    // Where the level point (x, y) is on screen, in the layer's plane.
    const int px = int32::wrap(int64_t{x} - rhWindowX + layer->x);
    const int py = int32::wrap(int64_t{y} - rhWindowY + layer->y);
    auto paste = [&](int at, int atY, int index) {
        CBackInstance* back = layer->keepBackdrop(
            std::make_unique<CBackInstance>(rhApp, at, atY, nullptr, image, obstacleType));
        if (setOpacity) back->setTransparency(opacity);
        back->addInstance(index, *layer);
        return back;
    };
    const CBackInstance* back = paste(px, py, 0);
    for (const WrapCopy& c :
         wrapCopies(layer->dwOptions, rhFrame->leWidth, rhFrame->leHeight, x, y, back->width, back->height))
        paste(int32::wrappingAdd(px, c.dx), int32::wrappingAdd(py, c.dy), c.index);
}

void CRun::addBackdrop(CImage* image, int x, int y, int nLayer, int obstacleType) {
    pasteImage(image, x, y, nLayer, obstacleType, 1, false);
}

void CRun::deleteBackdropAt(int nLayer, int x, int y, bool fine) {
    CLayer* layer = layerAt(nLayer);
    if (layer == nullptr) return;
    if (layer->deleteAddedBackdropsAt(int32::wrappingSub(x, rhWindowX), int32::wrappingSub(y, rhWindowY),
                                      fine)) {
        layer->dwOptions |= CLayer::FLOPT_REDRAW;
        rh3Scrolling |= RH3SCROLLING_REDRAWLAYERS;
    }
}

void CRun::deleteAllBackdrop2(int nLayer) {
    CLayer* layer = layerAt(nLayer);
    if (layer == nullptr) return;
    layer->deleteAddedBackdrops();
    layer->dwOptions |= CLayer::FLOPT_REDRAW;
    rh3Scrolling |= RH3SCROLLING_REDRAWLAYERS;
}
