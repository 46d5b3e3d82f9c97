/*
 * Draws a numeric value as a row of digit images, as one line of text, or in a form supplied by
 * the derived class, chosen by type. A change sets bCounterChanged, and computeNewDisplay clears
 * it and runs the matching builder; while it is clear, modifOwnerDrawSprite just repositions what
 * exists. Digits and text are anchored by their bottom right corner at hoX, hoY. displayObjects
 * holds plain pointers to the items owned by bitmaps or textField, so it is refilled or emptied
 * when those change.
 */
#include "Objects/CValueDisplay.h"

#include <algorithm>

#include "Application/CRunApp.h"
#include "Application/CRunFrame.h"
#include "Banks/CFontBank.h"
#include "Banks/CImage.h"
#include "Banks/CImageBank.h"
#include "Frame/CLayer.h"
#include "Host/Bitmap.h"
#include "OI/CDefCounters.h"
#include "OI/CObjectCommon.h"
#include "RunLoop/CRun.h"
#include "Services/CRect.h"
#include "Services/CServices.h"
#include "Services/Utf.h"
#include "Sprites/InkEffect.h"

CValueDisplay::CValueDisplay() = default;

CValueDisplay::~CValueDisplay() {
    // Items leave their plane as they go.
    bitmaps.clear();
    textField.reset();
}

CDefCounters* CValueDisplay::def() const {
    return hoCommon != nullptr ? hoCommon->ocCounters.get() : nullptr;
}

// Any type other than double is read as an integer.
std::u16string CValueDisplay::valueText() const {
    if (rsValue.getType() == CValue::TYPE_DOUBLE) return CServices::doubleToString(rsValue.getDouble(), displayFlags);
    return CServices::intToString(rsValue.getInt(), displayFlags);
}

// Turns a frame coordinate into a plane coordinate: x 500 with the window at 300 and the layer at
// 10 gives 210. Callers therefore pass positions with the scroll still included.
double CValueDisplay::planeX(double x) const {
    return x - hoAdRunHeader->rhWindowX + (pLayer != nullptr ? pLayer->x : 0);
}

double CValueDisplay::planeY(double y) const {
    return y - hoAdRunHeader->rhWindowY + (pLayer != nullptr ? pLayer->y : 0);
}

CImage* CValueDisplay::image(int handle) const {
    return hoAdRunHeader->rhApp->imageBank->getImageFromHandle(handle);
}

// Must run before setEffect has any influence, as it sets hasItemList. Slots start empty and
// imageItem creates the nodes when they are first needed.
void CValueDisplay::prepareLists(size_t slots) {
    hasItemList = true;
    bitmaps.clear();
    bitmaps.resize(slots);
    deltaX.assign(slots, 0);
    displayObjects.clear();
}

// Remembers the depth of the first digit so that nodes added by a rebuild join the existing ones.
// Without a first item the earlier nIndex stands.
void CValueDisplay::takeIndexFromFirstItem() {
    if (bitmaps.empty() || !bitmaps[0] || plane == nullptr) return;
    nIndex = plane->getChildIndex(bitmaps[0].get());
    if (nIndex >= plane->numChildren()) nIndex = std::max(plane->numChildren() - 1, 0);
}

// Returns the node of slot k, reusing an existing one so that a changed value does not recreate
// the whole row. Both lists grow together, which lets buildDigits write deltaX[k] straight after
// the call.
host::BitmapNode& CValueDisplay::imageItem(size_t k) {
    if (k >= bitmaps.size()) bitmaps.resize(k + 1);
    if (k >= deltaX.size()) deltaX.resize(k + 1, 0);
    if (!bitmaps[k]) {
        bitmaps[k] = std::make_unique<host::BitmapNode>();
        if (plane != nullptr) {
            if (nIndex < 0)
                plane->addChild(bitmaps[k].get());
            else
                plane->addChildAt(bitmaps[k].get(), nIndex);
        }
    }
    return *bitmaps[k];
}

