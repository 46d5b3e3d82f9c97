// The movement installed in an object's movement component. The kinds
// derive from it and override what they do; the base carries the units, the
// constant tables and the stepping and obstacle machinery they share.
//
// Units: 32 directions counter-clockwise from east (8 up); speeds 0 to 250,
// a move at speed s covering s x 32 units of 1/256 pixel; positions in
// 16.16 fixed point, the pixel in hoX/hoY and the fraction in the low 16
// bits of hoCalculX/hoCalculY.
#pragma once

#include <array>
#include <cstdint>

#include "Objects/RecordPool.h"
#include "Services/Directions32.h"

class CMoveDef;
class CObject;
struct CPoint;
class CRMvt;
class CRun;

class CMove : public Directions32, public PooledRecord {
public:
    // Option bit of rmOpt: the stop approaches obstacles by halving.
    static constexpr int MVTOPT_8DIR_STICK = 1;

    // Per-loop speed change, in 1/256 of a speed unit, of the acceleration
    // and deceleration settings 0 to 100 (entry 81 stands out as given).
    static constexpr std::array<int, 101> accelerators{
        2,     3,     4,     6,     8,     10,    12,    16,    20,    24,    48,    56,    64,    72,
        80,    88,    96,    104,   112,   120,   144,   160,   176,   192,   208,   224,   240,   256,
        272,   288,   320,   336,   352,   368,   384,   400,   416,   432,   448,   480,   512,   544,
        560,   592,   624,   640,   672,   688,   720,   736,   768,   784,   816,   848,   864,   896,
        928,   944,   976,   992,   1024,  1120,  1216,  1312,  1440,  1536,  1632,  1728,  1824,  1952,
        2048,  2240,  2432,  2688,  2880,  3072,  3264,  3456,  3712,  3904,  4096,  6544,  4914,  5216,
        5732,  6144,  6553,  6962,  7366,  7780,  8192,  9836,  11672, 13316, 14960, 16604, 18248, 19892,
        21504, 25600, 25600};
    // Direction asked for by a player's bits 1 up, 2 down, 4 left, 8 right;
    // -1 for none.
    static constexpr std::array<int, 16> Joy2Dir{-1, 8, 24, -1, 16, 12, 20, 16, 0, 4, 28, 0, -1, 8, 24, -1};
    // Offsets tried to leave an obstacle, one row per octant of the
    // direction (rcDir >> 2); (0, 0) ends a row.
    struct Offset {
        int dx;
        int dy;
    };
    static constexpr std::array<std::array<Offset, 9>, 8> mvap_TableDirs{{
        {{{0, -2}, {0, 2}, {0, -4}, {0, 4}, {0, -8}, {0, 8}, {-4, 0}, {-8, 0}, {0, 0}}},
        {{{-2, -2}, {2, 2}, {-4, -4}, {4, 4}, {-8, -8}, {8, 8}, {-4, 4}, {-8, 8}, {0, 0}}},
        {{{-2, 0}, {2, 0}, {-4, 0}, {4, 0}, {-8, 0}, {8, 0}, {0, 4}, {0, 8}, {0, 0}}},
        {{{-2, 2}, {2, -2}, {-4, 4}, {4, -4}, {-8, 8}, {8, -8}, {4, 4}, {8, 8}, {0, 0}}},
        {{{0, 2}, {0, -2}, {0, 4}, {0, -4}, {0, 8}, {0, -8}, {4, 0}, {8, 0}, {0, 0}}},
        {{{2, 2}, {-2, -2}, {4, 4}, {-4, -4}, {8, 8}, {-8, -8}, {4, -4}, {8, -8}, {0, 0}}},
        {{{2, 0}, {-2, 0}, {4, 0}, {-4, 0}, {8, 0}, {-8, 0}, {0, -4}, {0, -8}, {0, 0}}},
        {{{2, -2}, {-2, 2}, {4, -4}, {-4, 4}, {8, -8}, {-8, 8}, {-4, -4}, {-8, -8}, {0, 0}}},
    }};

    // Units of one sub-step: 8 pixels along an axis at most.
    static constexpr int STEP_UNITS = 2048;

    virtual ~CMove() = default;

