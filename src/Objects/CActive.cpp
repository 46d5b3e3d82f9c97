/*
 * Drives the display item of an active object on its layer's sprite plane. addSprite creates the
 * bitmap, points displayObject at it and leaves place, scale and rotation to modifSprite. Once a
 * hand pointer is asked for, a wrapper takes the bitmap's place on the plane; from then on
 * position, alpha and visibility go through displayObject, while picture, scale and rotation still
 * go to bitmap. handle advances the object and redraws it when rcChanged is set.
 */
#include "Objects/CActive.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Application/CRunApp.h"
#include "Application/CRunFrame.h"
#include "Banks/CImage.h"
#include "Banks/CImageBank.h"
#include "Frame/CLayer.h"
#include "Host/Bitmap.h"
#include "RunLoop/CRun.h"
#include "Services/Angles.h"
#include "Sprites/InkEffect.h"

namespace {

// An active's display item takes its memory from the record pools, beside
// the object's own records, which a step writes together with it.
struct PooledBitmapNode final : host::BitmapNode, PooledRecord {};

} // namespace

CActive::CActive() = default;
CActive::~CActive() = default;

host::Container* CActive::plane() const {
    return pLayer != nullptr ? pLayer->planeSprites.get() : nullptr;
}

void CActive::addSprite(int x, int y, int imageHandle, int layer, bool visible) {
    nLayer = layer;
    // A layer number outside the list leaves pLayer null: the bitmap is still made, but it joins
    // no plane.
    const auto& layers = hoAdRunHeader->rhFrame->layers;
    pLayer = layer >= 0 && static_cast<size_t>(layer) < layers.size()
                 ? layers[static_cast<size_t>(layer)].get()
                 : nullptr;
    bitmap = std::make_unique<PooledBitmapNode>();
    // Must be set before setEffect, which applies the ink only when there is a displayObject.
    displayObject = bitmap.get();
    image = hoAdRunHeader->rhApp->imageBank->getImageFromHandle(imageHandle);
    setEffect(ros->rsEffect, ros->rsEffectParam);
    bShown = visible;
    bitmap->visible = visible;
    if (image != nullptr && image->img) bitmap->bitmap = image->img.get();
    if (host::Container* p = plane()) p->addChild(bitmap.get());
    modifSprite(x, y, imageHandle, 1, 1, roc->rcAngle);
    // Comes last because the wrapper copies the bitmap's finished place and state. bHandCursor
    // survives delSprite, so a display made anew gets its wrapper back here.
    setHandCursor(bHandCursor);
}

void CActive::modifSprite(int x, int y, int imageHandle, double scaleX, double scaleY, double angle) {
    if (!bitmap) return;
    CImageBank& bank = *hoAdRunHeader->rhApp->imageBank;
    image = bank.getImageFromHandle(imageHandle);
    bitmap->scaleX = scaleX;
    bitmap->scaleY = scaleY;
    // The host turns clockwise; the object's angle counts counter-clockwise.
    bitmap->rotation = 360 - angle;

    const double layerX = pLayer != nullptr ? pLayer->x : 0;
    const double layerY = pLayer != nullptr ? pLayer->y : 0;
    // The unturned case uses the hot spot stored in the object. The turned case asks the bank for
    // the hot spot at the current scale but at angle 0, since the turn is worked out here.
    if (angle == 0) {
        // In doubles: a position near the end of the int range stays exact.
        displayObject->x = static_cast<double>(x) - hoImgXSpot + layerX;
        displayObject->y = static_cast<double>(y) - hoImgYSpot + layerY;
    } else {
        // Turned about the hot spot, which stays at (x, y).
        double hx = 0, hy = 0;
        if (auto info = bank.getImageInfoEx(roc->rcImage, 0, roc->rcScaleX, roc->rcScaleY)) {
            hx = info->xSpot;
            hy = info->ySpot;
        }
        const double dx = -hx, dy = -hy;
        const auto [c, s] = cosSinDegrees(angle);
        // Example: hot spot (10, 0) at angle 90 gives dx = -10, c = 0 and s = 1, so the item's
        // origin goes to (x, y + 10) before the layer offset.
        displayObject->x = x + dx * c + dy * s + layerX;
        displayObject->y = y + dy * c - dx * s + layerY;
    }
    // When the handle has no picture, the bitmap keeps the one it had.
    if (image != nullptr && image->img) bitmap->bitmap = image->img.get();
    bitmap->smoothing = ros && (ros->rsFlags & CRSpr::RSFLAG_ROTATE_ANTIA) != 0;
}

