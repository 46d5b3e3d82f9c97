// The base of plug-in movement modules: the operations a module overrides
// (the base versions are the defaults) and the services the runtime offers
// it. The program carries no module; CMoveExtension wraps one when a
// lookup finds it.
#pragma once

class CFile;
class CObject;
class CRun;
struct CPoint;

class CRunMvtExtension {
public:
    virtual ~CRunMvtExtension() = default;

    // Module operations.
    // The module's parameter bytes, read from their start.
    virtual void initialize(CFile& /*file*/) {}
    // True when the object changed and must be redrawn.
    virtual bool move() { return false; }
    virtual void setXPosition(int /*x*/) {}
    virtual void setYPosition(int /*y*/) {}
    virtual void setPosition(int /*x*/, int /*y*/) {}
    // own: the collision being handled is the object's own.
    virtual void stop(bool /*own*/) {}
    virtual void bounce(bool /*own*/) {}
    virtual void start() {}
    virtual void reverse() {}
    virtual void kill() {}
    virtual void setSpeed(int /*speed*/) {}
    virtual void setMaxSpeed(int /*speed*/) {}
    virtual void setDir(int /*dir*/) {}
    virtual void setAcc(int /*acc*/) {}
    virtual void setDec(int /*dec*/) {}
    virtual void setRotSpeed(int /*speed*/) {}
    virtual void set8Dirs(int /*mask*/) {}
    virtual void setGravity(int /*gravity*/) {}
    virtual int getSpeed() { return 0; }
    virtual int getAcceleration() { return 0; }
    virtual int getDeceleration() { return 0; }
    virtual int getGravity() { return 0; }
    // rcDir of the object.
    virtual int getDir();
    // True while rcSpeed of the object is 0.
    virtual bool stopped();
    virtual double actionEntry(int /*action*/) { return 0; }
    virtual int extension(int /*function*/, int /*param*/) { return 0; }

    // Services.
    void init(CObject* object);
    // A collision pass for the object that stop and bounce then see as the
    // object's own; a module calls it after moving the object itself.
    void collisions();
    // A move at rcSpeed along rcDir; true when it was cut short.
    bool moveIt();
    bool testPosition(int x, int y, int foot, int testKind, bool ignoreOwn);
    // Halving from (x1, y1) in an obstacle toward the free (x2, y2), both in
    // level pixels; the result too.
    bool approachObject(int x1, int y1, int x2, int y2, int foot, int testKind, CPoint& result);
    // True when the rectangle or point, in level pixels, is free of the
    // backdrops of the test kind on the layer (-1: every layer).
    bool colMaskTestRect(int x, int y, int width, int height, int layer, int testKind);
    bool colMaskTestPoint(int x, int y, int layer, int testKind);
    // The input bits of player 0 to 3; 0 for another index.
    int getJoystick(int player);
    // Degrees to a direction 0 to 31, 11.25 degrees each, counter-clockwise
    // from east; a value that is not finite gives 0.
    static int AngleToDir(double angle);
    // rcAnim = id, then an animation step when the object animates.
    void animations(int id);
    // A direction drawn from the set bits of mask; 0 for an empty mask,
    // without a draw.
    int dirAtStart(int mask);
    // The parameters of the action call being forwarded by the adapter.
    double getParam1();
    double getParamDouble() { return getParam1(); }
    double getParam2();

    CObject* ho = nullptr;
    CRun* rh = nullptr;
};
