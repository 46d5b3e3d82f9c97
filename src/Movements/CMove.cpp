/*
 * Moves an object along a direction in small sub-steps, and finds it a free place when it has run
 * into something. newMake_Move stamps the move with a run-wide counter, then alternates step with
 * a collision pass that can cut the move short. Code handling an event of that pass can ask
 * ownStepEvent whether the stamp is still current and call mv_Approach or mb_Approach. These go by
 * the current event code: they put the object back at the play area's edge, or search for a
 * position that tst_SpritePosition accepts. hoPtr must be set before any of this.
 */
#include "Movements/CMove.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "Events/CEventProgram.h"
#include "Events/EventCodes.h"
#include "Movements/CMoveDef.h"
#include "Movements/CRMvt.h"
#include "Objects/CObject.h"
#include "Objects/CRCom.h"
#include "RunLoop/CObjInfo.h"
#include "RunLoop/CRun.h"
#include "RunLoop/MovementTimer.h"
#include "Services/CPoint.h"
#include "Services/Int32.h"

namespace {

using codes::EVENT_COLBACKDROP;
using codes::EVENT_COLOBJECT;
using codes::EVENT_LEAVEPLAYAREA;

// A movement's distance is capped at 65536 pixels a loop, the span of the
// 16.16 position: a timer coefficient from a huge movement timer base
// cannot make one move run for ever.
constexpr int64_t MAX_DISTANCE = int64_t{65536} * 256;


// The sum is taken in 64 bits because two large ints could overflow. Division truncates toward
// zero, so the middle of neighbours is one of them: 3 for 3 and 4, -3 for -3 and -4. halve relies
// on this to notice that it has finished.
int mid(int a, int b) {
    return static_cast<int>((int64_t{a} + b) / 2);
}

} // namespace

CRun& CMove::run() const {
    return *hoPtr->hoAdRunHeader;
}

CRMvt& CMove::component() const {
    return *hoPtr->rom;
}

int CMove::getSpeed() const {
    return hoPtr != nullptr && hoPtr->roc ? hoPtr->roc->rcSpeed : 0;
}

int CMove::getDir() const {
    // A movement exists only beside a common record.
    return hoPtr != nullptr && hoPtr->roc ? hoPtr->roc->rcDir : 0;
}

// rmAccValue is derived from the clamped setting and must change with it: 300 is stored as 250 and
// gives 64000.
void CMove::setAcc(int acc) {
    rmAcc = std::clamp(acc, 0, 250);
    rmAccValue = getAccelerator(rmAcc);
}

void CMove::setDec(int dec) {
    rmDec = std::clamp(dec, 0, 250);
    rmDecValue = getAccelerator(rmDec);
}

// Table entries are in 1/256, hence the division, which truncates toward zero. The mask wraps any
// direction, so 33 counts as 1 and -1 as 31.
int CMove::getDeltaX(int dist, int dir) {
    return static_cast<int>(int64_t{dist} * Cosinus32[static_cast<size_t>(dir & 31)] / 256);
}

int CMove::getDeltaY(int dist, int dir) {
    return static_cast<int>(int64_t{dist} * Sinus32[static_cast<size_t>(dir & 31)] / 256);
}

int CMove::getAccelerator(int n) {
    if (n < 0) n = 0;
    if (n <= 100) return accelerators[static_cast<size_t>(n)];
    // 150 gives 38400. The cap keeps a huge n from overflowing int.
    return static_cast<int>(std::min<int64_t>(int64_t{n} * 256, std::numeric_limits<int>::max()));
}

// Works out the direction as if the vector pointed right and down, then mirrors it. A d of 28
// becomes 4 when dy is negative, and 12 when dx is negative too. A zero vector answers 0.
int CMove::dirOfVector(int dx, int dy) {
    const int64_t ax = std::llabs(static_cast<int64_t>(dx));
    const int64_t ay = std::llabs(static_cast<int64_t>(dy));
    if (ay == 0) return dx >= 0 ? 0 : 16;
    // The slope as |dx| / |dy| in 1/256. The first table entry not above it wins, so the order of
    // CosSurSin32 matters.
    const int64_t r = ax * 256 / ay;
    int d = 24;
    for (const auto& e : CosSurSin32) {
        if (e.threshold <= r) {
            d = e.dir;
            break;
        }
    }
    if (dy < 0) d = (32 - d) & 31;
    if (dx < 0) d = (16 - d) & 31;
    return d;
}

