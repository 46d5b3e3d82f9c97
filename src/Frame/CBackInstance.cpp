/*
 * Builds one background item of a layer, as a bitmap node or a drawn shape, and answers collision
 * tests against it. The constructor picks between pasted image, quick backdrop and image backdrop
 * and fills in the type, position, size, obstacle type and display object that the other methods
 * branch on. addInstance enters the item in a layer and delInstance withdraws it using the same
 * fields, so these must not change in between. Most tests leave the bounding box unchecked, so
 * callers are expected to have matched it beforehand.
 */
#include "Frame/CBackInstance.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "Banks/CImage.h"
#include "Banks/CImageBank.h"
#include "Frame/CLO.h"
#include "Frame/CLayer.h"
#include "Host/Bitmap.h"
#include "Host/Shape.h"
#include "OI/COCBackground.h"
#include "OI/COCQBackdrop.h"
#include "OI/COI.h"
#include "OI/COIList.h"
#include "Services/Int32.h"
#include "Sprites/CMask.h"
#include "Sprites/CRSpr.h"
#include "Sprites/InkEffect.h"

namespace {

constexpr int HEIGHT_PLATFORM = CMask::HEIGHT_PLATFORM;

// The opacity of the blend ink; 1 for every other ink.
double blendAlpha(const COI& oi) {
    // The ink number is compared in the low 16 bits alone, whatever the upper bits hold.
    if ((oi.oiInkEffect & 0xFFFF) == CRSpr::BOP_BLEND) return InkEffect::opacityOf(oi.oiInkEffectParam);
    return 1;
}

uint32_t rgb(int colour) {
    // Keeps the low 24 bits; the cast comes first so that a negative colour masks cleanly, -1
    // giving 0xFFFFFF.
    return static_cast<uint32_t>(colour) & 0xFFFFFF;
}

// One-pixel outline of the pixels (left..right, top..bottom), inclusive,
// drawn through the pixel centres so each pixel is covered once.
void rectOutline(host::Graphics& g, int left, int top, int right, int bottom, uint32_t colour, double alpha) {
    if (right < left || bottom < top) return;
    g.line(left, top + 0.5, right + 1, top + 0.5, 1, colour, alpha);
    if (bottom > top) g.line(left, bottom + 0.5, right + 1, bottom + 0.5, 1, colour, alpha);
    // The upright sides leave out the corner rows, which the horizontal lines have covered;
    // overlapping would show at partial opacity. For (0, 0, 3, 3) the lines take rows 0 and 3 and
    // the sides rows 1 and 2, 12 pixels in total. A single column gets one side, not two.
    if (bottom - top > 1) {
        g.line(left + 0.5, top + 1, left + 0.5, bottom, 1, colour, alpha);
        if (right > left) g.line(right + 0.5, top + 1, right + 0.5, bottom, 1, colour, alpha);
    }
}

// Outline of the ellipse through the centres of the pixels (left..right,
// top..bottom), as a ring of short lines of the given thickness.
int ringSteps(double left, double top, double right, double bottom) {
    // The number of segments grows with the box but stays within 16 to 512: a 100 x 50 ellipse has
    // 99 + 49 = 148.
    return static_cast<int>(std::clamp((right - left + bottom - top), 16.0, 512.0));
}

void ellipseRing(host::Graphics& g, double left, double top, double right, double bottom, double thickness,
                 uint32_t colour, double alpha) {
    // The radii span pixel centres, hence the half added to the centre. With left 0 and right 9,
    // rx is 4.5 and cx is 5, so the ring runs from 0.5 to 9.5. The last step's angle is a full
    // turn, which closes the ring.
    const double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
    const double cx = left + 0.5 + rx, cy = top + 0.5 + ry;
    const int steps = ringSteps(left, top, right, bottom);
    double px = cx + rx, py = cy;
    for (int i = 1; i <= steps; ++i) {
        const double a = 2 * std::numbers::pi * i / steps;
        const double nx = cx + rx * std::cos(a), ny = cy + ry * std::sin(a);
        g.line(px, py, nx, ny, thickness, colour, alpha);
        px = nx;
        py = ny;
    }
}

// One-pixel outline of the ellipse through the centres of the pixels
// (left..right, top..bottom).
void ellipseOutline(host::Graphics& g, int left, int top, int right, int bottom, uint32_t colour,
                    double alpha) {
    if (right < left || bottom < top) return;
    // A single row or column would have a zero radius, so it is drawn as a straight line of
    // pixels.
    if (right == left || bottom == top) {
        rectOutline(g, left, top, right, bottom, colour, alpha);
        return;
    }
    ellipseRing(g, left, top, right, bottom, 1, colour, alpha);
}

// Rings of a border drawn one by one, within a budget of line segments; a
// thicker border's further rings are drawn as one wide ring, so the work (per
// instance: a level may place thousands) does not grow with the border.
constexpr int SINGLE_RINGS = 16;
constexpr int RING_SEGMENTS = 1024;

// The border of a cx x cy rectangle, n pixels wide inwards: the pixels
// within n of an edge, each covered once (as n one-pixel outlines would).
void rectBorder(host::Graphics& g, int64_t cx, int64_t cy, int64_t n, uint32_t colour, double alpha) {
    if (cx <= 0 || cy <= 0 || n <= 0) return;
    const double w = static_cast<double>(cx), h = static_cast<double>(cy);
    // Once opposite borders meet, separate strips would cover some pixels twice, so the whole area
    // is filled once. A 10 x 6 box with n = 3 already counts, as 2 * 3 reaches 6.
    if (2 * n >= cx || 2 * n >= cy) {
        g.fillRect(0, 0, w, h, colour, alpha);
        return;
    }
    const double b = static_cast<double>(n);
    g.fillRect(0, 0, w, b, colour, alpha);
    g.fillRect(0, h - b, w, b, colour, alpha);
    // The side strips fit between the top and bottom ones: in a 10 x 6 box with n = 2 they cover
    // rows 2 and 3.
    g.fillRect(0, b, b, h - 2 * b, colour, alpha);
    g.fillRect(w - b, b, b, h - 2 * b, colour, alpha);
}

} // namespace