// Frees the digits left over when a number gets shorter: going from three digits to two empties
// slot 2. displayObjects is then rebuilt, since it could still point at freed nodes.
void CValueDisplay::dropItemsFrom(size_t k) {
    for (size_t i = k; i < bitmaps.size(); ++i)
        bitmaps[i].reset();
    displayObjects.clear();
    for (size_t i = 0; i < k && i < bitmaps.size(); ++i)
        displayObjects.push_back(bitmaps[i].get());
}

void CValueDisplay::setFirstDisplayObject(host::DisplayObject* item) {
    displayObjects.clear();
    if (item != nullptr) displayObjects.push_back(item);
}

// ---------------------------------------------------------------------------
// Display operations

int CValueDisplay::getChildIndex() {
    if (!bShown || displayObjects.empty() || plane == nullptr) return -1;
    return plane->getChildIndex(displayObjects[0]);
}

void CValueDisplay::setChildIndex(int index) {
    if (plane == nullptr) return;
    const int count = plane->numChildren();
    // The inner max keeps the range valid for std::clamp when the plane is empty.
    index = std::clamp(index, 0, std::max(count - 1, 0));
    for (host::DisplayObject* item : displayObjects)
        plane->setChildIndex(item, index);
}

int CValueDisplay::getChildMaxIndex() {
    return pLayer != nullptr && pLayer->planeSprites ? pLayer->planeSprites->numChildren() : 0;
}

void CValueDisplay::showSprite() {
    if (def() == nullptr || bShown) return;
    bShown = true;
    // Forces a rebuild, because the builders are what carry bShown to the items. A deleted display
    // just records the state.
    bCounterChanged = true;
    if (!bDeleted) computeNewDisplay();
}

void CValueDisplay::hideSprite() {
    if (def() == nullptr || !bShown) return;
    bShown = false;
    bCounterChanged = true;
    if (!bDeleted) computeNewDisplay();
}

void CValueDisplay::handle() {
    if (ros) ros->handle();
    if (roc && roc->rcChanged) {
        roc->rcChanged = false;
        modif();
    }
}

void CValueDisplay::modif() {
    if (ros)
        ros->modifRoutine();
    else
        modifOwnerDrawSprite(hoX, hoY);
}

void CValueDisplay::display() {
    if (ros)
        ros->displayRoutine();
    else
        modifOwnerDrawSprite(hoX, hoY);
}

// The position arguments are ignored, as the builders read hoX and hoY. The plane and nIndex must
// be set before the digits are built, because imageItem inserts new nodes there.
void CValueDisplay::addOwnerDrawSprite(int /*x*/, int /*y*/, int layer, bool quick, bool visible, int index) {
    if (def() == nullptr) return;
    nLayer = layer;
    bQuickDisplay = quick;
    bShown = visible;
    const auto& layers = hoAdRunHeader->rhFrame->layers;
    pLayer = layer >= 0 && static_cast<size_t>(layer) < layers.size() ? layers[static_cast<size_t>(layer)].get()
                                                                       : nullptr;
    plane = pLayer == nullptr ? nullptr
            : quick           ? pLayer->planeQuickDisplay.get()
                              : pLayer->planeSprites.get();
    nIndex = index;
    if (plane != nullptr && nIndex >= plane->numChildren()) nIndex = std::max(plane->numChildren() - 1, 0);
    // Without this computeNewDisplay would return at once and leave the new display empty.
    bCounterChanged = true;
    if (type == CDefCounters::CTA_DIGITS) {
        computeNewDisplay();
    } else if (type == CDefCounters::CTA_TEXT) {
        textField = std::make_unique<host::TextField>();
        // A value is one line, however narrow its box.
        textField->multiline = false;
        textField->wordWrap = false;
        computeNewDisplay();
        if (plane != nullptr) {
            if (index < 0)
                plane->addChild(textField.get());
            else
                plane->addChildAt(textField.get(), index);
        }
    } else {
        createOwn(index);
    }
    bDeleted = false;
}

