/*
 * Holds a shot back while its shooter plays the shoot animation, then flies it until it leaves the
 * level. init() hides it and counts it in rhWaitingShots, init2() fixes its speeds and shooter,
 * and startBullet() releases it, called from move() or shooterKilled(). Once released, it follows
 * a physics body if it was given one and newMake_Move otherwise. Both startBullet() and kill()
 * leave the waiting state through stopWaiting(), which keeps the count balanced.
 */
#include "Movements/CMoveBullet.h"

#include "Animations/CAnim.h"
#include "Movements/CRMvt.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"
#include "RunLoop/CRunBaseParent.h"

void CMoveBullet::init(CObject* object, CMoveDef* /*def*/) {
    hoPtr = object;
    if (object->ros) {
        object->ros->setColFlag(false);
        object->ros->rsFlags &= ~CRSpr::RSFLAG_VISIBLE;
        object->ros->obHide();
    }
    // Counted only on entering the waiting state, so a repeated init doesn't count the shot twice.
    if (!MBul_Wait && object->hoAdRunHeader) ++object->hoAdRunHeader->rhWaitingShots;
    MBul_Wait = true;
    object->hoCalculX = 0;
    object->hoCalculY = 0;
    if (object->roa) object->roa->init_Animation(CAnim::ANIMID_WALK);
    object->roc->rcSpeed = 0;
    object->roc->rcCheckCollides = true;
    object->roc->rcChanged = true;
}

void CMoveBullet::init2(CObject* shooter) {
    CRCom& rc = *hoPtr->roc;
    // init() sets rcSpeed to 0, so the real speed must be in place before this copies it to both
    // limits.
    rc.rcMaxSpeed = rc.rcSpeed;
    rc.rcMinSpeed = rc.rcSpeed;
    MBul_ShootObject = ObjectRef::of(shooter);
}

void CMoveBullet::shooterKilled(const CObject* shooter) {
    if (MBul_Wait && MBul_ShootObject.refersTo(shooter)) startBullet();
}

void CMoveBullet::startBullet() {
    if (hoPtr->ros) {
        hoPtr->ros->setColFlag(true);
        hoPtr->ros->rsFlags |= CRSpr::RSFLAG_VISIBLE;
        hoPtr->ros->obShow();
    }
    CRun& r = run();
    if (r.rh4PhysicsObject) {
        CRunBaseParent* base = r.GetBase();
        const CRunMBase* shooter = r.GetMBase(MBul_ShootObject.get(r));
        if (base != nullptr && shooter != nullptr) {
            auto record = std::make_unique<CRunMBase>();
            record->InitBase(hoPtr, CRunMBase::MTYPE_OBJECT);
            record->m_identifier = base->identifier;
            // The base receives the record's raw pointer, so ownership passes to MBul_MBase only
            // when a body comes back. Without a body the record is dropped here and the shot moves
            // by newMake_Move.
            record->m_body = base->rCreateBullet(shooter->m_currentAngle, hoPtr->roc->rcSpeed, record.get());
            if (record->m_body != nullptr) {
                MBul_Body = record->m_body;
                MBul_MBase = std::move(record);
            }
        }
    }
    stopWaiting();
    // Cleared last, because the physics lookup above still needs the shooter.
    MBul_ShootObject.clear();
}

void CMoveBullet::move() {
    CRun& r = run();
    if (MBul_Wait) {
        const CObject* shooter = MBul_ShootObject.get(r);
        // A shooter that is gone, has no animation or plays another one no longer holds the shot;
        // it then starts and moves within this same call.
        if (shooter != nullptr && shooter->roa && shooter->roa->raAnimOn == CAnim::ANIMID_SHOOT) return;
        startBullet();
    }
    if (hoPtr->roa) hoPtr->roa->animate();
    CRCom& rc = *hoPtr->roc;
    if (MBul_Body != nullptr && r.rh4PhysicsBase != nullptr) {
        r.rh4PhysicsBase->rGetBodyPosition(MBul_Body, posAndAngle);
        hoPtr->hoX = posAndAngle.x;
        hoPtr->hoY = posAndAngle.y;
        rc.rcAngle = posAndAngle.angle;
        rc.rcDir = 0;
        rc.rcChanged = true;
    } else {
        newMake_Move(rc.rcSpeed, rc.rcDir);
        if (r.bMoveChanged) return;
    }

    // Compared in 64 bits so that adding the margin can't overflow. In a level 640 wide, x = 704
    // is still kept and x = 705 is destroyed.
    const int64_t x = hoPtr->hoX, y = hoPtr->hoY;
    if (x < -LEVEL_MARGIN || x > int64_t{r.rhLevelSx} + LEVEL_MARGIN || y < -LEVEL_MARGIN ||
        y > int64_t{r.rhLevelSy} + LEVEL_MARGIN) {
        hoPtr->hoCallRoutine = false;
        r.destroy_Add(hoPtr->hoNumber);
    }
    if (rc.rcCheckCollides) {
        // Cleared before the collision handling, so a request made during it survives for the next
        // move.
        rc.rcCheckCollides = false;
        r.newHandle_Collisions(hoPtr);
    }
}

void CMoveBullet::kill() {
    // The body is destroyed only while the physics base still exists; the pointer is dropped
    // either way, so a second kill() does nothing more.
    if (MBul_Body != nullptr && hoPtr != nullptr && hoPtr->hoAdRunHeader != nullptr) {
        CRun& r = *hoPtr->hoAdRunHeader;
        if (r.rh4PhysicsObject && r.rh4PhysicsBase != nullptr) r.rh4PhysicsBase->rDestroyBody(MBul_Body);
    }
    MBul_Body = nullptr;
    MBul_MBase.reset();
    stopWaiting();
}

void CMoveBullet::stopWaiting() {
    if (MBul_Wait && hoPtr && hoPtr->hoAdRunHeader) --hoPtr->hoAdRunHeader->rhWaitingShots;
    MBul_Wait = false;
}

void CMoveBullet::setXPosition(int x) {
    // An unchanged position raises no flags and so asks for no redraw or collision check.
    if (hoPtr->hoX == x) return;
    hoPtr->hoX = x;
    hoPtr->rom->rmMoveFlag = true;
    hoPtr->roc->rcChanged = true;
    hoPtr->roc->rcCheckCollides = true;
}

void CMoveBullet::setYPosition(int y) {
    if (hoPtr->hoY == y) return;
    hoPtr->hoY = y;
    hoPtr->rom->rmMoveFlag = true;
    hoPtr->roc->rcChanged = true;
    hoPtr->roc->rcCheckCollides = true;
}