CBackInstance::CBackInstance(const COIList& ois, const CImageBank& images, int atX, int atY, CLO* levelObject,
                             CImage* image, int pastedObstacle)
    : levelObject(levelObject) {
    // A null levelObject selects the pasted form, which has no object info: poi is not looked up
    // and no ink effect is applied here.
    if (levelObject == nullptr) {
        // A pasted image: its hot spot goes at (x, y).
        type = COI::OBJ_PASTED;
        imageUsed = image;
        // A value outside the range from OBSTACLE_NONE to OBSTACLE_LADDER becomes no obstacle. The
        // test relies on the numeric order of those constants.
        obstacleType = pastedObstacle >= COC::OBSTACLE_NONE && pastedObstacle <= COC::OBSTACLE_LADDER
                           ? pastedObstacle
                           : COC::OBSTACLE_NONE;
        colBox = false;
        bitmapInstance = std::make_unique<host::BitmapNode>(image != nullptr ? image->img.get() : nullptr);
        displayObject = bitmapInstance.get();
        x = atX;
        y = atY;
        if (image != nullptr) {
            // With atX 100 and a hot spot at 16 the left edge is 84. The subtraction wraps because
            // signed overflow would be undefined.
            x = int32::wrappingSub(atX, image->xSpot);
            y = int32::wrappingSub(atY, image->ySpot);
            width = image->width;
            height = image->height;
        }
        displayObject->x = x;
        displayObject->y = y;
        return;
    }

    x = atX;
    y = atY;
    poi = ois.getOIFromHandle(levelObject->loOiHandle);
    const COC* oc = poi != nullptr ? poi->oiOC.get() : nullptr;
    // oiType decides which class oiOC is cast to, so it must be tested before the static_cast.
    if (poi != nullptr && poi->oiType == COI::OBJ_BOX && oc != nullptr) {
        makeQuickBackdrop(static_cast<const COCQBackdrop&>(*oc), images);
    } else {
        // An image backdrop; the image's hot spot is not applied.
        type = COI::OBJ_BKD;
        if (poi != nullptr && poi->oiType == COI::OBJ_BKD && oc != nullptr) {
            const auto& bkd = static_cast<const COCBackground&>(*oc);
            obstacleType = bkd.ocObstacleType;
            colBox = bkd.ocColMode != 0;
            imageUsed = images.getImageFromHandle(bkd.ocImage);
        }
        // The node is made even without object info or image, because later methods use
        // displayObject without a null test.
        bitmapInstance =
            std::make_unique<host::BitmapNode>(imageUsed != nullptr ? imageUsed->img.get() : nullptr);
        displayObject = bitmapInstance.get();
        displayObject->x = x;
        displayObject->y = y;
        if (imageUsed != nullptr) {
            width = imageUsed->width;
            height = imageUsed->height;
        }
        if (poi != nullptr) {
            alpha = blendAlpha(*poi);
            displayObject->alpha = alpha;
        }
    }
    // Comes after both branches because setEffect writes through displayObject, which they create.
    if (poi != nullptr) setEffect(poi->oiInkEffect, poi->oiInkEffectParam);
}