void CValueDisplay::modifOwnerDrawSprite(int /*x*/, int /*y*/) {
    if (bDeleted || def() == nullptr) return;
    if (bCounterChanged) {
        computeNewDisplay();
        // The builders also position their items, so no separate move is needed.
        return;
    }
    if (type == CDefCounters::CTA_DIGITS)
        moveDigits();
    else if (type == CDefCounters::CTA_TEXT)
        placeText();
    else
        moveOwn();
}

// Returns the depth for a later addOwnerDrawSprite, or -1 when there is nothing to delete, which
// that method takes as a request to append. The index is read before the items are freed.
int CValueDisplay::delSprite() {
    if (def() == nullptr || bDeleted) return -1;
    int index = 0;
    if (type == CDefCounters::CTA_DIGITS) {
        if (!bitmaps.empty() && bitmaps[0] && plane != nullptr)
            index = std::max(plane->getChildIndex(bitmaps[0].get()), 0);
        for (auto& item : bitmaps)
            item.reset();
    } else if (type == CDefCounters::CTA_TEXT) {
        if (textField && plane != nullptr) index = plane->getChildIndex(textField.get());
        textField.reset();
    } else if (!removeOwn(&index)) {
        index = 0;
    }
    // The items are gone, so the plain pointers to them must go too.
    displayObjects.clear();
    bDeleted = true;
    return index;
}

double CValueDisplay::setEffect(int effect, int effectParam) {
    // Returns 0 and stores nothing until prepareLists has run.
    if (!hasItemList) return 0;
    const InkEffect ink = InkEffect::from(effect, effectParam);
    alpha = ink.alpha;
    for (host::DisplayObject* item : displayObjects)
        ink.applyTo(*item);
    return alpha;
}

void CValueDisplay::setTransparency(double t) {
    for (host::DisplayObject* item : displayObjects)
        item->alpha = t * alpha;
}

// ---------------------------------------------------------------------------
// Rebuilds

void CValueDisplay::computeNewDisplay() {
    if (!bCounterChanged) return;
    // Cleared before building, so a change flagged during the build is kept for the next update.
    bCounterChanged = false;
    if (type == CDefCounters::CTA_DIGITS)
        buildDigits();
    else if (type == CDefCounters::CTA_TEXT)
        buildText();
    else
        buildOwn();
}

// Lays the digits out from right to left. For 42 with images 10 wide, the 2 comes first with A =
// 10 and stands at hoX - 10, then the 4 with A = 20 stands at hoX - 20; W is 20. The first pass is
// needed for H, which aligns the row's top before any item is placed.
void CValueDisplay::buildDigits() {
    const CDefCounters& d = *def();
    const std::u16string text = valueText();
    takeIndexFromFirstItem();
    // Gives null for a character without a digit index, frame or loaded image. Both passes skip
    // such characters, so the measured width matches the row drawn.
    auto imageOf = [&](char16_t c) -> CImage* {
        const int index = CDefCounters::digitIndex(c);
        if (index < 0 || index >= static_cast<int>(d.frames.size())) return nullptr;
        CImage* img = image(d.frames[static_cast<size_t>(index)]);
        return img != nullptr && img->img ? img : nullptr;
    };
    int W = 0, H = 0;
    for (auto it = text.rbegin(); it != text.rend(); ++it)
        if (CImage* img = imageOf(*it)) {
            W += img->width;
            H = std::max(H, img->height);
        }
    // The hot spot equals the full size, which puts the object's position at the bottom right
    // corner of the row.
    hoImgXSpot = W;
    hoImgYSpot = H;
    hoImgWidth = W;
    hoImgHeight = H;
    size_t k = 0;
    int A = 0;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        CImage* img = imageOf(*it);
        if (img == nullptr) continue;
        A += img->width;
        host::BitmapNode& item = imageItem(k);
        deltaX[k] = A;
        item.bitmap = img->img.get();
        item.x = planeX(hoX - A);
        item.y = planeY(hoY - H);
        item.visible = bShown;
        ++k;
    }
    dropItemsFrom(k);
}

