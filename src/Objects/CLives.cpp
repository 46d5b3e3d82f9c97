/*
 * Shows one player's entry of the application's lives table. init copies the display settings and
 * the first value, and handle compares rsValue with the table on each step, raising the change
 * flags only when they differ. The four Own methods act for CTA_ANIM alone and answer false for
 * other types. There buildOwn lays out one image per life and records each offset in deltaX and
 * deltaY, which moveOwn later reuses without a new layout.
 */
#include "Objects/CLives.h"

#include <algorithm>

#include "Application/CRunApp.h"
#include "Banks/CImage.h"
#include "Host/Bitmap.h"
#include "OI/CDefCounters.h"
#include "OI/CObjectCommon.h"
#include "RunLoop/CRun.h"

namespace {
const std::array<int32_t, CRunApp::MAX_PLAYER>* livesTable(const CObject& o) {
    return o.hoAdRunHeader->rhApp->getLives();
}
} // namespace

void CLives::init(CObjectCommon* /*common*/, CCreateObjectInfo* /*cob*/) {
    rsFont = -1;
    const CDefCounters* d = def();
    if (d == nullptr) {
        hoImgWidth = hoImgHeight = rsBoxCx = rsBoxCy = 1;
        return;
    }
    rsBoxCx = hoImgWidth = d->odCx;
    rsBoxCy = hoImgHeight = d->odCy;
    rsColor1 = d->ocColor1;
    rsPlayer = d->odPlayer;
    displayFlags = d->odDisplayFlags;
    const auto* lives = livesTable(*this);
    // Players count from 1 and the table from 0, so player 1 reads entry 0. A player outside the
    // range, or no table, shows 0.
    rsValue.forceInt(lives != nullptr && rsPlayer >= 1 && rsPlayer <= CRunApp::MAX_PLAYER
                         ? (*lives)[static_cast<size_t>(rsPlayer - 1)]
                         : 0);
    type = d->odDisplayType;
    bCounterChanged = true;
    const size_t slots = type == CDefCounters::CTA_DIGITS ? 32 : type == CDefCounters::CTA_ANIM ? 100 : 1;
    prepareLists(slots);
    deltaY.assign(type == CDefCounters::CTA_ANIM ? slots : 0, 0);
}

void CLives::handle() {
    const auto* lives = livesTable(*this);
    if (rsPlayer > 0 && rsPlayer <= CRunApp::MAX_PLAYER && lives != nullptr) {
        const int32_t now = (*lives)[static_cast<size_t>(rsPlayer - 1)];
        if (rsValue.getInt() != now) {
            rsValue.forceInt(now);
            bCounterChanged = true;
            if (roc) roc->rcChanged = true;
        }
    }
    CValueDisplay::handle();
}

bool CLives::buildOwn() {
    if (type != CDefCounters::CTA_ANIM) return false;
    const CDefCounters& d = *def();
    takeIndexFromFirstItem();
    hoImgXSpot = 0;
    hoImgYSpot = 0;
    // Capped at 99 here, while rsValue keeps the full count.
    int64_t c = std::min<int64_t>(rsValue.getInt(), MAX_IMAGES);
    CImage* img = d.frames.empty() ? nullptr : image(d.frames[0]);
    if (img != nullptr && !img->img) img = nullptr;
    if (c == 0 || img == nullptr) {
        // No lives empties the box, while a missing image leaves its size as it was. Both drop the
        // items.
        if (c == 0) hoImgWidth = hoImgHeight = 0;
        dropItemsFrom(0);
        return true;
    }
    const int64_t w = img->width, h = img->height;
    int64_t boxW, boxH;
    if (c * w <= rsBoxCx) {
        boxW = c * w;
        boxH = h;
    } else {
        // As many rows as the layout below fills.
        boxW = rsBoxCx;
        // Rounded up, since the loop places an image wherever its left edge lies inside the box.
        // With a box 100 wide and images of 32, images start at 0, 32, 64 and 96, so 4 fit and the
        // last overhangs. Ten lives then need (10 + 3) / 4 = 3 rows.
        const int64_t perRow = w > 0 && rsBoxCx > 0 ? (rsBoxCx + w - 1) / w : 1;
        boxH = (c + perRow - 1) / perRow * h;
    }
    hoImgWidth = static_cast<int>(boxW);
    hoImgHeight = static_cast<int>(boxH);

    // Every loop ends: x and y grow by the image's size, and a box of no
    // width or height holds no place.
    size_t k = 0;
    int64_t remaining = std::max<int64_t>(c, 0);
    for (int64_t y = 0; remaining > 0 && y < boxH; y += h) {
        for (int64_t x = 0; remaining > 0 && x < boxW; x += w) {
            host::BitmapNode& item = imageItem(k);
            if (k >= deltaY.size()) deltaY.resize(k + 1, 0);
            item.bitmap = img->img.get();
            item.x = planeX(static_cast<double>(hoX + x));
            item.y = planeY(static_cast<double>(hoY + y));
            item.visible = bShown;
            deltaX[k] = static_cast<int>(x);
            deltaY[k] = static_cast<int>(y);
            ++k;
            --remaining;
            if (w <= 0) break;
        }
        if (h <= 0) break;
    }
    // Items from k on are left over from a higher count.
    dropItemsFrom(k);
    return true;
}

bool CLives::moveOwn() {
    if (type != CDefCounters::CTA_ANIM) return false;
    // Stops at the first empty slot, as the items fill the list from the front.
    for (size_t k = 0; k < bitmaps.size() && bitmaps[k] && k < deltaY.size(); ++k) {
        bitmaps[k]->x = planeX(hoX + deltaX[k]);
        bitmaps[k]->y = planeY(hoY + deltaY[k]);
    }
    return true;
}

bool CLives::createOwn(int /*index*/) {
    if (type != CDefCounters::CTA_ANIM) return false;
    computeNewDisplay();
    return true;
}

bool CLives::removeOwn(int* index) {
    if (type != CDefCounters::CTA_ANIM) return false;
    *index = !bitmaps.empty() && bitmaps[0] && plane != nullptr
                 ? std::max(plane->getChildIndex(bitmaps[0].get()), 0)
                 : 0;
    // Released only after the index was read from the first item, which is what the caller gets
    // back.
    for (auto& item : bitmaps)
        item.reset();
    return true;
}
