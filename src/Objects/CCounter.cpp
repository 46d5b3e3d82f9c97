/*
 * Holds a counter's value within its bounds and draws it as a bar or as a picture chosen by value.
 * init takes over the display settings, bounds and first value; later changes of the value go
 * through cpt_Change, which clamps it and asks for a redraw. buildOwn, moveOwn, createOwn and
 * removeOwn handle the bar and picture types and return false for the others, leaving those to the
 * caller. The bounds are kept both as integers and as doubles, because the value can turn from one
 * into the other.
 */
#include "Objects/CCounter.h"

#include "Sprites/InkEffect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Application/CRunApp.h"
#include "Banks/CImage.h"
#include "Frame/CLayer.h"
#include "Host/Bitmap.h"
#include "Host/Shape.h"
#include "OI/CDefCounter.h"
#include "OI/CDefCounters.h"
#include "OI/CObjectCommon.h"
#include "RunLoop/CObjInfo.h"
#include "RunLoop/CRun.h"
#include "Services/Int32.h"
#include "Sprites/CRSpr.h"

CCounter::CCounter() = default;
CCounter::~CCounter() = default;

void CCounter::init(CObjectCommon* /*common*/, CCreateObjectInfo* /*cob*/) {
    rsFont = -1;
    rsColor1 = rsColor2 = 0;
    if (const CDefCounters* d = def()) {
        rsBoxCx = hoImgWidth = d->odCx;
        rsBoxCy = hoImgHeight = d->odCy;
        displayFlags = d->odDisplayFlags;
        type = d->odDisplayType;
        switch (type) {
        case CDefCounters::CTA_TEXT:
            rsColor1 = d->ocColor1;
            prepareLists(1);
            break;
        case CDefCounters::CTA_VBAR:
        case CDefCounters::CTA_HBAR:
            rsColor1 = d->ocColor1;
            rsColor2 = d->ocColor2;
            prepareLists(1);
            break;
        case CDefCounters::CTA_DIGITS:
            prepareLists(32);
            break;
        case CDefCounters::CTA_ANIM:
            prepareLists(1);
            break;
        default:
            break;
        }
    } else {
        hoImgWidth = hoImgHeight = 1;
        type = 0;
    }
    // Without a value block the counter starts at 0 and takes any integer
    // from 0 up, so that at 0 its bar is empty and its picture the first.
    const auto* block = hoCommon != nullptr ? dynamic_cast<const CDefCounter*>(hoCommon->ocObject.get()) : nullptr;
    rsMini = block != nullptr ? block->ctMini : 0;
    rsMaxi = block != nullptr ? block->ctMaxi : std::numeric_limits<int32_t>::max();
    rsMiniDouble = rsMini;
    rsMaxiDouble = rsMaxi;
    // This also makes the value an integer, so cpt_Change works in whole numbers until cpt_ToFloat
    // turns it into a double.
    rsValue.forceInt(block != nullptr ? block->ctInit : 0);
    bCounterChanged = true;
}

void CCounter::changed() {
    bCounterChanged = true;
    if (roc) roc->rcChanged = true;
}

// The type of the stored value, not of the argument, decides the arithmetic: an integer counter
// takes a double through getInt. With bounds 0 to 10, 15 becomes 10, and a counter already at 10
// returns without a redraw. A caller that wants a fraction kept must call cpt_ToFloat first, as
// cpt_Add does.
void CCounter::cpt_Change(CValue& value) {
    if (rsValue.getType() == CValue::TYPE_INT) {
        int32_t n = value.getInt();
        // The minimum is applied first, so if the bounds are crossed the maximum wins: with 10 and
        // 5, 7 becomes 10 and then 5.
        if (n < rsMini) n = rsMini;
        if (n > rsMaxi) n = rsMaxi;
        if (n == rsValue.getInt()) return;
        rsValue.forceInt(n);
    } else {
        double x = value.getType() == CValue::TYPE_STRING ? 0 : value.getDouble();
        if (x < rsMiniDouble) x = rsMiniDouble;
        if (x > rsMaxiDouble) x = rsMaxiDouble;
        if (x == rsValue.getDouble()) return;
        rsValue.forceDouble(x);
    }
    bCounterChanged = true;
    modifOwnerDrawSprite(hoX, hoY);
    if (roc) roc->rcChanged = true;
}

// Brings counter and operand to a common type. An operand that is not an integer turns an integer
// counter into a double, and it stays one afterwards. With a double counter, an integer operand is
// converted in place, so the caller's value changes type.
void CCounter::cpt_ToFloat(CValue& value) {
    if (rsValue.getType() == CValue::TYPE_INT) {
        if (value.getType() == CValue::TYPE_INT) return;
        rsValue.forceDouble(rsValue.getInt());
        changed();
    } else if (value.getType() == CValue::TYPE_INT) {
        value.forceDouble(value.getInt());
    }
}

