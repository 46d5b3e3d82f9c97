// Scrolling of the window over the level: requests, the loop's scrolling
// step, the layers placed by their coefficients and wrapping, and the window
// move that keeps the activity zone and the objects' places up to date.
#include <cmath>
#include <cstdint>

#include "Application/CRunApp.h"
#include "Application/CRunFrame.h"
#include "Frame/CLayer.h"
#include "OI/CObjectCommon.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"
#include "Services/Int32.h"

namespace {

// A wrapping layer's offset brought back into one period.
double wrapOffset(double v, int period) {
    // A period of zero or less cannot be divided by, so the offset is left as it is. With a period
    // of 100, -30 becomes 70 and 250 becomes 50; an offset equal to the period stays as it is.
    if (period <= 0) return v;
    if (v < 0) v = std::fmod(v, period) + period;
    if (v > period) v = std::fmod(v, period);
    return v;
}

} // namespace

// Asks for the window to be centred on (x, y). It only records the target and sets the scroll
// flag; doScroll carries out the move. Bit 0 of flags allows the horizontal axis and bit 1 the
// vertical one.
void CRun::setDisplay(int x, int y, int nLayer, int flags) {
    int nx = int32::truncate(x - rh3WindowSx / 2.0);
    int ny = int32::truncate(y - rh3WindowSy / 2.0);
    if (CLayer* layer = nLayer != -1 ? layerAt(nLayer) : nullptr) {
        // A layer faster than the window needs a smaller window move to cover the same distance.
        // With a coefficient of 2, the window at 100 and a target of 300, the window goes to 100 +
        // 200 / 2 = 200.
        if (layer->xCoef > 1.0)
            nx = int32::truncate(rhWindowX + (nx - static_cast<double>(rhWindowX)) / layer->xCoef);
        if (layer->yCoef > 1.0)
            ny = int32::truncate(rhWindowY + (ny - static_cast<double>(rhWindowY)) / layer->yCoef);
    }
    if (nx < 0) nx = 0;
    if (ny < 0) ny = 0;
    // The sum is made in 64 bits so that it cannot overflow. A level narrower than the window
    // gives 0, not a negative position.
    if (int64_t{nx} + rh3WindowSx > rhLevelSx) nx = rhLevelSx - rh3WindowSx < 0 ? 0 : rhLevelSx - rh3WindowSx;
    if (int64_t{ny} + rh3WindowSy > rhLevelSy) ny = rhLevelSy - rh3WindowSy < 0 ? 0 : rhLevelSy - rh3WindowSy;

    if ((flags & 1) != 0 && nx != rhWindowX) {
        rh3DisplayX = nx;
        rh3Scrolling |= RH3SCROLLING_SCROLL;
    }
    if ((flags & 2) != 0 && ny != rhWindowY) {
        rh3DisplayY = ny;
        rh3Scrolling |= RH3SCROLLING_SCROLL;
    }
}

void CRun::doScroll() {
    if ((rh3Scrolling & RH3SCROLLING_SCROLL) != 0) {
        rh3Scrolling = 0;
        if (rhFrame->leX != rh3DisplayX || rhFrame->leY != rh3DisplayY) {
            // scrollLayers copies the requested position into leX and leY, which the next line
            // passes on as the new window position, so the two calls cannot be swapped.
            scrollLayers();
            updateWindowPos(rhFrame->leX, rhFrame->leY);
        }
        // Both targets go back to the real window position. setDisplay may change only one axis,
        // and the other must then already hold the current place.
        rh3DisplayX = rhWindowX;
        rh3DisplayY = rhWindowY;
    } else if ((rh3Scrolling & RH3SCROLLING_REDRAWLAYERS) != 0) {
        rh3Scrolling = 0;
        scrollLayers();
        updateWindowPos(rhFrame->leX, rhFrame->leY);
        rh3DisplayX = rhWindowX;
        rh3DisplayY = rhWindowY;
    }
}

void CRun::scrollLayers() {
    for (const auto& layer : rhFrame->layers) {
        if (!layer) continue;
        double lx = rh3DisplayX * layer->xCoef;
        double ly = rh3DisplayY * layer->yCoef;
        if ((layer->dwOptions & CLayer::FLOPT_WRAP_HORZ) != 0) lx = wrapOffset(lx, rhFrame->leWidth);
        if ((layer->dwOptions & CLayer::FLOPT_WRAP_VERT) != 0) ly = wrapOffset(ly, rhFrame->leHeight);
        layer->scrollPlanes(lx, ly, rhApp->xOffset, rhApp->yOffset);
    }
    rhFrame->leX = rh3DisplayX;
    rhFrame->leY = rh3DisplayY;
}