double CActive::setEffect(int effect, int effectParam) {
    const InkEffect ink = InkEffect::from(effect, effectParam);
    alpha = ink.alpha;
    if (displayObject != nullptr) ink.applyTo(*displayObject);
    return alpha;
}

void CActive::setTransparency(double t) {
    // t scales the alpha of the ink effect instead of replacing it: 0.5 on an effect of 0.5 gives
    // 0.25, and t = 1 brings the effect's own alpha back.
    if (displayObject != nullptr) displayObject->alpha = t * alpha;
}

void CActive::showSprite() {
    bShown = true;
    if (displayObject != nullptr) displayObject->visible = true;
}

void CActive::hideSprite() {
    bShown = false;
    if (displayObject != nullptr) displayObject->visible = false;
}

void CActive::setHandCursor(bool on) {
    // Switching off keeps the wrapper, so switching on again only has to set the flags.
    if (!on) {
        if (sprite) {
            sprite->handCursor = false;
            bHandCursor = false;
        }
        return;
    }
    if (!bitmap) return;
    if (sprite) {
        sprite->handCursor = true;
        bHandCursor = true;
        return;
    }
    host::Container* p = plane();
    // Read before the bitmap goes into the wrapper, so that the wrapper can be inserted at the
    // same depth.
    int index = getChildIndex();
    if (p != nullptr && index >= p->numChildren()) index = std::max(p->numChildren() - 1, 0);
    sprite = std::make_unique<host::Container>();
    // The wrapper takes the bitmap's place, transform and state; the
    // bitmap keeps its scale and rotation inside it.
    sprite->x = bitmap->x;
    sprite->y = bitmap->y;
    sprite->alpha = bitmap->alpha;
    sprite->visible = bitmap->visible;
    sprite->blendMode = bitmap->blendMode;
    sprite->colorTransform = bitmap->colorTransform;
    // The wrapper now carries these; left on the bitmap too they would act twice, an alpha of 0.5
    // showing as 0.25.
    bitmap->blendMode = host::BlendMode::Normal;
    bitmap->colorTransform.reset();
    bitmap->alpha = 1;
    bitmap->visible = true;
    bitmap->x = 0;
    bitmap->y = 0;
    sprite->handCursor = true;
    sprite->addChild(bitmap.get());
    if (p != nullptr) p->addChildAt(sprite.get(), std::max(index, 0));
    displayObject = sprite.get();
    bHandCursor = true;
}

int CActive::getChildIndex() {
    host::Container* p = plane();
    return p != nullptr && displayObject != nullptr ? p->getChildIndex(displayObject) : -1;
}

int CActive::getChildMaxIndex() {
    host::Container* p = plane();
    return p != nullptr ? p->numChildren() : 0;
}

void CActive::setChildIndex(int index) {
    host::Container* p = plane();
    const int count = p != nullptr ? p->numChildren() : 0;
    // The upper limit comes first: an empty plane gives -1 here, which the next line turns into 0.
    if (index >= count) index = count - 1;
    if (index < 0) index = 0;
    if (displayObject != nullptr && p != nullptr) p->setChildIndex(displayObject, index);
}

int CActive::delSprite() {
    if (displayObject == nullptr) return 0;
    const int index = getChildIndex();
    // The plane and the wrapper hold plain pointers, so the item leaves the plane before it is
    // freed, and the wrapper is freed before the bitmap inside it.
    displayObject->removeFromParent();
    sprite.reset();
    bitmap.reset();
    displayObject = nullptr;
    return index;
}

void CActive::modif() {
    if (ros) ros->modifRoutine();
}

void CActive::prefetchDisplay() const {
    // The lines a step writes: the place and transform, and the picture.
    if (!bitmap) return;
    prefetchBytes(&bitmap->x, 1);
    prefetchBytes(&bitmap->bitmap, 1);
}

void CActive::handle() {
    if (ros) {
        ros->handle();
    } else if (rom) {
        rom->move();
    }
    if (roc && roc->rcChanged) {
        // Cleared before the redraw, so that a change flagged during modif is kept for the next
        // call.
        roc->rcChanged = false;
        modif();
    }
}