void CCounter::cpt_Add(CValue& value) {
    cpt_ToFloat(value);
    // Worked out in a copy, because cpt_Change compares the result with the value still in
    // rsValue; adding in place would make every change look like none.
    CValue sum;
    sum.forceValue(rsValue);
    sum.add(value);
    cpt_Change(sum);
}

void CCounter::cpt_Sub(CValue& value) {
    cpt_ToFloat(value);
    CValue difference;
    difference.forceValue(rsValue);
    difference.sub(value);
    cpt_Change(difference);
}

void CCounter::cpt_SetMin(CValue& value) {
    rsMini = value.getInt();
    rsMiniDouble = value.getType() == CValue::TYPE_STRING ? 0 : value.getDouble();
    // The present value goes through cpt_Change again to meet the new bound: 3 under a new minimum
    // of 5 becomes 5.
    CValue present;
    present.forceValue(rsValue);
    cpt_Change(present);
}

void CCounter::cpt_SetMax(CValue& value) {
    rsMaxi = value.getInt();
    rsMaxiDouble = value.getType() == CValue::TYPE_STRING ? 0 : value.getDouble();
    // Same pass for the upper bound: 8 under a new maximum of 5 becomes 5.
    CValue present;
    present.forceValue(rsValue);
    cpt_Change(present);
}

CValue CCounter::cpt_GetMin() const {
    // Given in the type the value has now, so a minimum set to 2.5 reads as 2.5 only while the
    // counter holds a double.
    CValue v;
    if (rsValue.getType() == CValue::TYPE_INT)
        v.forceInt(rsMini);
    else
        v.forceDouble(rsMiniDouble);
    return v;
}

CValue CCounter::cpt_GetMax() const {
    CValue v;
    if (rsValue.getType() == CValue::TYPE_INT)
        v.forceInt(rsMaxi);
    else
        v.forceDouble(rsMaxiDouble);
    return v;
}

void CCounter::cpt_SetColor1(int rgb) {
    rsColor1 = rgb;
    changed();
}

void CCounter::cpt_SetColor2(int rgb) {
    rsColor2 = rgb;
    changed();
}

// ---------------------------------------------------------------------------
// Bars and the image chosen by value

bool CCounter::isBar() const {
    return type == CDefCounters::CTA_VBAR || type == CDefCounters::CTA_HBAR;
}

bool CCounter::buildOwn() {
    if (isBar()) {
        buildBar();
        return true;
    }
    if (type == CDefCounters::CTA_ANIM) {
        buildImage();
        return true;
    }
    return false;
}

void CCounter::buildImage() {
    const CDefCounters& d = *def();
    const int n = static_cast<int>(d.frames.size());
    // The integer form of the value picks the picture. Holding it in a double keeps the
    // subtraction and product below from overflowing an int.
    const double v = rsValue.getInt();
    int f = 0;
    // Equal or crossed bounds leave f at 0, which also avoids a division by zero. With 5 frames,
    // bounds 0 to 10 and value 4, f is 4 * 5 / 10 = 2 and frames[1] is shown.
    if (rsMaxi > rsMini)
        f = int32::wrapTruncate(
            std::min((v - rsMini) * n / (static_cast<double>(rsMaxi) - rsMini), double(n - 1)));
    rsOldFrame = f;
    host::BitmapNode* item = !bitmaps.empty() ? bitmaps[0].get() : nullptr;
    // A value far below the bounds wraps the position round, maybe past the
    // list: no picture there.
    const int64_t shown = f > 0 ? int64_t{f} - 1 : 0;
    // The test against n also covers an empty list, where shown is 0 and nothing may be indexed.
    CImage* img = shown < n ? image(d.frames[static_cast<size_t>(shown)]) : nullptr;
    if (img == nullptr || !img->img) {
        // No image to show: the box stays.
        if (item != nullptr) item->bitmap = nullptr;
        setFirstDisplayObject(item);
        return;
    }
    // Box and hot spot follow the picture; moveOwn later relies on the hot spot stored here.
    hoImgWidth = img->width;
    hoImgHeight = img->height;
    hoImgXSpot = img->xSpot;
    hoImgYSpot = img->ySpot;
    if (item != nullptr) {
        item->bitmap = img->img.get();
        item->x = planeX(hoX - img->xSpot);
        item->y = planeY(hoY - img->ySpot);
        item->visible = bShown;
        const CObjInfo* info = hoOiList;
        // The low 16 bits of the ink effect tell whether it is a blend; for other effects the
        // picture is opaque.
        item->alpha = info != nullptr && (info->oilInkEffect & 0xFFFF) == CRSpr::BOP_BLEND
                          ? InkEffect::opacityOf(info->oilEffectParam)
                          : 1;
    }
    setFirstDisplayObject(item);
}

