/*
 * Reads a layer record, keeps the layer's display planes placed under the window and answers
 * collision queries over its backdrops. backdrops_ owns the backdrops, while the obstacle,
 * platform and pasted lists hold plain pointers, so a pointer must leave those lists before its
 * backdrop is freed. Queries arrive relative to the window; adding the scroll offset turns them
 * into plane coordinates, then a box test discards misses and the backdrop's own test decides. The
 * planes may be null, and the methods that touch them check for that or create them first.
 */
#include "Frame/CLayer.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "Frame/AppDisplay.h"
#include "Frame/CBackInstance.h"
#include "Host/Display.h"
#include "Host/Shape.h"
#include "Services/CFile.h"
#include "Services/Int32.h"
#include "Sprites/CMask.h"
#include "Sprites/InkEffect.h"

namespace {

// Boxes overlap when they share an inner pixel; 64 bits keep the far edges
// of boxes near the int range exact.
bool overlaps(const CBackInstance& b, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    // Strict comparisons leave out boxes that only touch: a box at x 10 with width 20 ends at 30
    // and does not meet a rectangle whose left is 30.
    return b.x < right && int64_t{b.x} + b.width > left && b.y < bottom && int64_t{b.y} + b.height > top;
}

bool holds(const CBackInstance& b, int x, int y) {
    return b.x <= x && x < int64_t{b.x} + b.width && b.y <= y && y < int64_t{b.y} + b.height;
}

} // namespace

CLayer::CLayer(AppDisplay* app) : app(app) {}

CLayer::~CLayer() {
    // The planes go here, before the backdrops, which are destroyed as members after this body.
    deletePlanes();
}