void CMove::moveAtStart(CMoveDef* def) {
    if (def != nullptr && def->mvMoveAtStart == 0) stop();
}

// The counter is shared by the whole run, so this stops being true as soon as another move starts.
bool CMove::ownStepEvent() const {
    return rmCollisionCount == run().rh3CollisionCount;
}

// Joins pixel and fraction into one 32-bit word, adds, and splits it again. With a table entry of
// 256, 2048 units add 0x80000, taking 10.5 to 18.5. Unsigned arithmetic makes the wrap well
// defined. dir indexes the tables directly and must already be 0 to 31.
void CMove::step(int units, int dir) {
    CObject& o = *hoPtr;
    const uint32_t x = (static_cast<uint32_t>(o.hoX) << 16) | (static_cast<uint32_t>(o.hoCalculX) & 0xFFFFu);
    const uint32_t y = (static_cast<uint32_t>(o.hoY) << 16) | (static_cast<uint32_t>(o.hoCalculY) & 0xFFFFu);
    // A timed frame's distance may be negative and large: the product is
    // taken in 64 bits and goes round the 16.16 position like the sum.
    const int32_t nx =
        static_cast<int32_t>(x + static_cast<uint32_t>(int64_t{Cosinus32[static_cast<size_t>(dir)]} * units));
    const int32_t ny =
        static_cast<int32_t>(y + static_cast<uint32_t>(int64_t{Sinus32[static_cast<size_t>(dir)]} * units));
    // The fraction stays non-negative and the shift rounds down, so -0.5 is stored as pixel -1
    // with fraction 0x8000.
    o.hoCalculX = nx & 0xFFFF;
    o.hoX = nx >> 16;
    o.hoCalculY = ny & 0xFFFF;
    o.hoY = ny >> 16;
}

bool CMove::newMake_Move(int speed, int dir) {
    CRun& r = run();
    CRMvt& mvt = component();
    // The stamp has to be in place before the first collision pass, or events raised by it would
    // not count as this object's own.
    r.rh3CollisionCount = int32::wrappingAdd(r.rh3CollisionCount, 1);
    rmCollisionCount = r.rh3CollisionCount;
    mvt.rmMoveFlag = false;

    // A standing object still gets its collision pass, but the answer is false whatever the pass
    // returns.
    if (speed == 0) {
        r.newHandle_Collisions(hoPtr);
        return false;
    }
    dir &= 31;
    // Speed 100 makes 3200 units, or 12.5 pixels: one sub-step of 2048 and a last one of 1152.
    int64_t d = int64_t{speed} * 32;
    if (movementTimer::timed(r)) {
        const double real = static_cast<double>(speed) * r.rh4MvtTimerCoef * 32;
        // Converting NaN or an out-of-range double to an integer is undefined, so both are dealt
        // with before the cast.
        d = std::isnan(real) ? 0 : static_cast<int64_t>(std::clamp(real, -1e18, 1e18));
    }
    d = std::clamp<int64_t>(d, -MAX_DISTANCE, MAX_DISTANCE);

    // Leaves at most one full sub-step for the code below. A negative distance skips the loop and
    // is covered in a single step.
    while (d > STEP_UNITS) {
        step(STEP_UNITS, dir);
        // True ends the move at once, leaving rcChanged and rhVBLObjet untouched.
        if (r.newHandle_Collisions(hoPtr)) return true;
        if (mvt.rmMoveFlag) break;
        d -= STEP_UNITS;
    }
    if (!mvt.rmMoveFlag) {
        step(static_cast<int>(d), dir);
        if (r.newHandle_Collisions(hoPtr)) return true;
    }
    hoPtr->roc->rcChanged = true;
    // Reset only when the full distance was covered without a cut.
    if (!mvt.rmMoveFlag) r.rhVBLObjet = 0;
    return mvt.rmMoveFlag;
}

