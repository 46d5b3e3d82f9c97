// The platform movement: a player-controlled walker that walks with
// acceleration and deceleration, climbs ladders, jumps, falls under
// gravity, crouches and stands up, follows the ground down small slopes and
// rides on an object it stands on. Its own backdrop test and its stop
// response put it on the ground, under a ceiling or beside a wall.
#pragma once

#include "Movements/CMove.h"
#include "Objects/ObjectRef.h"

class CMovePlatform : public CMove {
public:
    static constexpr int MPTYPE_WALK = 0;
    static constexpr int MPTYPE_CLIMB = 1;
    static constexpr int MPTYPE_JUMP = 2;
    static constexpr int MPTYPE_FALL = 3;
    static constexpr int MPTYPE_CROUCH = 4;
    static constexpr int MPTYPE_UNCROUCH = 5;

    static constexpr int MPJC_NOJUMP = 0;
    static constexpr int MPJC_DIAGO = 1;
    static constexpr int MPJC_BUTTON1 = 2;
    static constexpr int MPJC_BUTTON2 = 3;

    void init(CObject* object, CMoveDef* def) override;
    void move() override;
    void stop() override;
    void bounce() override;
    void setSpeed(int speed) override;
    void setDir(int dir) override;
    void setMaxSpeed(int speed) override;
    void setGravity(int gravity) override;
    void setXPosition(int x) override;
    void setYPosition(int y) override;

    void calcMBFoot();
    // The top of the first ladder of the layer at the level point, INTBAD
    // for none.
    int check_Ladder(int layer, int x, int y);
    void mpStopIt();
    // The backdrop test of the collision pass: raises the backdrop event
    // when the walker touches a solid backdrop, or a platform with its feet
    // while it does not rise.
    void mpHandle_Background() override;

    int MP_Type = MPTYPE_WALK;
    // 1/256 speed units; negative left and up.
    int MP_XSpeed = 0;
    int MP_YSpeed = 0;
    int MP_Gravity = 0;
    int MP_Jump = 0;
    int MP_JumpControl = MPJC_NOJUMP;
    int MP_JumpStopped = 0;
    bool MP_NoJump = false;
    // From the hot spot to the foot point.
    int MP_XMB = 0;
    int MP_YMB = 0;
    int MP_HTFOOT = 0;
    // The object carrying the walker, by slot and creation id, so that an
    // object made later in its freed slot is not taken for it.
    ObjectRef MP_ObjectUnder;
    int MP_XObjectUnder = 0;
    int MP_YObjectUnder = 0;

protected:
    int kindGravity() const override { return MP_Gravity; }

private:
    bool ladderAt(int x, int y);
    // The whole image (foot 0) or the foot rows searched from a blocked
    // point (bx, by) toward a free one (fx, fy), level coordinates; the
    // point found goes to the object when placeAlways is set or a free point
    // was found.
    bool approach(int bx, int by, int fx, int fy, int foot, bool placeAlways);
    void restoreOrStay();
    void carry();
};
