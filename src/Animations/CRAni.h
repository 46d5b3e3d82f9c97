// The animation component of an object (field roa): chooses the animation
// and direction to show from the common record and writes the image handle
// and box of its current frame into the object.
#pragma once

#include <cstdint>

#include "Objects/RecordPool.h"

class CAnim;
class CAnimDir;
class CObject;

class CRAni : public PooledRecord {
public:
    // Every id but APPEAR and DISAPPEAR, ended by -1.
    static constexpr int anim_Defined[] = {0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, -1};

    // Start of life: WALK, or the appear animation once when there is one.
    void init(CObject* object);
    void init_Animation(int id);
    // One step; answers whether lines of an animation event ran.
    bool animate();
    // Saves the previous position and box, then steps.
    bool animations();
    // step 0 only refreshes what is shown.
    bool animIn(int step);
    bool anim_Exist(int id) const;
    void animation_Force(int id);
    void animation_Restore();
    void animation_OneLoop();
    // Frame n, limited to the frames of the direction shown.
    void animFrame_Force(int n);
    void animFrame_Restore();
    // Direction d AND 31.
    void animDir_Force(int d);
    void animDir_Restore();
    // Speed s, limited to 0 to 100.
    void animSpeed_Force(int s);
    void animSpeed_Restore();
    void anim_Restart();
    void check_Animate();
    // Plays animation id through the normal step.
    bool extAnimations(int id);

    CObject* hoPtr = nullptr;
    int raRoutineAnimation = 0;
    // Forced settings are stored as value + 1; 0 means none.
    int raAnimForced = 0;
    int raAnimDirForced = 0;
    int raAnimSpeedForced = 0;
    int raAnimFrameForced = 0;
    bool raAnimStopped = false;
    int raAnimOn = -1;
    CAnim* raAnimOffset = nullptr;
    int raAnimDir = -1;
    int raAnimPreviousDir = -1;
    CAnimDir* raAnimDirOffset = nullptr;
    int raAnimRepeat = 0;
    int raAnimRepeatLoop = 0;
    int raAnimMinSpeed = -1;
    int raAnimMaxSpeed = 0;
    int raAnimDeltaSpeed = 0;
    int raAnimSpeed = -1;
    int raAnimDelta = 0;
    int raAnimCounter = 0;
    int raAnimFrame = 0;
    int raAnimNumberOfFrame = 0;
    double raOldAngle = -1;

private:
    // The appear and disappear routines of animate.
    void anim_Appear();
    void anim_Disappear();
    // Moves frame on by that many frames, passing back to the loop-back
    // frame after the last one; answers true when the repeats run out.
    bool advanceFrames(int& frame, int64_t advances);
    // Image box of handle at the object's angle and scales.
    void refreshImage(int handle);
};