bool CMove::tst_Position(int x, int y, bool ignoreOwn) {
    return tst_SpritePosition(x, y, 0, CRun::CM_TEST_PLATFORM, ignoreOwn);
}

// Tests borders, then backdrops, then other objects, each only if the definition limits it, and
// answers false at the first that blocks. An object without a definition may stand anywhere.
bool CMove::tst_SpritePosition(int x, int y, int foot, int testKind, bool ignoreOwn) {
    CObject& o = *hoPtr;
    const CObjInfo* oil = o.hoOiList;
    if (oil == nullptr) return true;
    CRun& r = run();
    const CRCom& rc = *o.roc;
    const int flags = oil->oilLimitFlags;

    if ((flags & CObjInfo::OILIMITFLAGS_BORDERS) != 0) {
        const ObjectBox b = o.saturatedBoxAt(x, y);
        // Only the sides that are also set in the definition's flags block, so an object may leave
        // through the others.
        if ((r.quadran_Out(b.left, b.top, b.right, b.bottom) & flags) != 0) return false;
    }
    if ((flags & CObjInfo::OILIMITFLAGS_BACKDROPS) != 0 &&
        r.colMask_TestObject_IXY(&o, rc.rcImage, rc.rcAngle, rc.rcScaleX, rc.rcScaleY, x, y, foot, testKind))
        return false;
    if (oil->oilLimitList == -1 || r.rhEvtProg == nullptr) return true;

    const auto hits = r.objectAllCol_IXY(&o, rc.rcImage, rc.rcAngle, rc.rcScaleX, rc.rcScaleY, x, y,
                                         oil->oilColList.get());
    if (!hits) return true;
    const std::vector<int>& stops = r.rhEvtProg->limitBuffer;
    for (const CObject* other : *hits) {
        // Compares definitions, not instances, so every object sharing this one's definition is
        // passed over.
        if (ignoreOwn && other->hoOi == o.hoOi) continue;
        if (oil->oilLimitList < 0) continue;
        // The stop list starts at oilLimitList and runs to a negative entry or the buffer's end.
        // In {3, 5, -1, 8, -1}, a start of 3 makes only definition 8 block.
        for (size_t i = static_cast<size_t>(oil->oilLimitList); i < stops.size() && stops[i] >= 0; ++i)
            if (stops[i] == other->hoOi) return false;
    }
    return true;
}

// Sets the object flush with each side it crosses, allowing for its hot spot. With a level 640
// wide, an image of 32 and a spot of 16, the right side gives hoX 624. If it crosses two opposite
// sides, right and bottom win.
void CMove::approachBorders() {
    CObject& o = *hoPtr;
    CRun& r = run();
    const ObjectBox b = o.saturatedBox();
    const int sides = r.quadran_Out(b.left, b.top, b.right, b.bottom);
    if ((sides & CRun::BORDER_LEFT) != 0) o.hoX = o.hoImgXSpot;
    if ((sides & CRun::BORDER_RIGHT) != 0) o.hoX = int32::wrappingAdd(int32::wrappingSub(r.rhLevelSx, o.hoImgWidth), o.hoImgXSpot);
    if ((sides & CRun::BORDER_TOP) != 0) o.hoY = o.hoImgYSpot;
    if ((sides & CRun::BORDER_BOTTOM) != 0) o.hoY = int32::wrappingAdd(int32::wrappingSub(r.rhLevelSy, o.hoImgHeight), o.hoImgYSpot);
}

void CMove::restoreOld() {
    CObject& o = *hoPtr;
    CRCom& rc = *o.roc;
    o.hoX = rc.rcOldX;
    o.hoY = rc.rcOldY;
    // A negative old image means there is none to return to, so the current one stays.
    if (rc.rcOldImage >= 0) rc.rcImage = rc.rcOldImage;
    rc.rcAngle = rc.rcOldAngle;
}

// Takes the first free offset, measured from the unchanged position. Direction 8 picks row 2,
// which starts 2 pixels to the left. If none is free the object has not moved.
bool CMove::approachByTable(bool ignoreOwn) {
    CObject& o = *hoPtr;
    const auto& row = mvap_TableDirs[static_cast<size_t>((o.roc->rcDir >> 2) & 7)];
    for (const Offset& off : row) {
        if (off.dx == 0 && off.dy == 0) break;
        if (tst_Position(int32::wrappingAdd(o.hoX, off.dx), int32::wrappingAdd(o.hoY, off.dy), ignoreOwn)) {
            o.hoX = int32::wrappingAdd(o.hoX, off.dx);
            o.hoY = int32::wrappingAdd(o.hoY, off.dy);
            return true;
        }
    }
    return false;
}