CBackInstance::~CBackInstance() = default;

// Tells beforehand whether a level object has something to show. A quick backdrop passes on its
// type and data alone; an image backdrop also needs its image in the bank.
bool CBackInstance::canDraw(const COIList& ois, const CImageBank& images, const CLO& levelObject) {
    const COI* oi = ois.getOIFromHandle(levelObject.loOiHandle);
    if (oi == nullptr || !oi->oiOC) return false;
    if (oi->oiType == COI::OBJ_BOX) return true;
    if (oi->oiType != COI::OBJ_BKD) return false;
    return images.getImageFromHandle(static_cast<const COCBackground&>(*oi->oiOC).ocImage) != nullptr;
}

// Reads x, y and poi, so the constructor must have set them, and poi must not be null.
void CBackInstance::makeQuickBackdrop(const COCQBackdrop& oc, const CImageBank& images) {
    type = COI::OBJ_BOX;
    obstacleType = oc.ocObstacleType;
    width = oc.ocCx;
    height = oc.ocCy;
    colBox = oc.ocColMode != 0;
    shapeInstance = std::make_unique<host::Shape>();
    displayObject = shapeInstance.get();
    displayObject->x = x;
    displayObject->y = y;

    int border = oc.ocBorderSize;
    const double a = blendAlpha(*poi);
    const int cx = oc.ocCx, cy = oc.ocCy;
    host::Graphics& g = shapeInstance->graphics;
    // A shape with neither fill nor border would be invisible, so it gets a one-pixel border.
    if (oc.ocFillType == COCQBackdrop::FILLTYPE_NONE && border == 0) border = 1;

    if (oc.ocShape == COCQBackdrop::SHAPE_LINE) {
        // The line joins two opposite corners. At 30 x 20, LINEF_INVX makes it run from (30, 0) to
        // (0, 20); both flags together give the unflagged line drawn backwards.
        double x1 = 0, y1 = 0, x2 = cx, y2 = cy;
        if ((oc.ocLineFlags & COCQBackdrop::LINEF_INVX) != 0) std::swap(x1, x2);
        if ((oc.ocLineFlags & COCQBackdrop::LINEF_INVY) != 0) std::swap(y1, y2);
        g.line(x1, y1, x2, y2, border, rgb(oc.ocBorderColor), a);
        return;
    }
    // An unknown shape draws nothing but keeps its node, size and obstacle type.
    if (oc.ocShape != COCQBackdrop::SHAPE_RECTANGLE && oc.ocShape != COCQBackdrop::SHAPE_ELLIPSE) return;

    const bool ellipse = oc.ocShape == COCQBackdrop::SHAPE_ELLIPSE;
    const host::FillShape outline = ellipse ? host::FillShape::Ellipse : host::FillShape::Rect;
    switch (oc.ocFillType) {
    case COCQBackdrop::FILLTYPE_SOLID:
        if (ellipse)
            g.fillEllipse(0, 0, cx, cy, rgb(oc.ocColor1), a);
        else
            g.fillRect(0, 0, cx, cy, rgb(oc.ocColor1), a);
        break;
    case COCQBackdrop::FILLTYPE_GRADIENT: {
        host::Gradient gradient;
        gradient.rgb1 = rgb(oc.ocColor1);
        gradient.rgb2 = rgb(oc.ocColor2);
        gradient.alpha = a;
        gradient.boxWidth = cx;
        gradient.boxHeight = cy;
        gradient.vertical = oc.ocGradientFlags != 0;
        g.fillGradient(0, 0, cx, cy, gradient, outline);
        break;
    }
    case COCQBackdrop::FILLTYPE_MOTIF:
        // A motif whose image is not in the bank fills nothing.
        if (const CImage* motif = images.getImageFromHandle(oc.ocImage); motif && motif->img)
            g.fillBitmap(0, 0, cx, cy, motif->img.get(), 0, 0, a, outline);
        break;
    default:
        break;
    }

    // The border is drawn after the fill so that it lies on top of it.
    if (!ellipse) {
        rectBorder(g, cx, cy, border, rgb(oc.ocBorderColor), a);
        return;
    }
    // The budget is shared out by segments per ring: a 100 x 100 ellipse needs 198, giving 1024 /
    // 198 = 5 single rings, while a 20 x 20 one needs 38 and is held at 16.
    const int singles = std::clamp(RING_SEGMENTS / ringSteps(0, 0, cx - 1.0, cy - 1.0), 1, SINGLE_RINGS);
    int i = 0;
    for (; i < border && i < singles; ++i) {
        // The i-th outline at (i, i), (cx - 2i - 1) x (cy - 2i - 1) between
        // the centres of its corner pixels.
        // In 64 bits: a size at the bottom of the int range draws nothing.
        const int64_t right = int64_t{cx} - i - 1, bottom = int64_t{cy} - i - 1;
        if (right < i || bottom < i) return;
        ellipseOutline(g, i, i, static_cast<int>(right), static_cast<int>(bottom), rgb(oc.ocBorderColor), a);
    }
    // The rings from i to the last one that fits, as one ring through their
    // middle as wide as they are.
    const int64_t last = std::min<int64_t>(border, (std::min(int64_t{cx}, int64_t{cy}) - 1) / 2 + 1) - 1;
    // True when the loop has already drawn the whole border, or when no further ring fits.
    if (last < i) return;
    // For a 100 x 100 ellipse with border 30, rings 0 to 4 are already drawn and last is 29. The
    // middle is (5 + 29) / 2 = 17 and the thickness 25, which covers rings 5 to 29.
    const double mid = (i + last) / 2.0;
    const double right = cx - mid - 1, bottom = cy - mid - 1;
    if (right <= mid || bottom <= mid) return;
    ellipseRing(g, mid, mid, right, bottom, static_cast<double>(last - i + 1), rgb(oc.ocBorderColor), a);
}