void CCounter::buildBar() {
    const CDefCounters& d = *def();
    const bool horizontal = type == CDefCounters::CTA_HBAR;
    const int W = rsBoxCx, H = rsBoxCy;
    const int len = horizontal ? W : H;
    const double v = rsValue.getInt();
    // Length of the filled part in pixels: a scale 200 long with bounds 0 to 50 and value 20 gives
    // 20 * 200 / 50 = 80. Without a positive range it is 0.
    const int L =
        rsMaxi > rsMini ? int32::wrapTruncate((v - rsMini) * len / (static_cast<double>(rsMaxi) - rsMini)) : 0;
    rsOldFrame = L;
    hoImgXSpot = hoImgYSpot = 0;
    hoImgWidth = W;
    hoImgHeight = H;
    // The box above is set even when there is no shape to draw into.
    if (!shape) return;
    shape->graphics.clear();
    shape->x = planeX(hoX);
    shape->y = planeY(hoY);
    shape->visible = bShown;
    setFirstDisplayObject(shape.get());

    // An inverse bar grows from the right or bottom edge: with W = 200 and L = 80 it starts at x =
    // 120.
    const bool inverse = (displayFlags & CDefCounters::BARFLAG_INVERSE) != 0;
    double x = 0, y = 0, w = W, h = H;
    if (horizontal) {
        w = L;
        if (inverse) x = static_cast<double>(W) - L;
    } else {
        h = L;
        if (inverse) y = static_cast<double>(H) - L;
    }
    if (d.ocFillType == CDefCounters::FILLTYPE_SOLID) {
        shape->graphics.fillRect(x, y, w, h, static_cast<uint32_t>(rsColor1) & 0xFFFFFF);
    } else if (d.ocFillType == CDefCounters::FILLTYPE_GRADIENT) {
        // The part of the whole gradient that the bar's length covers,
        // multiplied before it is divided so that exact parts stay exact; a
        // bar scale of no length shows the first colour.
        const int c1 = rsColor1;
        // One colour channel at the bar's tip, put back at its bit position. From a = 0 to b =
        // 200, with L = 80 and len = 200, it is 200 * 80 / 200 = 80.
        auto channel = [&](int shift) {
            const int a = (c1 >> shift) & 255, b = (rsColor2 >> shift) & 255;
            const double part = len != 0 ? static_cast<double>(b - a) * L / len : 0;
            return (int32::wrapTruncate(a + part) & 255) << shift;
        };
        int first = c1 & 0xFFFFFF;
        int second = channel(16) | channel(8) | channel(0);
        // The zero end of an inverse bar is at the far side of the box, so the colours swap to
        // keep rsColor1 there.
        if (inverse) std::swap(first, second);
        host::Gradient g;
        g.rgb1 = static_cast<uint32_t>(first);
        g.rgb2 = static_cast<uint32_t>(second);
        // The gradient box starts where the bar starts.
        g.boxX = x;
        g.boxY = y;
        g.boxWidth = w;
        g.boxHeight = h;
        g.vertical = d.ocGradientFlags != 0;
        shape->graphics.fillGradient(x, y, w, h, g);
    }
}

bool CCounter::moveOwn() {
    if (isBar()) {
        // The rectangle was drawn relative to the shape, so moving the shape is enough and nothing
        // is redrawn.
        if (shape) {
            shape->x = planeX(hoX);
            shape->y = planeY(hoY);
        }
        return true;
    }
    if (type == CDefCounters::CTA_ANIM) {
        if (!bitmaps.empty() && bitmaps[0]) {
            bitmaps[0]->x = planeX(hoX - hoImgXSpot);
            bitmaps[0]->y = planeY(hoY - hoImgYSpot);
        }
        return true;
    }
    return false;
}

bool CCounter::createOwn(int index) {
    host::DisplayObject* item = nullptr;
    if (isBar()) {
        shape = std::make_unique<host::Shape>();
        item = shape.get();
    } else if (type == CDefCounters::CTA_ANIM) {
        if (bitmaps.empty()) bitmaps.resize(1);
        bitmaps[0] = std::make_unique<host::BitmapNode>();
        item = bitmaps[0].get();
    } else {
        return false;
    }
    // The item must already be in shape or bitmaps, because buildBar and buildImage draw into the
    // one they find there.
    computeNewDisplay();
    if (plane != nullptr) {
        if (index < 0)
            plane->addChild(item);
        else
            plane->addChildAt(item, index);
    }
    return true;
}

bool CCounter::removeOwn(int* index) {
    host::DisplayObject* item = isBar() ? static_cast<host::DisplayObject*>(shape.get())
                                : type == CDefCounters::CTA_ANIM && !bitmaps.empty() ? bitmaps[0].get()
                                                                                     : nullptr;
    // Other types leave before *index is written, so the caller's value stays as it was.
    if (!isBar() && type != CDefCounters::CTA_ANIM) return false;
    *index = item != nullptr && plane != nullptr ? plane->getChildIndex(item) : 0;
    // Freed only after the index was taken, since that lookup needs the item.
    if (isBar())
        shape.reset();
    else if (!bitmaps.empty())
        bitmaps[0].reset();
    return true;
}
