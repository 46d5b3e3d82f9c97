// The movement of a shot: hidden and inert until its shooter has finished
// its shoot animation, then straight on at its speed in its direction until
// it is more than 64 pixels outside the level.
#pragma once

#include <memory>

#include "Movements/CMove.h"
#include "Movements/CRunMBase.h"
#include "Objects/ObjectRef.h"
#include "RunLoop/CRunPhysicsPosAndAngle.h"

class CMoveBullet : public CMove {
public:
    // How far outside the level a shot may fly.
    static constexpr int LEVEL_MARGIN = 64;

    void init(CObject* object, CMoveDef* def) override;
    // After the shot's speed is set: the speeds and the shooter.
    void init2(CObject* shooter);
    // Shown, colliding and free to move.
    void startBullet();
    void shooterKilled(const CObject* shooter) override;
    void move() override;
    void kill() override;
    void setXPosition(int x) override;
    void setYPosition(int y) override;

    bool MBul_Wait = false;
    // The shooter while the shot waits; empty once it has started.
    ObjectRef MBul_ShootObject;
    // The shot's physics record and body, made only in a frame with a
    // physics world whose base gives the shot a body.
    std::unique_ptr<CRunMBase> MBul_MBase;
    PhysicsBody* MBul_Body = nullptr;
    CRunPhysicsPosAndAngle posAndAngle;

private:
    // Leaves the waiting state, keeping the run's count of waiting shots.
    void stopWaiting();
};
