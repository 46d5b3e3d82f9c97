/*
 * Adapts a plug-in movement module to the CMove interface. The adapter owns the module, forwards
 * calls to it and marks the object as changed after those that affect its position or direction.
 * init() hands the module its stored parameters, and callMovement() and callMovement2() leave
 * arguments in fields before triggering an action.
 */
#include "Movements/CMoveExtension.h"

#include <algorithm>

#include "Application/CRunApp.h"
#include "Movements/CMoveDefExtension.h"
#include "Movements/CRMvt.h"
#include "Objects/CObject.h"
#include "Objects/CRCom.h"
#include "RunLoop/CRun.h"
#include "Services/ByteArray.h"
#include "Services/CFile.h"

// A module must be given: the forwarding methods use it without a null test.
CMoveExtension::CMoveExtension(std::unique_ptr<CRunMvtExtension> module) : movement(std::move(module)) {}

CMoveExtension* CMoveExtension::of(const CObject* object) {
    // Returns null unless the object's current movement type is the plug-in one; the cast then
    // confirms the class of the movement itself.
    if (object == nullptr || !object->rom || !object->roc || object->roc->rcMovementType != CMoveDef::MVTYPE_EXT)
        return nullptr;
    return dynamic_cast<CMoveExtension*>(object->rom->rmMovement.get());
}

// Requests a redraw and, if asked, a collision check; does nothing before init() has set the
// object.
void CMoveExtension::changed(bool checkCollides) {
    if (hoPtr == nullptr || !hoPtr->roc) return;
    hoPtr->roc->rcChanged = true;
    if (checkCollides) hoPtr->roc->rcCheckCollides = true;
}

void CMoveExtension::init(CObject* object, CMoveDef* def) {
    hoPtr = object;
    const auto* plugIn = dynamic_cast<const CMoveDefExtension*>(def);
    // A definition of another type, or none, gives the module an empty parameter block. The reader
    // and its view are locals over the definition's bytes, so the module must take what it needs
    // during initialize().
    ByteArray bytes{plugIn != nullptr ? std::span<const uint8_t>(plugIn->data) : std::span<const uint8_t>{}, 0};
    CFile file(&bytes);
    const CRun* run = object != nullptr ? object->hoAdRunHeader : nullptr;
    file.setUnicode(run != nullptr && run->rhApp != nullptr && run->rhApp->bUnicode);
    movement->initialize(file);
    changed(true);
}

void CMoveExtension::move() {
    // The module reports whether it moved the object. Only rcChanged is set here; a collision
    // check is not requested.
    if (movement->move()) changed(false);
}

void CMoveExtension::setXPosition(int x) {
    movement->setXPosition(x);
    changed(true);
}

void CMoveExtension::setYPosition(int y) {
    movement->setYPosition(y);
    changed(true);
}

void CMoveExtension::setDir(int dir) {
    movement->setDir(dir);
    changed(true);
}

void CMoveExtension::setSpeed(int speed) {
    // Passed on unclamped and without marking a change, unlike a new position or direction.
    movement->setSpeed(speed);
}

void CMoveExtension::setMaxSpeed(int speed) {
    movement->setMaxSpeed(speed);
}

void CMoveExtension::stop() {
    movement->stop(ownStepEvent());
}

void CMoveExtension::bounce() {
    movement->bounce(ownStepEvent());
}

void CMoveExtension::start() {
    movement->start();
}

void CMoveExtension::reverse() {
    movement->reverse();
}

void CMoveExtension::kill() {
    movement->kill();
}

void CMoveExtension::setGravity(int gravity) {
    movement->setGravity(gravity);
}

void CMoveExtension::setRotSpeed(int speed) {
    movement->setRotSpeed(speed);
}

bool CMoveExtension::stopped() {
    return movement->stopped();
}

double CMoveExtension::callMovement(int action, double param1) {
    // actionEntry() takes only the action number, so the argument must be stored first. callParam2
    // keeps its value from an earlier two-argument call.
    callParam1 = param1;
    return movement->actionEntry(action);
}

double CMoveExtension::callMovement2(int action, double param1, double param2) {
    callParam1 = param1;
    callParam2 = param2;
    return movement->actionEntry(action);
}

int CMoveExtension::getSpeed() const {
    return movement->getSpeed();
}

int CMoveExtension::getAcc() const {
    return movement->getAcceleration();
}

int CMoveExtension::getDec() const {
    return movement->getDeceleration();
}

int CMoveExtension::getDir() const {
    return movement->getDir();
}

void CMoveExtension::setAcc(int acc) {
    // Held to 0 to 250 before the module sees it: 300 arrives as 250 and -5 as 0. setDec() does
    // the same.
    movement->setAcc(std::clamp(acc, 0, 250));
}

void CMoveExtension::setDec(int dec) {
    movement->setDec(std::clamp(dec, 0, 250));
}

int CMoveExtension::kindGravity() const {
    return movement->getGravity();
}

void CMoveExtension::set8DirsGeneric(int mask) {
    // The mask reaches the module unchanged, and no change is marked.
    movement->set8Dirs(mask);
}