void CBackInstance::addInstance(int /*copyIndex*/, CLayer& layer) {
    // Without a back plane the item is not displayed, but its collision entries are still made.
    if (layer.planeBack) layer.planeBack->addChild(displayObject);
    if (type == COI::OBJ_PASTED) layer.addBackdrop(this);
    switch (obstacleType) {
    case COC::OBSTACLE_SOLID:
        // A solid item goes into both lists, and delInstance must take it out of both.
        layer.addObstacle(this);
        layer.addPlatform(this);
        break;
    case COC::OBSTACLE_PLATFORM:
        layer.addPlatform(this);
        break;
    case COC::OBSTACLE_LADDER:
        // A ladder is registered as a bare rectangle, not as this instance. delInstance has to
        // pass the same four numbers, so position and size must be unchanged by then.
        layer.addLadder(x, y, int32::wrappingAdd(x, width), int32::wrappingAdd(y, height));
        break;
    default:
        break;
    }
}

void CBackInstance::delInstance(CLayer& layer) {
    displayObject->removeFromParent();
    switch (obstacleType) {
    case COC::OBSTACLE_SOLID:
        layer.delObstacle(this);
        layer.delPlatform(this);
        break;
    case COC::OBSTACLE_PLATFORM:
        layer.delPlatform(this);
        break;
    case COC::OBSTACLE_LADDER:
        layer.ladderSub(x, y, int32::wrappingAdd(x, width), int32::wrappingAdd(y, height));
        break;
    default:
        break;
    }
}