// The zone is the window widened by a margin on each side. Where that passes an edge of the level,
// the kill limit of that side is used instead.
void CRun::updateActivityZone() {
    rh3XMinimum = rhWindowX - COLMASK_XMARGIN;
    if (rh3XMinimum < 0) rh3XMinimum = rh3XMinimumKill;
    rh3YMinimum = rhWindowY - COLMASK_YMARGIN;
    if (rh3YMinimum < 0) rh3YMinimum = rh3YMinimumKill;
    const int64_t xMax = int64_t{rhWindowX} + rh3WindowSx + COLMASK_XMARGIN;
    rh3XMaximum = xMax > rhLevelSx ? rh3XMaximumKill : int32::saturate(xMax);
    const int64_t yMax = int64_t{rhWindowY} + rh3WindowSy + COLMASK_YMARGIN;
    rh3YMaximum = yMax > rhLevelSy ? rh3YMaximumKill : int32::saturate(yMax);
}

namespace {

// The level position that keeps an object at its place on a layer that
// scrolls by coef: the window delta less what the layer itself moved.
int keptPosition(int pos, int oldWin, int newWin, bool coefOption, double coef) {
    // Without the coefficient option the terms cancel and the position stays. With a coefficient
    // of 0.5 and the window going from 0 to 100, the layer moves 50 and the object gains 100 - 50
    // = 50. Each product is truncated before the subtraction, so rounding does not build up over
    // many small moves.
    int64_t a = oldWin, b = newWin;
    if (coefOption) {
        a = int32::truncate(coef * oldWin);
        b = int32::truncate(coef * newWin);
    }
    return int32::saturate(int64_t{pos} + a - b + (int64_t{newWin} - oldWin));
}

} // namespace

// Stores the new window position before anything else reads it: the activity zone is computed from
// it, and the objects are shifted afterwards using the old and new values kept here.
static void moveWindow(CRun& run, int nx, int ny, bool redisplayBackground) {
    run.rh4WindowDeltaX = int32::saturatingSub(nx, run.rhWindowX);
    run.rh4WindowDeltaY = int32::saturatingSub(ny, run.rhWindowY);
    const bool moved = run.rh4WindowDeltaX != 0 || run.rh4WindowDeltaY != 0;
    const int ox = run.rhWindowX, oy = run.rhWindowY;
    run.rhWindowX = nx;
    run.rhWindowY = ny;
    run.updateActivityZone();

    int seen = 0;
    for (size_t slot = 0; slot < run.rhObjectList.size() && seen < run.rhNObjects; ++slot) {
        CObject* o = run.rhObjectList[slot];
        if (o == nullptr) continue;
        ++seen;
        if (moved) {
            // These objects take the whole window delta, so they keep their place on screen
            // whatever their layer does.
            if ((o->hoOEFlags & CObjectCommon::OEFLAG_SCROLLINGINDEPENDANT) != 0) {
                CRun::setXPosition(o, int32::saturatingAdd(o->hoX, run.rh4WindowDeltaX));
                CRun::setYPosition(o, int32::saturatingAdd(o->hoY, run.rh4WindowDeltaY));
            } else if (const CLayer* layer = run.layerAt(o->hoLayer)) {
                const int x =
                    keptPosition(o->hoX, ox, nx, (layer->dwOptions & CLayer::FLOPT_XCOEF) != 0, layer->xCoef);
                const int y =
                    keptPosition(o->hoY, oy, ny, (layer->dwOptions & CLayer::FLOPT_YCOEF) != 0, layer->yCoef);
                CRun::setXPosition(o, x);
                CRun::setYPosition(o, y);
            }
        }
        // Reached even when the window has not moved, so a call with the same position still marks
        // the objects as modified. Background objects are included only when the caller asks for
        // it, which is the sole difference between updateWindowPos and f_UpdateWindowPos.
        if (redisplayBackground || (o->hoOEFlags & CObjectCommon::OEFLAG_BACKGROUND) == 0) o->modif();
    }
}

void CRun::updateWindowPos(int nx, int ny) {
    moveWindow(*this, nx, ny, false);
}

void CRun::f_UpdateWindowPos(int nx, int ny) {
    moveWindow(*this, nx, ny, true);
}