    // Overridable operations; the base versions do nothing.
    virtual void reverse() {}
    virtual void bounce() {}
    virtual void stop() {}
    virtual void setYPosition(int /*y*/) {}
    virtual void setGravity(int /*g*/) {}
    virtual void setDir(int /*dir*/) {}
    virtual void setSpeed(int /*speed*/) {}
    // One step per game loop: the animation step, then the motion.
    virtual void move() {}
    virtual void setXPosition(int /*x*/) {}
    // def is null for the static fallback, the disappear and the shot
    // movements.
    virtual void init(CObject* /*object*/, CMoveDef* /*def*/) {}
    virtual void start() {}
    // Releases what the movement holds; called before it is replaced.
    virtual void kill() {}
    virtual void setRotSpeed(int /*speed*/) {}
    virtual void setMaxSpeed(int /*speed*/) {}
    // The backdrop test of the collision pass for a kind that runs its own
    // (the platform's); the pass calls it only for such a kind.
    virtual void mpHandle_Background() {}
    // The shooter is being destroyed: a shot still waiting on it starts.
    virtual void shooterKilled(const CObject* /*shooter*/) {}

    // Dispatchers that answer by movement type; a plug-in movement hands
    // them to its module.
    virtual int getSpeed() const;
    virtual int getAcc() const { return rmAcc; }
    virtual int getDec() const { return rmDec; }
    // The platform kind's gravity; 0 for the others.
    int getGravity() const { return kindGravity(); }
    virtual int getDir() const;
    // Clamped to 0..250; the per-loop value follows.
    virtual void setAcc(int acc);
    virtual void setDec(int dec);
    // The allowed directions of the eight-direction kind; others ignore it.
    void set8Dirs(int mask) { set8DirsGeneric(mask); }

    // The per-loop change of setting n: the table up to 100, n x 256 above.
    static int getAccelerator(int n);

    // Stops the movement when its definition starts stopped.
    void moveAtStart(CMoveDef* def);
    // Moves straight along dir in sub-steps of at most 8 pixels with a
    // collision pass after each; answers true when the move was cut short
    // (an event moved, stopped or re-speeded the object, or replaced its
    // movement: then bMoveChanged of the run header is set).
    bool newMake_Move(int speed, int dir);
    // Whether the object may stand with its hot spot at (x, y) under its
    // definition's stop rules; ignoreOwn: its own definition does not block.
    bool tst_Position(int x, int y, bool ignoreOwn);
    bool tst_SpritePosition(int x, int y, int foot, int testKind, bool ignoreOwn);
    // Move the object out of the obstacle of the event being handled.
    void mv_Approach(bool stick);
    void mb_Approach(bool ignoreOwn);
    // Halving between a blocked (x1, y1) and a free (x2, y2) point toward
    // the free point nearest the obstacle, in level coordinates.
    bool mbApproachSprite(int x1, int y1, int x2, int y2, bool ignoreOwn, CPoint& point);
    // The same in window coordinates, tested with tst_SpritePosition.
    bool mpApproachSprite(int x1, int y1, int x2, int y2, int foot, int testKind, CPoint& point);
    // True inside the events raised by the object's own latest step: a stop
    // or bounce then approaches first.
    bool ownStepEvent() const;

    CObject* hoPtr = nullptr;
    int rmAcc = 0;
    int rmDec = 0;
    int rmAccValue = 0;
    int rmDecValue = 0;
    // The collision stamp of the latest step. A movement that has not
    // stepped matches no event, so a stop made at creation never approaches.
    int rmCollisionCount = -1;
    // Speed parked by stop, with bit 0x8000; 0 when not stopped.
    int rmStopSpeed = 0;
    int rmOpt = 0;

protected:
    // Hooks of the dispatchers for the kinds that hold the value.
    virtual int kindGravity() const { return 0; }
    virtual void set8DirsGeneric(int /*mask*/) {}

    CRun& run() const;
    CRMvt& component() const;

    // A 16.16 position.
    struct Fixed {
        int32_t x;
        int32_t y;
    };
    // The object's 16.16 position moved units along dir, going round 32
    // bits.
    Fixed steppedBy(int units, int dir) const;

private:
    // The side approach of a leave-the-play-area event.
    void approachBorders();
    // Back to the position, image and angle before this loop's animation.
    void restoreOld();
    bool approachByTable(bool ignoreOwn);
    // Adds units x the direction's vector to the 16.16 position.
    void step(int units, int dir);
};
