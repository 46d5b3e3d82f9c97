/*
 * Gives a movement module its access to the object it moves and to the running frame. init must
 * come first, since it stores the two pointers that the services work through. Moves, position
 * tests and approaches are passed on to the object's current movement, backdrop tests and input to
 * the run header. Where a pointer or part is missing, a service ends early with a default answer.
 */
#include "Movements/CRunMvtExtension.h"

#include <cmath>

#include "Animations/CRAni.h"
#include "Movements/CMoveExtension.h"
#include "Movements/CRMvt.h"
#include "Objects/CObject.h"
#include "Objects/CRCom.h"
#include "RunLoop/CRun.h"
#include "Services/CPoint.h"
#include "Services/Int32.h"

int CRunMvtExtension::getDir() {
    return ho != nullptr && ho->roc ? ho->roc->rcDir : 0;
}

bool CRunMvtExtension::stopped() {
    return ho == nullptr || !ho->roc || ho->roc->rcSpeed == 0;
}

void CRunMvtExtension::init(CObject* object) {
    ho = object;
    // The run header is taken from the object here, so a null object clears both pointers.
    rh = object != nullptr ? object->hoAdRunHeader : nullptr;
}

void CRunMvtExtension::collisions() {
    if (ho == nullptr || rh == nullptr || !ho->rom || !ho->rom->rmMovement) return;
    // The new pass number must be stored in the movement before the handler runs, because equal
    // counts are what mark the collision as the object's own.
    rh->rh3CollisionCount = int32::wrappingAdd(rh->rh3CollisionCount, 1);
    ho->rom->rmMovement->rmCollisionCount = rh->rh3CollisionCount;
    rh->newHandle_Collisions(ho);
}

bool CRunMvtExtension::moveIt() {
    if (ho == nullptr || !ho->rom || !ho->rom->rmMovement || !ho->roc) return false;
    return ho->rom->rmMovement->newMake_Move(ho->roc->rcSpeed, ho->roc->rcDir);
}

bool CRunMvtExtension::testPosition(int x, int y, int foot, int testKind, bool ignoreOwn) {
    if (ho == nullptr || !ho->rom || !ho->rom->rmMovement) return true;
    return ho->rom->rmMovement->tst_SpritePosition(x, y, foot, testKind, ignoreOwn);
}

bool CRunMvtExtension::approachObject(int x1, int y1, int x2, int y2, int foot, int testKind, CPoint& result) {
    if (ho == nullptr || rh == nullptr || !ho->rom || !ho->rom->rmMovement) return false;
    // The movement works in window coordinates: with rhWindowX = 300, an x1 of 500 goes in as 200
    // and a result of 210 comes back as 510. The result is shifted back even when nothing was
    // found, but an early return leaves it untouched.
    const int wx = rh->rhWindowX;
    const int wy = rh->rhWindowY;
    const bool found = ho->rom->rmMovement->mpApproachSprite(
        int32::wrappingSub(x1, wx), int32::wrappingSub(y1, wy), int32::wrappingSub(x2, wx),
        int32::wrappingSub(y2, wy), foot, testKind, result);
    result.x = int32::wrappingAdd(result.x, wx);
    result.y = int32::wrappingAdd(result.y, wy);
    return found;
}

bool CRunMvtExtension::colMaskTestRect(int x, int y, int width, int height, int layer, int testKind) {
    // The run header reports a hit, so its answer is negated; with no run header the place counts
    // as free.
    return rh == nullptr || !rh->colMask_Test_Rect(x, y, width, height, layer, testKind);
}

bool CRunMvtExtension::colMaskTestPoint(int x, int y, int layer, int testKind) {
    return rh == nullptr || !rh->colMask_Test_XY(x, y, layer, testKind);
}

int CRunMvtExtension::getJoystick(int player) {
    if (rh == nullptr || player < 0 || player >= CRun::MAX_PLAYERS) return 0;
    // The index starts at 0 here, while rcPlayer in kinds::playerControls starts at 1.
    return rh->playerInput.rhPlayer[static_cast<size_t>(player)];
}

int CRunMvtExtension::AngleToDir(double angle) {
    if (!std::isfinite(angle)) return 0;
    const double r = std::fmod(angle, 360.0);
    // fmod keeps the sign, so floor is needed below zero: -10 gives -1 and then 31, where
    // truncation would give 0. 100 gives 8.
    int d = static_cast<int>(std::floor(r / 11.25));
    if (d < 0) d += 32;
    return d & 31;
}

void CRunMvtExtension::animations(int id) {
    if (ho == nullptr || !ho->roc) return;
    ho->roc->rcAnim = id;
    if (ho->roa) ho->roa->animate();
}

int CRunMvtExtension::dirAtStart(int mask) {
    if (mask == 0 || ho == nullptr || !ho->rom) return 0;
    return ho->rom->dirAtStart(ho, mask, 32);
}

double CRunMvtExtension::getParam1() {
    const CMoveExtension* adapter = CMoveExtension::of(ho);
    return adapter != nullptr ? adapter->callParam1 : 0;
}

double CRunMvtExtension::getParam2() {
    const CMoveExtension* adapter = CMoveExtension::of(ho);
    return adapter != nullptr ? adapter->callParam2 : 0;
}
