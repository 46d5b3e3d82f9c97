// The places where a 2D physics engine would attach to a frame: the search
// for the physics base, an object's physics movement, and the bodies and
// joints made in the frame's first loop.
#include <array>
#include <string_view>

#include "Extensions/CExtLoader.h"
#include "Extensions/CExtension.h"
#include "Movements/CMoveDefExtension.h"
#include "Movements/CMoveDefList.h"
#include "Movements/CMoveExtension.h"
#include "Movements/CRMvt.h"
#include "Movements/CRunMBase.h"
#include "OI/COI.h"
#include "OI/CObjectCommon.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"
#include "RunLoop/CRunBaseParent.h"
#include "RunLoop/ForEachObject.h"
#include "Services/CServices.h"

namespace {

// Module names that mark a movement as a physics one. isPhysicsModule compares them whole and
// without regard to case.
constexpr std::array<std::u16string_view, 9> physicsModules{
    u"Physics8Directions", u"PhysicsSpring",   u"PhysicsSpaceship",    u"PhysicsStatic",     u"PhysicsRaceCar",
    u"PhysicsAxial",       u"PhysicsPlatform", u"PhysicsBouncingBall", u"PhysicsBackground"};

// The extension identifiers that CreateBodies starts before any body is made; the base's own
// identifier is among them.
constexpr std::array<int, 6> physicsIdentifiers{CRun::BASEIDENTIFIER,         CRun::FANIDENTIFIER,
                                                CRun::TREADMILLIDENTIFIER,    CRun::PARTICULESIDENTIFIER,
                                                CRun::ROPEANDCHAINIDENTIFIER, CRun::MAGNETIDENTIFIER};

bool isExtension(const CObject& object) {
    return object.hoType >= CExtLoader::JTV_BASE;
}

// The module of the object's current movement when it is a physics
// plug-in; null otherwise.
CRunMBase* physicsModuleOf(const CObject& object) {
    // The adapter test must come first in the condition below, as object.rom is read only after
    // it. The movement number is then checked against the definition's list, because the module
    // name is kept in the movement's definition and not in the adapter.
    const CMoveExtension* adapter = CMoveExtension::of(&object);
    const CMoveDefList* list = object.hoCommon != nullptr ? object.hoCommon->ocMovements.get() : nullptr;
    if (adapter == nullptr || list == nullptr || object.rom->rmMvtNum < 0 ||
        static_cast<size_t>(object.rom->rmMvtNum) >= list->moveList.size())
        return nullptr;
    const auto* def =
        dynamic_cast<const CMoveDefExtension*>(list->moveList[static_cast<size_t>(object.rom->rmMvtNum)].get());
    if (def == nullptr || !CRun::isPhysicsModule(def->moduleName)) return nullptr;
    return dynamic_cast<CRunMBase*>(adapter->movement.get());
}

} // namespace

bool CRun::isPhysicsModule(const std::u16string& moduleName) {
    for (std::u16string_view name : physicsModules)
        if (CServices::compareStringsIgnoreCase(moduleName, name)) return true;
    return false;
}

CRunBaseParent* CRun::GetBase() {
    // The search runs once, and a null result is remembered too: a base that appears after the
    // first call is not found while rh4PhysicsSearched stays set.
    if (rh4PhysicsSearched) return rh4PhysicsBase;
    rh4PhysicsSearched = true;
    forEachObject(*this, [&](CObject* object) {
        // The walk is not cut short, so once a base is found the remaining objects are passed over
        // here and the first match stands. An extension with the right identifier but another
        // class leaves the pointer null, and the search goes on.
        if (rh4PhysicsBase != nullptr || !isExtension(*object) || object->hoIdentifier != BASEIDENTIFIER) return;
        if (auto* ext = dynamic_cast<CExtension*>(object))
            rh4PhysicsBase = dynamic_cast<CRunBaseParent*>(ext->ext.get());
    });
    return rh4PhysicsBase;
}

// Gives null while rh4PhysicsObject is unset and for an object already flagged as destroyed, so
// callers need only test the result.
CRunMBase* CRun::GetMBase(CObject* object) {
    if (!rh4PhysicsObject || object == nullptr || (object->hoFlags & CObject::HOF_DESTROYED) != 0) return nullptr;
    return physicsModuleOf(*object);
}

// A result of 0 can mean either that the object has no physics movement or that the movement
// itself answered 0.
double CRun::callPhysicsMovement(CObject* object, int request) {
    if (GetMBase(object) == nullptr) return 0;
    return CMoveExtension::of(object)->callMovement(request, 0);
}

// Works in three passes whose order matters: the physics extensions start, then the bodies are
// made, then the joints. Joints wait for a pass of their own so that every object has had its turn
// at making a body, whatever its slot. Without a base nothing is done.
void CRun::CreateBodies() {
    CRunBaseParent* base = GetBase();
    if (base == nullptr) return;
    forEachObject(*this, [](CObject* object) {
        if (!isExtension(*object)) return;
        bool physics = false;
        for (int id : physicsIdentifiers)
            physics = physics || object->hoIdentifier == id;
        auto* ext = dynamic_cast<CExtension*>(object);
        if (!physics || ext == nullptr) return;
        if (auto* physicsExt = dynamic_cast<CRunBaseParent*>(ext->ext.get())) physicsExt->rStartObject();
    });
    forEachObject(*this, [base](CObject* object) {
        if (!object->rom) return;
        // An object with a physics movement makes its own body. An active object with any other
        // movement is handed to the base as a normal object, and other kinds get no body.
        if (CRunMBase* module = physicsModuleOf(*object))
            module->CreateBody();
        else if (object->hoType == COI::OBJ_SPR)
            base->rAddNormalObject(object);
    });
    forEachObject(*this, [](CObject* object) {
        if (CRunMBase* module = physicsModuleOf(*object)) module->CreateJoint();
    });
}