void CLayer::load(CFile& file) {
    dwOptions = file.readAInt();
    // The coefficients are stored as 16.16 fixed point: 98304 becomes 1.5.
    xCoef = file.readAInt() / 65536.0;
    yCoef = file.readAInt() / 65536.0;
    nBkdLOs = file.readAInt();
    nFirstLOIndex = file.readAInt();
    pName = file.readAString();

    // These copies are what reset() restores after the live values have been changed at run time.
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
    // The background drawing goes in first, so backdrops added later lie above it.
    planeBack->addChild(backDrawing_.get());
    // Without a main container the planes still exist and can be filled, but are attached to
    // nothing. The order of the calls sets the stacking, with sprites on top.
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

void CLayer::scrollPlanes(double lx, double ly, int xOffset, int yOffset) {
    x = static_cast<int>(lx);
    y = static_cast<int>(ly);
    if (!planeBack) return;
    // Sets positions and the clip size from the truncated offset; the loop below then replaces the
    // positions with the exact ones. With lx 10.75 and xOffset 0, x is 10 while the plane sits at
    // -10.75 and its clip starts at 10.75.
    placePlanes(xOffset, yOffset);
    for (host::Container* plane : {planeBack.get(), planeQuickDisplay.get(), planeSprites.get()}) {
        plane->x = xOffset - lx;
        plane->y = yOffset - ly;
        if (plane->clip) {
            plane->clip->x = lx - xOffset;
            plane->clip->y = ly - yOffset;
        }
    }
}

// The planes show the window, whatever their offset: where the window is
// larger than the frame, what lies beside the frame shows too.
void CLayer::placePlanes(int xOffset, int yOffset) {
    // The clip is in the plane's own coordinates, so its corner is the negated plane position and
    // the two cancel out: the clipped area stays at the container's origin however far the layer
    // scrolls.
    const host::ClipRect clip{static_cast<double>(x) - xOffset, static_cast<double>(y) - yOffset,
                              static_cast<double>(app->gaCxWin), static_cast<double>(app->gaCyWin)};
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
    // The backdrops leave the lists; their items go with deleteBackObjects.
    pObstacles.clear();
    pPlatforms.clear();
    pLadders.clear();
    addedBackdrops.clear();
    // The backdrops are moved rather than freed, because their items must stay on the back plane
    // until deleteBackObjects(). The pointer lists were emptied above, so retired backdrops no
    // longer collide.
    for (auto& instance : backdrops_)
        retired_.push_back(std::move(instance));
    backdrops_.clear();
    // Hiding the layers flagged to hide is a step of its own at frame start.
    if (planeBack) {
        planeBack->visible = planeQuickDisplay->visible = planeSprites->visible = true;
        bVisible = true;
    }
}

void CLayer::show() {
    // bVisible mirrors the planes' visible flags; a repeated call, or one without planes, changes
    // nothing.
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

void CLayer::setBlendMode(host::BlendMode mode) {
    for (host::Container* plane : {planeBack.get(), planeQuickDisplay.get(), planeSprites.get()})
        if (plane) plane->blendMode = mode;
}

void CLayer::setTransform(const host::ColorTransform& transform) {
    for (host::Container* plane : {planeBack.get(), planeQuickDisplay.get(), planeSprites.get()})
        if (plane) plane->colorTransform = transform;
}

void CLayer::setAlpha(double alpha) {
    for (host::Container* plane : {planeBack.get(), planeQuickDisplay.get(), planeSprites.get()})
        if (plane) plane->alpha = alpha;
}

void CLayer::setHandCursor(bool on) {
    if (planeBack) planeBack->handCursor = on;
}

void CLayer::fillBack(int width, int height, int colour) {
    if (!backDrawing_) return;
    backDrawing_->graphics.clear();
    // The mask drops the top byte, so 0xFF102030 fills with 0x102030.
    backDrawing_->graphics.fillRect(0, 0, width, height, static_cast<uint32_t>(colour) & 0xFFFFFF);
}

void CLayer::deleteBackObjects() {
    // Comes before the plane check so that retired backdrops are freed even when there are no
    // planes.
    retired_.clear();
    if (!planeBack) return;
    // Runs from the last child down, since removing one shifts the indexes of those after it.
    for (int i = planeBack->numChildren() - 1; i >= 0; --i) {
        host::DisplayObject* item = planeBack->childAt(i);
        if (item != backDrawing_.get()) planeBack->removeChild(item);
    }
}

void CLayer::resetLevelBackground() {
    pObstacles.clear();
    pPlatforms.clear();
    pLadders.clear();
    addedBackdrops.clear();
    // The pointer lists are cleared first, so none of them is left pointing at a freed backdrop.
    backdrops_.clear();
    deleteBackObjects();
}

CBackInstance* CLayer::keepBackdrop(std::unique_ptr<CBackInstance> instance) {
    // The returned pointer stays valid when the vector grows, because only the owning pointers
    // move.
    backdrops_.push_back(std::move(instance));
    return backdrops_.back().get();
}

void CLayer::dropBackdrop(CBackInstance* instance) {
    auto it = std::find_if(backdrops_.begin(), backdrops_.end(),
                           [instance](const auto& kept) { return kept.get() == instance; });
    // Erasing frees the backdrop, so callers take it out of the other lists first; a pointer the
    // layer does not own is ignored.
    if (it != backdrops_.end()) backdrops_.erase(it);
}

void CLayer::addObstacle(CBackInstance* instance) {
    pObstacles.push_back(instance);
}

void CLayer::addPlatform(CBackInstance* instance) {
    pPlatforms.push_back(instance);
}

void CLayer::delObstacle(CBackInstance* instance) {
    // Removes every occurrence and does nothing when there is none; the backdrop itself stays
    // owned by backdrops_.
    std::erase(pObstacles, instance);
}

void CLayer::delPlatform(CBackInstance* instance) {
    std::erase(pPlatforms, instance);
}

void CLayer::addBackdrop(CBackInstance* instance) {
    addedBackdrops.push_back(instance);
}

void CLayer::addLadder(int left, int top, int right, int bottom) {
    pLadders.emplace_back(left, top, right, bottom);
}

void CLayer::ladderSub(int x1, int y1, int x2, int y2) {
    // The corners may come in any order: (50, 80) and (10, 20) give the area (10, 20) to (50, 80).
    // A ladder that meets it is removed whole, not trimmed.
    const CRect area(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    std::erase_if(pLadders, [&area](const CRect& ladder) { return ladder.intersectRect(area); });
}

const CRect* CLayer::getLadderAt(int px, int py) const {
    const int lx = int32::wrappingAdd(px, x), ly = int32::wrappingAdd(py, y);
    for (const CRect& ladder : pLadders)
        if (ladder.ptInRect(lx, ly)) return &ladder;
    return nullptr;
}

CBackInstance* CLayer::testPoint(int px, int py, int testType) {
    const int lx = int32::wrappingAdd(px, x), ly = int32::wrappingAdd(py, y);
    // The cheap box test runs first, so the backdrop's own test is asked only about points inside
    // its box. List order decides between overlapping backdrops.
    for (CBackInstance* b : testType == 0 ? pObstacles : pPlatforms)
        if (holds(*b, lx, ly) && b->testPoint(lx, ly)) return b;
    return nullptr;
}

CBackInstance* CLayer::testRect(int x1, int y1, int x2, int y2, int footBand, int testType) {
    x1 = int32::wrappingAdd(x1, x);
    x2 = int32::wrappingAdd(x2, x);
    y1 = int32::wrappingAdd(y1, y);
    y2 = int32::wrappingAdd(y2, y);
    // Done after the shift to plane coordinates: with y2 at 100 and a band of 8, only rows 92 to
    // 99 are tested.
    if (footBand != 0) y1 = int32::wrappingSub(y2, footBand);
    for (CBackInstance* b : testType == 0 ? pObstacles : pPlatforms)
        if (overlaps(*b, x1, y1, x2, y2) && b->testRect(x1, y1, x2, y2)) return b;
    return nullptr;
}

CBackInstance* CLayer::testMask(const CMask& mask, int mx, int my, int footBand, int testType) {
    // Takes the hot spot off to get the mask's corner: mx 100, x 50 and xSpot 16 give a left of
    // 134.
    const int left = int32::wrappingSub(int32::wrappingAdd(mx, x), mask.xSpot);
    const int top = int32::wrappingSub(int32::wrappingAdd(my, y), mask.ySpot);
    const int64_t right = int64_t{left} + mask.width, bottom = int64_t{top} + mask.height;
    // The band narrows only this box test; the backdrop receives the mask's full top and the band,
    // and applies the band itself.
    const int64_t boxTop = footBand != 0 ? bottom - footBand : top;
    for (CBackInstance* b : testType == 0 ? pObstacles : pPlatforms)
        if (overlaps(*b, left, boxTop, right, bottom) && b->testMask(mask, left, top, footBand)) return b;
    return nullptr;
}

bool CLayer::deleteAddedBackdropsAt(int px, int py, bool fine) {
    const int lx = int32::wrappingAdd(px, x), ly = int32::wrappingAdd(py, y);
    for (auto it = addedBackdrops.begin(); it != addedBackdrops.end(); ++it) {
        CBackInstance* b = *it;
        if (!holds(*b, lx, ly) || (fine && !b->testPoint(lx, ly))) continue;
        // The order matters: delInstance() needs the backdrop alive, and dropBackdrop() frees it
        // last. Erasing invalidates the iterator, which is harmless because the method returns at
        // once.
        b->delInstance(*this);
        addedBackdrops.erase(it);
        dropBackdrop(b);
        return true;
    }
    return false;
}

void CLayer::deleteAddedBackdrops() {
    std::vector<CBackInstance*> pasted;
    // Empties the member list before any backdrop is freed, so it holds no stale pointers while
    // the loop runs on the local copy.
    pasted.swap(addedBackdrops);
    for (CBackInstance* b : pasted) {
        b->delInstance(*this);
        dropBackdrop(b);
    }
}
