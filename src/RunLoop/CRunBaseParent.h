// The physics base: the extension that would own a frame's physics world.
// Its hooks are where a 2D physics engine plugs in; none is started by this
// program and no extension name makes one, so they answer without effect.
#pragma once

#include "Extensions/CRunExtension.h"

class CImage;
class CObject;
class CRunMBase;
struct CRunPhysicsPosAndAngle;
struct PhysicsBody;

class CRunBaseParent : public CRunExtension {
public:
    // A physics extension object is started when the frame's bodies are
    // made; true once it is.
    virtual bool rStartObject() { return false; }
    // An active object that moves without a physics movement.
    virtual void rAddNormalObject(CObject* /*object*/) {}
    virtual void rAddObject(CRunMBase* /*movement*/) {}
    virtual void rRemoveObject(CRunMBase* /*movement*/) {}
    virtual void AddPhysicsAttractor(CObject* /*object*/) {}
    // A shot's body, or null.
    virtual PhysicsBody* rCreateBullet(double /*angle*/, double /*speed*/, CRunMBase* /*movement*/) {
        return nullptr;
    }
    virtual void rGetBodyPosition(PhysicsBody* /*body*/, CRunPhysicsPosAndAngle& /*position*/) {}
    virtual void rDestroyBody(PhysicsBody* /*body*/) {}
    // The body of a backdrop pasted as an obstacle, or null.
    virtual PhysicsBody* rAddABackdrop(int /*x*/, int /*y*/, CImage* /*image*/, int /*obstacleType*/) {
        return nullptr;
    }
    virtual void rSubABackdrop(PhysicsBody* /*body*/) {}

    double SpeedFactor = 1;
    double RunFactor = 0.283;
    double ForceFactor = 1.1;
    // Handed to the physics record of a shot.
    int identifier = 0;
};
