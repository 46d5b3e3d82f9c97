// Display (see CRunApp.h): the application's container, its effect and
// transparency, the frame's offset in the root's window and the pointer.
// The run asks these of its application in the middle of a frame, so they
// call nothing that runs one.
#include "Application/CRunApp.h"

#include "Application/CRunFrame.h"
#include "Frame/CLayer.h"
#include "Host/Display.h"
#include "Host/Host.h"
#include "Sprites/InkEffect.h"

void CRunApp::resetLayers() {
    computeOffsets();
    if (frame)
        for (const auto& layer : frame->layers)
            layer->resetPlanes(xOffset, yOffset);
    if (planeControls) {
        planeControls->x = xOffset;
        planeControls->y = yOffset;
    }
}

void CRunApp::setEffect(int32_t newEffect, int32_t newEffectParam) {
    effect = newEffect;
    effectParam = newEffectParam;
    if (mainSprite != nullptr) InkEffect::from(effect, effectParam).applyTo(*mainSprite);
}

void CRunApp::setTransparency(double factor) {
    if (mainSprite != nullptr) mainSprite->alpha = factor * alpha;
}

void CRunApp::initScreenZoom() {
    bZoom = false;
    scAngle = 0;
    scScale = scScaleX = scScaleY = 1;
    scXSpot = scXDest = gaCxWin / 2;
    scYSpot = scYDest = gaCyWin / 2;
}

void CRunApp::showCursor(int count) {
    cursorCount = count;
    if (host != nullptr) host->showPointer(count >= 0);
}

// The root centres the frame's visible area in its window.
void CRunApp::computeOffsets() {
    if (!isRoot() || !frame) {
        xOffset = yOffset = 0;
        return;
    }
    xOffset = static_cast<int>(gaCxWin / 2.0 - frame->leEditWinWidth / 2.0);
    yOffset = static_cast<int>(gaCyWin / 2.0 - frame->leEditWinHeight / 2.0);
}
