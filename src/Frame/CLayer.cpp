#include "Frame/CLayer.h"

#include <initializer_list>
#include <optional>

#include "Application/CRunApp.h"
#include "Application/CRunFrame.h"
#include "Host/Display.h"
#include "Host/Shape.h"
#include "Services/CFile.h"
#include "Sprites/InkEffect.h"

CLayer::CLayer(CRunApp* app) : app(app) {}

CLayer::~CLayer() {
    deletePlanes();
}

void CLayer::load(CFile& file) {
    dwOptions = file.readAInt();
    xCoef = file.readAInt() / 65536.0;
    yCoef = file.readAInt() / 65536.0;
    nBkdLOs = file.readAInt();
    nFirstLOIndex = file.readAInt();
    pName = file.readAString();

    backUp_dwOptions = dwOptions;
    backUp_xCoef = xCoef;
    backUp_yCoef = yCoef;
    backUp_nBkdLOs = nBkdLOs;
    backUp_nFirstLOIndex = nFirstLOIndex;
}

void CLayer::createPlanes(int xOffset, int yOffset) {
    deletePlanes();
    planeBack = std::make_unique<host::Container>();
    planeQuickDisplay = std::make_unique<host::Container>();
    planeSprites = std::make_unique<host::Container>();
    backDrawing_ = std::make_unique<host::Shape>();
    planeBack->addChild(backDrawing_.get());
    if (app->mainSprite != nullptr) {
        app->mainSprite->addChild(planeBack.get());
        app->mainSprite->addChild(planeQuickDisplay.get());
        app->mainSprite->addChild(planeSprites.get());
    }
    placePlanes(xOffset, yOffset);
    bVisible = true;
    setEffect(0, 0);
}

void CLayer::resetPlanes(int xOffset, int yOffset) {
    if (!planeBack) return;
    placePlanes(xOffset, yOffset);
    show();
}

// The planes show only the frame's visible area, whatever their offset.
void CLayer::placePlanes(int xOffset, int yOffset) {
    std::optional<host::ClipRect> clip;
    if (const CRunFrame* frame = app->frame.get())
        clip = host::ClipRect{static_cast<double>(x), static_cast<double>(y),
                              static_cast<double>(frame->leEditWinWidth),
                              static_cast<double>(frame->leEditWinHeight)};
    for (host::Container* plane : {planeBack.get(), planeQuickDisplay.get(), planeSprites.get()}) {
        plane->x = xOffset - x;
        plane->y = yOffset - y;
        plane->clip = clip;
    }
}

void CLayer::deletePlanes() {
    planeSprites.reset();
    planeQuickDisplay.reset();
    backDrawing_.reset();
    planeBack.reset();
}

void CLayer::reset() {
    dwOptions = backUp_dwOptions;
    xCoef = backUp_xCoef;
    yCoef = backUp_yCoef;
    nBkdLOs = backUp_nBkdLOs;
    nFirstLOIndex = backUp_nFirstLOIndex;
    x = 0;
    y = 0;
    // Hiding the layers flagged to hide is a step of its own at frame start.
    if (planeBack) {
        planeBack->visible = planeQuickDisplay->visible = planeSprites->visible = true;
        bVisible = true;
    }
}

void CLayer::show() {
    if (bVisible || !planeBack) return;
    planeBack->visible = planeQuickDisplay->visible = planeSprites->visible = true;
    bVisible = true;
}

void CLayer::hide() {
    if (!bVisible || !planeBack) return;
    planeBack->visible = planeQuickDisplay->visible = planeSprites->visible = false;
    bVisible = false;
}

void CLayer::setEffect(int /*effect*/, int /*effectParam*/) {
    if (!planeBack) return;
    const InkEffect ink = InkEffect::from(effect, effectParam);
    for (host::Container* plane : {planeBack.get(), planeQuickDisplay.get(), planeSprites.get()})
        ink.applyTo(*plane);
}

void CLayer::fillBack(int width, int height, int colour) {
    if (!backDrawing_) return;
    backDrawing_->graphics.clear();
    backDrawing_->graphics.fillRect(0, 0, width, height, static_cast<uint32_t>(colour) & 0xFFFFFF);
}

void CLayer::deleteBackObjects() {
    if (!planeBack) return;
    for (int i = planeBack->numChildren() - 1; i >= 0; --i) {
        host::DisplayObject* item = planeBack->childAt(i);
        if (item != backDrawing_.get()) planeBack->removeChild(item);
    }
}
