// The level's bounds as the run's components see them: the sides a box
// crosses, and the level's size when the parent of a sub-application
// changes its window. Nothing here runs the loop, so movements and the
// collision pass may ask it from inside a step.
#include "RunLoop/CRun.h"

#include "Services/Int32.h"

int CRun::quadran_In(int x1, int y1, int x2, int y2) const {
    int sides = BORDER_ALL;
    if (x1 < rhLevelSx) sides &= ~BORDER_RIGHT;
    if (y1 < rhLevelSy) sides &= ~BORDER_BOTTOM;
    if (x2 > 0) sides &= ~BORDER_LEFT;
    if (y2 > 0) sides &= ~BORDER_TOP;
    return Table_InOut[static_cast<size_t>(sides)];
}

int CRun::quadran_Out(int x1, int y1, int x2, int y2) const {
    int sides = 0;
    if (x1 < 0) sides |= BORDER_LEFT;
    if (y1 < 0) sides |= BORDER_TOP;
    if (x2 > rhLevelSx) sides |= BORDER_RIGHT;
    if (y2 > rhLevelSy) sides |= BORDER_BOTTOM;
    return Table_InOut[static_cast<size_t>(sides)];
}

void CRun::updateFrameDimensions(int width, int height) {
    if (width > 0) {
        rhLevelSx = rh3WindowSx = width;
        rh3XMaximumKill = int32::wrappingAdd(width, GAME_XBORDER);
        const int64_t xMax = int64_t{rhWindowX} + width + COLMASK_XMARGIN;
        rh3XMaximum = xMax > rhLevelSx ? rh3XMaximumKill : int32::wrap(xMax);
    }
    if (height > 0) {
        rhLevelSy = rh3WindowSy = height;
        rh3YMaximumKill = int32::wrappingAdd(height, GAME_YBORDER);
        const int64_t yMax = int64_t{rhWindowY} + height + COLMASK_YMARGIN;
        rh3YMaximum = yMax > rhLevelSy ? rh3YMaximumKill : int32::wrap(yMax);
    }
}