void CMove::mv_Approach(bool stick) {
    if (stick) {
        mb_Approach(false);
        return;
    }
    if (run().rhEvtProg == nullptr) return;
    switch (codes::number(run().rhEvtProg->rhCurCode)) {
    case EVENT_LEAVEPLAYAREA:
        approachBorders();
        break;
    case EVENT_COLBACKDROP:
    case EVENT_COLOBJECT:
        if (!approachByTable(false)) restoreOld();
        break;
    default:
        break;
    }
}

void CMove::mb_Approach(bool ignoreOwn) {
    if (run().rhEvtProg == nullptr) return;
    CObject& o = *hoPtr;
    switch (codes::number(run().rhEvtProg->rhCurCode)) {
    case EVENT_LEAVEPLAYAREA:
        approachBorders();
        break;
    case EVENT_COLBACKDROP:
    case EVENT_COLOBJECT: {
        CPoint p;
        // The current position is taken as blocked and the one before this loop as free.
        if (mbApproachSprite(o.hoX, o.hoY, o.roc->rcOldX, o.roc->rcOldY, ignoreOwn, p)) {
            o.hoX = p.x;
            o.hoY = p.y;
            break;
        }
        // With ignoreOwn set, an object that finds no free place stays where it is instead of
        // going back.
        if (!approachByTable(ignoreOwn) && !ignoreOwn) restoreOld();
        break;
    }
    default:
        break;
    }
}

namespace {

// Halving between blocked B and free F (neither tested at first) toward the
// free point nearest the obstacle. Each pass moves one end to the midpoint,
// so it ends after about log2 of the distance.
template <typename Test> bool halve(int bx, int by, int fx, int fy, CPoint& point, Test free) {
    // With blocked 10, free 0 and an obstacle from 7 on, it tries 5 (free), 7 (blocked) and 6
    // (free). The next midpoint is 6 again, so 6 is the answer.
    int mx = mid(bx, fx), my = mid(by, fy);
    for (;;) {
        const int tx = mx, ty = my;
        if (free(tx, ty)) {
            fx = tx;
            fy = ty;
            mx = mid(fx, bx);
            my = mid(fy, by);
            if (mx != tx || my != ty) continue;
            // The blocked end may be an untested starting point, so it gets one test before the
            // free end is accepted.
            if ((fx != bx || fy != by) && free(bx, by)) {
                point.x = bx;
                point.y = by;
            } else {
                point.x = fx;
                point.y = fy;
            }
            return true;
        }
        bx = tx;
        by = ty;
        mx = mid(fx, bx);
        my = mid(fy, by);
        if (mx != tx || my != ty) continue;
        // The midpoint has settled on the blocked end, and the free end may never have been
        // tested, so it is checked before being returned.
        if ((fx != bx || fy != by) && free(fx, fy)) {
            point.x = fx;
            point.y = fy;
            return true;
        }
        // Nothing was free: point receives the last blocked position, and the false result tells
        // the caller not to rely on it.
        point.x = tx;
        point.y = ty;
        return false;
    }
}

} // namespace

bool CMove::mbApproachSprite(int x1, int y1, int x2, int y2, bool ignoreOwn, CPoint& point) {
    return halve(x1, y1, x2, y2, point, [&](int x, int y) { return tst_Position(x, y, ignoreOwn); });
}

bool CMove::mpApproachSprite(int x1, int y1, int x2, int y2, int foot, int testKind, CPoint& point) {
    const CRun& r = run();
    return halve(x1, y1, x2, y2, point, [&](int x, int y) {
        // The window offset is added only for the test, so the resulting point stays in window
        // coordinates.
        return tst_SpritePosition(int32::wrappingAdd(x, r.rhWindowX), int32::wrappingAdd(y, r.rhWindowY), foot, testKind, false);
    });
}