void CBackInstance::setEffect(int effect, int effectParam) {
    const InkEffect ink = InkEffect::from(effect, effectParam);
    ink.applyTo(*displayObject);
    alpha = ink.alpha;
}

// Changes the opacity and leaves the rest of the ink effect alone; a later setEffect replaces it.
void CBackInstance::setTransparency(double opacity) {
    displayObject->alpha = opacity;
    alpha = opacity;
}

CMask* CBackInstance::mask() const {
    // The tests take a null mask as no hit.
    if (imageUsed == nullptr) return nullptr;
    const int flags = obstacleType == COC::OBSTACLE_PLATFORM ? CMask::GCMF_PLATFORM : CMask::GCMF_OBSTACLE;
    return imageUsed->getMask(flags, 0, 1, 1);
}

bool CBackInstance::testPoint(int px, int py) {
    switch (type) {
    case COI::OBJ_BOX:
        // Apart from a platform's depth, a quick backdrop accepts the point unseen. The sum is
        // made in 64 bits so that a y near the int limit does not overflow.
        return obstacleType != COC::OBSTACLE_PLATFORM || py < int64_t{y} + HEIGHT_PLATFORM;
    case COI::OBJ_BKD:
    case COI::OBJ_PASTED: {
        // With colBox the whole image box counts, so the mask is not fetched.
        if (colBox) return true;
        const CMask* m = mask();
        return m != nullptr && m->testPoint(x, y, px, py);
    }
    default:
        return false;
    }
}

bool CBackInstance::testRect(int x1, int y1, int x2, int y2) {
    switch (type) {
    case COI::OBJ_BOX: {
        if (obstacleType != COC::OBSTACLE_PLATFORM) return true;
        // Only the top rows of a platform are solid.
        const int64_t top = y, bottom = int64_t{y} + std::min(height, HEIGHT_PLATFORM);
        // Touching edges do not count: with a bottom of 103, a rectangle starting at y1 = 103
        // misses and one starting at 102 can hit.
        return top < y2 && bottom > y1;
    }
    case COI::OBJ_BKD:
    case COI::OBJ_PASTED: {
        if (colBox) return true;
        const CMask* m = mask();
        // The mask takes a width and height instead of a second corner; the saturating subtraction
        // clamps corners that lie too far apart for an int.
        return m != nullptr &&
               m->testRect(x, y, 0, x1, y1, int32::saturatingSub(x2, x1), int32::saturatingSub(y2, y1), 0);
    }
    default:
        return false;
    }
}

bool CBackInstance::testMask(const CMask& other, int left, int top, int footBand) {
    switch (type) {
    case COI::OBJ_BOX: {
        const int h = obstacleType == COC::OBSTACLE_PLATFORM ? HEIGHT_PLATFORM : height;
        // The other mask does the testing here, against this item's rectangle, so unlike in
        // testPoint the position and width do take part.
        return other.testRect(left, top, footBand, x, y, width, h, 0);
    }
    case COI::OBJ_BKD:
    case COI::OBJ_PASTED: {
        if (colBox) return true;
        const CMask* m = mask();
        // The other mask is again the one asked: footBand goes with its position, and the closing
        // 0 with this item's.
        return m != nullptr && other.testMask(left, top, footBand, *m, x, y, 0);
    }
    default:
        return false;
    }
}
