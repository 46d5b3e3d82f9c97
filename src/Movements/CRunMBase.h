// The base of physics-driven movement modules: a record binding an object
// to a body of a 2D physics engine, with velocity requests and a stop flag.
// No physics engine is started by this program, so bodies stay null and the
// physics operations do nothing; the shot movement makes one for a bullet
// only in a frame with a physics world.
#pragma once

#include "Movements/CRunMvtExtension.h"
#include "Services/CRect.h"

class CObject;
// A body of the physics engine; opaque to the runtime.
struct PhysicsBody;

class CRunMBase : public CRunMvtExtension {
public:
    // Record types.
    static constexpr int MTYPE_PLATFORM = 1;
    static constexpr int MTYPE_OBSTACLE = 2;
    static constexpr int MTYPE_OBJECT = 3;
    static constexpr int MTYPE_PARTICULE = 4;
    static constexpr int MTYPE_ELEMENT = 5;
    static constexpr int MTYPE_BORDERBOTTOM = 6;
    static constexpr int MTYPE_BORDERLEFT = 7;
    static constexpr int MTYPE_BORDERRIGHT = 8;
    static constexpr int MTYPE_BORDERTOP = 9;
    static constexpr int MTYPE_FAKEOBJECT = 10;
    static constexpr int MSUBTYPE_OBJECT = 0;
    static constexpr int MSUBTYPE_BOTTOM = 1;
    static constexpr int MSUBTYPE_TOP = 2;
    static constexpr int MSUBTYPE_LEFT = 3;
    static constexpr int MSUBTYPE_RIGHT = 4;

    // The module operations do nothing here (getDir and stopped keep the
    // base's answers).
    void initialize(CFile& /*file*/) override {}
    bool move() override { return false; }
    void setXPosition(int /*x*/) override {}
    void setYPosition(int /*y*/) override {}
    void setPosition(int /*x*/, int /*y*/) override {}
    void stop(bool /*own*/) override {}
    void bounce(bool /*own*/) override {}
    void start() override {}
    void reverse() override {}
    void kill() override {}
    void setSpeed(int /*speed*/) override {}
    void setMaxSpeed(int /*speed*/) override {}
    void setDir(int /*dir*/) override {}
    void setAcc(int /*acc*/) override {}
    void setDec(int /*dec*/) override {}
    void setRotSpeed(int /*speed*/) override {}
    void set8Dirs(int /*mask*/) override {}
    void setGravity(int /*gravity*/) override {}
    int getSpeed() override { return 0; }
    int getAcceleration() override { return 0; }
    int getDeceleration() override { return 0; }
    int getGravity() override { return 0; }
    double actionEntry(int /*action*/) override { return 0; }
    int extension(int /*function*/, int /*param*/) override { return 0; }

    void InitBase(CObject* object, int type);
    // The engine's side; without an engine no body is made.
    virtual bool CreateBody() { return false; }
    virtual void CreateJoint() {}
    virtual double getAngle() { return 0; }
    virtual void setAngle(double /*angle*/) {}
    virtual void SetGravity(int /*gravity*/) {}
    virtual void SetDensity(int /*density*/) {}
    virtual void SetFriction(int /*friction*/) {}
    virtual void SetRestitution(int /*restitution*/) {}
    // A platform record stores the request (x 22.5); any other moves its
    // body at once by (vx, vy) / 2.56 in the engine's units, which needs an
    // engine.
    void SetVelocity(double vx, double vy);
    void AddVelocity(double vx, double vy);
    // Clears the pending requests, each only when its flag is set.
    void ResetAddVelocity();
    void PrepareCondition();
    void SetStopFlag(bool flag) { m_stopFlag = flag; }
    bool IsStop() const { return m_stopFlag; }
    void SetCollidingObject(CRunMBase* other) { m_collidingObject = other; }

    CObject* m_pHo = nullptr;
    int m_type = 0;
    int m_subType = 0;
    int m_identifier = 0;
    PhysicsBody* m_body = nullptr;
    double m_currentAngle = 0;
    bool m_stopFlag = false;
    int m_eventCount = 0;
    CRunMBase* m_collidingObject = nullptr;
    double m_addVX = 0;
    double m_addVY = 0;
    bool m_addVFlag = false;
    double m_setVX = 0;
    double m_setVY = 0;
    bool m_setVFlag = false;
    bool m_platform = false;
    // Kept for the physics modules; nothing here reads them.
    double m_angle = 0;
    double m_image = 0;
    double CRunFactor = 0.373;
    bool m_background = false;
    bool m_stopped = false;
    int x = 0;
    int y = 0;
    CRect rc;
};