// Stops at the first empty slot, since dropItemsFrom leaves the used slots at the front. The
// distances saved by buildDigits make a move possible without looking up images.
void CValueDisplay::moveDigits() {
    for (size_t k = 0; k < bitmaps.size() && bitmaps[k]; ++k) {
        bitmaps[k]->x = planeX(hoX - deltaX[k]);
        bitmaps[k]->y = planeY(hoY - hoImgYSpot);
    }
}

void CValueDisplay::buildText() {
    if (!textField) return;
    const CDefCounters& d = *def();
    const std::u16string text = valueText();
    textField->width = rsBoxCx;
    textField->height = rsBoxCy;
    textField->visible = bShown;
    const CFontInfo font =
        hoAdRunHeader->rhApp->fontBank->getFontInfoFromHandle(rsFont == -1 ? d.odFont : rsFont);
    format = font.getTextFormat();
    format.align = host::TextAlign::Right;
    format.rgb = static_cast<uint32_t>(rsColor1) & 0xFFFFFF;
    if (bShown) {
        textField->setText(utf::toUtf8(text));
        textField->setFormat(format);
    } else {
        // Whether a hidden field still holds its text is decided by keepsTextWhenHidden; otherwise
        // it is emptied.
        textField->setText(keepsTextWhenHidden() ? utf::toUtf8(text) : std::string());
    }
    // Comes after the text and format are set, as the vertical centring uses the measured text
    // height.
    placeText();
    hoImgXSpot = rsBoxCx;
    hoImgYSpot = rsBoxCy;
    hoImgWidth = rsBoxCx;
    hoImgHeight = rsBoxCy;
    setFirstDisplayObject(textField.get());
}

// Puts the box's right edge at hoX and centres the text in its height. With hoY 200, a box 30 high
// and a text 16 high, the top is 200 - 15 - 8 = 177 before scroll and layer offsets.
void CValueDisplay::placeText() {
    if (!textField) return;
    textField->x = planeX(static_cast<double>(hoX) - rsBoxCx);
    textField->y = planeY(hoY - rsBoxCy / 2.0 - textField->textHeight() / 2);
}

// ---------------------------------------------------------------------------
// Colour and font

void CValueDisplay::setFontColor(int rgb) {
    rsColor1 = rgb;
    modif();
    // Together with rcChanged this has the next handle rebuild the display in the new colour.
    bCounterChanged = true;
    if (roc) roc->rcChanged = true;
}

// Empty for displays that are not text, which have no font to report.
std::optional<CFontInfo> CValueDisplay::getFont() {
    const CDefCounters* d = def();
    if (d == nullptr || d->odDisplayType != CDefCounters::CTA_TEXT) return std::nullopt;
    return hoAdRunHeader->rhApp->fontBank->getFontInfoFromHandle(rsFont == -1 ? d->odFont : rsFont);
}

void CValueDisplay::setFont(const CFontInfo& info, const CRect* rect) {
    if (def() == nullptr || type != CDefCounters::CTA_TEXT) return;
    rsFont = hoAdRunHeader->rhApp->fontBank->addFont(info);
    if (rect != nullptr) {
        rsBoxCx = hoImgWidth = rect->right - rect->left;
        rsBoxCy = hoImgHeight = rect->bottom - rect->top;
        if (textField && !bDeleted) {
            // The box size is already updated here, so the new field is built with it, at the
            // depth the old one had.
            const int index = delSprite();
            addOwnerDrawSprite(hoX, hoY, nLayer, bQuickDisplay, bShown, index);
        }
    }
    // Set before modif so that its update rebuilds with the new font instead of just moving the
    // field.
    bCounterChanged = true;
    modif();
    if (roc) roc->rcChanged = true;
}
