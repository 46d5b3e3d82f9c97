/*
 * Moves an object along recorded straight steps by spending a per-loop budget in sub-steps. move()
 * turns the budget into distances, mtMove() advances along the current step, and on reaching a
 * node it picks the next step through mtGoAvant() or mtGoArriere(), which load the geometry and
 * finish in mtBranche() for speed and pause. Unused budget flows back through rhMT_VBLCount.
 * rmStopSpeed holds the speed of a paused or stopped object, and MT_Calculs at 0 means standing on
 * a node, which reverse() and mtGotoNode() rely on.
 */
#include "Movements/CMovePath.h"

#include <algorithm>
#include <cstdint>

#include "Animations/CAnim.h"
#include "Events/CEventProgram.h"
#include "Events/EventCodes.h"
#include "Movements/CMoveDefPath.h"
#include "Movements/CRMvt.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"
#include "RunLoop/MovementTimer.h"
#include "Services/CServices.h"
#include "Services/Int32.h"

namespace {

// Flag kept beside the speed in rmStopSpeed, so that even a parked speed of 0 is not mistaken for
// no parking: 30 is stored as 0x801E and read back with the mask 0x7FFF.
constexpr int PARKED = 0x8000;
// Most a sub-step moves: 8 pixels in 16.16.
constexpr int64_t MAX_STEP = 0x80000;

} // namespace

int CMovePath::stepCount() const {
    return MT_Movement != nullptr ? static_cast<int>(MT_Movement->steps.size()) : 0;
}

const std::optional<std::u16string>& CMovePath::stepName(int n) const {
    return MT_Movement->steps[static_cast<size_t>(n)].mdName;
}

int CMovePath::findNode(const std::u16string& name) const {
    for (int i = 0; i < stepCount(); ++i) {
        const auto& n = stepName(i);
        if (n && CServices::compareStringsIgnoreCase(*n, name)) return i;
    }
    return -1;
}

void CMovePath::init(CObject* object, CMoveDef* def) {
    hoPtr = object;
    auto* d = static_cast<CMoveDefPath*>(def);
    CRCom& rc = *hoPtr->roc;
    MT_XStart = hoPtr->hoX;
    MT_YStart = hoPtr->hoY;
    MT_Direction = false;
    MT_Pause = 0;
    hoPtr->hoMark1 = 0;
    MT_Movement = d;
    rc.rcMinSpeed = d->mtMinSpeed;
    rc.rcMaxSpeed = d->mtMaxSpeed;
    MT_Calculs = 0;
    MT_GotoNode.reset();
    // Loads the first step from the present position and sets MT_Speed, so it has to precede the
    // copy to rcSpeed below.
    mtGoAvant(0);
    moveAtStart(def);
    rc.rcSpeed = MT_Speed;
    rc.rcChanged = true;
    if (stepCount() == 0) stop();
}

void CMovePath::move() {
    CRun& run = *hoPtr->hoAdRunHeader;
    CRCom& rc = *hoPtr->roc;
    hoPtr->hoMark1 = 0;
    rc.rcAnim = CAnim::ANIMID_WALK;
    if (hoPtr->roa) {
        run.bMoveChanged = false;
        hoPtr->roa->animate();
        if (run.bMoveChanged) return;
    }

    // A path without steps has nowhere to go, whatever speed it is given.
    if (MT_Speed == 0 || stepCount() == 0) {
        if (MT_Pause == 0 || stepCount() == 0) {
            rc.rcSpeed = 0;
            run.newHandle_Collisions(hoPtr);
            return;
        }
        MT_Pause = int32::wrap(int64_t{MT_Pause} - int64_t{run.rhTimerDelta});
        if (MT_Pause > 0) {
            rc.rcSpeed = 0;
            run.newHandle_Collisions(hoPtr);
            return;
        }
        MT_Pause = 0;
        MT_Speed = rmStopSpeed & 0x7FFF;
        rmStopSpeed = 0;
        rc.rcSpeed = MT_Speed;
    }

    // The loop's budget, 256 for one full loop. At speed 50 it is worth 256 * 50 * 32 = 409600,
    // which is 6.25 pixels in 16.16.
    int b = 256;
    if (movementTimer::timed(run)) {
        const double t = 256.0 * run.rh4MvtTimerCoef;
        // Bounded so that the distance below stays within 32 bits.
        b = t >= 65536.0 ? 65536 : t > 0 ? static_cast<int>(t) : 0;
    }
    run.rhMT_VBLCount = b;
    // A step without length costs no budget, so a lap made only of such
    // steps would turn for ever: the loop's move ends after one such lap.
    // A path that turns back covers its steps twice in a lap.
    const int lap = MT_Movement->mtReverse != 0 ? 2 * stepCount() : stepCount();
    int stepsWithoutLength = 0;
    for (;;) {
        run.rhMT_VBLStep = b;
        const int64_t distance = int64_t{b} * MT_Speed * 32;
        if (distance <= MAX_STEP) {
            run.rhMT_MoveStep = static_cast<int>(distance);
        } else {
            // At speed 100 the budget of 256 asks for 819200, so 8 pixels are moved for 16384 /
            // 100 = 163 and the 93 left pay for the next sub-step.
            run.rhMT_MoveStep = static_cast<int>(MAX_STEP);
            run.rhMT_VBLStep = 16384 / MT_Speed;
        }
        stepsWithoutLength = MT_Longueur == 0 ? stepsWithoutLength + 1 : 0;
        MT_FlagBranch = false;
        // A true answer ends the loop's move, except when mtBranche() raised the flag itself while
        // loading a new step; then the rest of the budget is spent along that step.
        if (mtMove(run.rhMT_MoveStep) && !MT_FlagBranch) return;
        if (stepsWithoutLength >= lap) return;
        if (run.rhMT_VBLCount <= run.rhMT_VBLStep) return;
        run.rhMT_VBLCount -= run.rhMT_VBLStep;
        b = run.rhMT_VBLCount;
    }
}

bool CMovePath::mtMove(int step) {
    CRun& run = *hoPtr->hoAdRunHeader;
    CRCom& rc = *hoPtr->roc;
    const uint32_t p = static_cast<uint32_t>(MT_Calculs) + static_cast<uint32_t>(step);
    const int w = static_cast<int>(p >> 16);

    if (w < MT_Longueur) {
        MT_Calculs = static_cast<int>(p);
        // Computed from the step's origin each time, so rounding does not pile up. Ten pixels at a
        // cosine of 11585 give 115850 / 16384 = 7.
        hoPtr->hoX = int32::wrap(int64_t{MT_XOrigin} + int64_t{w} * MT_Cosinus / 16384);
        hoPtr->hoY = int32::wrap(int64_t{MT_YOrigin} + int64_t{w} * MT_Sinus / 16384);
        rc.rcChanged = true;
        run.newHandle_Collisions(hoPtr);
        return hoPtr->rom->rmMoveFlag;
    }

    // Past the step's end: what lies beyond goes back into the loop's
    // budget, all of it after a step without length.
    {
        // The inverse of the distance formula in move(). At speed 50, 2.5 pixels too far is
        // 163840; divided by 50 and then by 32 it returns 102 budget units.
        int64_t over = (int64_t{w - MT_Longueur} << 16) | (p & 0xFFFFu);
        if (MT_Speed != 0) over /= MT_Speed;
        over >>= 5;
        run.rhMT_VBLCount += static_cast<int>(over & 0xFFFF);
    }
    hoPtr->hoX = MT_XDest;
    hoPtr->hoY = MT_YDest;
    rc.rcChanged = true;
    run.newHandle_Collisions(hoPtr);
    // With the move flag set after the collision handling, the node is not processed and
    // MT_Calculs stays as it was left.
    if (hoPtr->rom->rmMoveFlag) return true;

    hoPtr->hoMark1 = run.rhLoopCount;
    hoPtr->hoMT_NodeName.reset();
    MT_Calculs = 0;
    const int k = MT_MoveNumber;
    const int count = stepCount();

    if (!MT_Direction) {
        if (k + 1 < count) {
            hoPtr->hoMT_NodeName = stepName(k + 1);
            const auto& name = stepName(k + 1);
            if (MT_GotoNode && name && CServices::compareStringsIgnoreCase(*MT_GotoNode, *name)) {
                // The target is reached. The events go out first and mtTheEnd() follows, so a
                // speed set by a handler does not survive.
                MT_MoveNumber = k + 1;
                mtMessages();
                return mtTheEnd();
            }
            mtGoAvant(k + 1);
            mtMessages();
            return hoPtr->rom->rmMoveFlag;
        }
        // The end of the path.
        hoPtr->hoMark2 = run.rhLoopCount;
        // When the path ends here for good, the number stays at count, so that mtGotoNode() going
        // back from n - 1 picks the last step.
        MT_MoveNumber = count;
        if (MT_Movement->mtReverse != 0 && count > 0) {
            MT_Direction = true;
            hoPtr->hoMT_NodeName = stepName(count - 1);
            mtGoArriere(count - 1);
        } else {
            // The return to the start comes before mtGoAvant(), which takes the current position
            // as its origin.
            mtReposAtEnd();
            if (MT_Movement->mtLoop == 0)
                mtTheEnd();
            else
                mtGoAvant(0);
        }
        mtMessages();
        return hoPtr->rom->rmMoveFlag;
    }

    // Backwards: the node reached is the start of step k.
    if (k >= 0 && k < count) hoPtr->hoMT_NodeName = stepName(k);
    if (MT_GotoNode && hoPtr->hoMT_NodeName &&
        CServices::compareStringsIgnoreCase(*MT_GotoNode, *hoPtr->hoMT_NodeName)) {
        mtMessages();
        return mtTheEnd();
    }
    if (k - 1 >= 0 && k < count) {
        // The pause of the node just reached is stored with step k; mtGoArriere() does not load
        // one, so it is set here.
        MT_Pause = MT_Movement->steps[static_cast<size_t>(k)].mdPause;
        mtGoArriere(k - 1);
        mtMessages();
        return hoPtr->rom->rmMoveFlag;
    }
    // The start of the path.
    mtReposAtEnd();
    if (MT_Movement->mtLoop == 0) {
        mtTheEnd();
    } else {
        MT_Direction = false;
        mtGoAvant(0);
    }
    mtMessages();
    return hoPtr->rom->rmMoveFlag;
}

void CMovePath::mtGoAvant(int n) {
    if (n < 0 || n >= stepCount()) {
        stop();
        return;
    }
    const CPathStep& s = MT_Movement->steps[static_cast<size_t>(n)];
    MT_Direction = false;
    MT_MoveNumber = n;
    MT_Pause = s.mdPause;
    MT_Cosinus = s.mdCosinus;
    MT_Sinus = s.mdSinus;
    // The step is laid from wherever the object is, not from a recorded place, so a displaced
    // object carries the rest of the path along.
    MT_XOrigin = hoPtr->hoX;
    MT_YOrigin = hoPtr->hoY;
    MT_XDest = int32::wrap(int64_t{MT_XOrigin} + s.mdDx);
    MT_YDest = int32::wrap(int64_t{MT_YOrigin} + s.mdDy);
    // The file's direction byte may hold more than 0 to 31.
    hoPtr->roc->rcDir = s.mdDir & 31;
    mtBranche();
}

void CMovePath::mtGoArriere(int n) {
    if (n < 0 || n >= stepCount()) {
        stop();
        return;
    }
    const CPathStep& s = MT_Movement->steps[static_cast<size_t>(n)];
    MT_Direction = true;
    MT_MoveNumber = n;
    MT_Cosinus = -s.mdCosinus;
    MT_Sinus = -s.mdSinus;
    MT_XOrigin = hoPtr->hoX;
    MT_YOrigin = hoPtr->hoY;
    MT_XDest = int32::wrap(int64_t{MT_XOrigin} - int64_t{s.mdDx});
    MT_YDest = int32::wrap(int64_t{MT_YOrigin} - int64_t{s.mdDy});
    hoPtr->roc->rcDir = (s.mdDir + 16) & 31;
    mtBranche();
}

void CMovePath::mtBranche() {
    const CPathStep& step = MT_Movement->steps[static_cast<size_t>(MT_MoveNumber)];
    MT_Longueur = step.mdLength;
    int s = step.mdSpeed;
    // A pause of 50 in the definition becomes 1000, and the step's speed waits in rmStopSpeed
    // until move() has counted the pause down.
    if (MT_Pause != 0) {
        MT_Pause *= 20; // milliseconds
        rmStopSpeed = s | PARKED;
    }
    if (rmStopSpeed != 0) s = 0;
    if (s != 0 || MT_Speed != 0) {
        MT_Speed = s;
        hoPtr->rom->rmMoveFlag = true;
        MT_FlagBranch = true;
    }
    hoPtr->roc->rcSpeed = MT_Speed;
}

void CMovePath::mtMessages() {
    CRun& run = *hoPtr->hoAdRunHeader;
    CEventProgram* prog = run.rhEvtProg;
    if (prog == nullptr) return;
    if (hoPtr->hoMark1 == run.rhLoopCount) {
        prog->rhCurParam0 = 0;
        prog->handle_Event(hoPtr, codes::code(codes::EVENT_NODE, hoPtr->hoType));
        prog->handle_Event(hoPtr, codes::code(codes::EVENT_NAMEDNODE, hoPtr->hoType));
    }
    if (hoPtr->hoMark2 == run.rhLoopCount) {
        prog->rhCurParam0 = 0;
        prog->handle_Event(hoPtr, codes::code(codes::EVENT_ENDOFPATH, hoPtr->hoType));
    }
}

bool CMovePath::mtTheEnd() {
    MT_Speed = 0;
    // Unlike stop(), nothing is parked, so start() has no effect afterwards.
    rmStopSpeed = 0;
    hoPtr->rom->rmMoveFlag = true;
    MT_FlagBranch = false;
    return true;
}

void CMovePath::mtReposAtEnd() {
    if (MT_Movement->mtRepos == 0) return;
    hoPtr->hoX = MT_XStart;
    hoPtr->hoY = MT_YStart;
    hoPtr->roc->rcChanged = true;
}

void CMovePath::stop() {
    // A second stop() keeps the speed saved by the first instead of replacing it with 0.
    if (rmStopSpeed == 0) rmStopSpeed = MT_Speed | PARKED;
    MT_Speed = 0;
    hoPtr->rom->rmMoveFlag = true;
}

void CMovePath::start() {
    // Also cuts short a pause, since mtBranche() parks the speed the same way.
    if ((rmStopSpeed & PARKED) == 0) return;
    MT_Speed = rmStopSpeed & 0x7FFF;
    hoPtr->roc->rcSpeed = MT_Speed;
    MT_Pause = 0;
    rmStopSpeed = 0;
    hoPtr->rom->rmMoveFlag = true;
}

void CMovePath::reverse() {
    if (rmStopSpeed != 0) return;
    hoPtr->rom->rmMoveFlag = true;
    if (stepCount() == 0) return;
    if (MT_Calculs != 0) {
        MT_Direction = !MT_Direction;
        MT_Cosinus = -MT_Cosinus;
        MT_Sinus = -MT_Sinus;
        std::swap(MT_XOrigin, MT_XDest);
        std::swap(MT_YOrigin, MT_YDest);
        hoPtr->roc->rcDir = (hoPtr->roc->rcDir + 16) & 31;
        // At 30.25 pixels of a 100-pixel step, the whole part becomes 70 and the fraction stays,
        // giving 70.25 from the other end.
        const uint32_t c = static_cast<uint32_t>(MT_Calculs);
        MT_Calculs = static_cast<int>((static_cast<uint32_t>(MT_Longueur - static_cast<int>(c >> 16)) << 16) |
                                      (c & 0xFFFFu));
        return;
    }
    const int n = MT_MoveNumber;
    if (!MT_Direction) {
        if (n > 0) mtGoArriere(n - 1);
        return;
    }
    // Travelling backwards and on a node. A backward travel that ended
    // stands at the start of step n; one that has just begun step n stands
    // at its end, the start of step n + 1.
    if (MT_Speed == 0)
        mtGoAvant(n);
    else if (n + 1 < stepCount())
        mtGoAvant(n + 1);
}

void CMovePath::setSpeed(int speed) {
    speed = std::clamp(speed, 0, 250);
    // Lasts only until the next step, whose own speed mtBranche() loads.
    MT_Speed = speed;
    hoPtr->roc->rcSpeed = speed;
    hoPtr->rom->rmMoveFlag = true;
}

void CMovePath::setMaxSpeed(int speed) {
    setSpeed(speed);
}

void CMovePath::setXPosition(int x) {
    const int64_t d = int64_t{x} - hoPtr->hoX;
    hoPtr->hoX = x;
    // Moving from 100 to 120 shifts origin, target and return point by 20 alike, so the path
    // travels with the object; changing hoX alone would be undone by the next mtMove().
    MT_XOrigin = int32::wrap(int64_t{MT_XOrigin} + d);
    MT_XDest = int32::wrap(int64_t{MT_XDest} + d);
    MT_XStart = int32::wrap(int64_t{MT_XStart} + d);
    hoPtr->rom->rmMoveFlag = true;
    hoPtr->roc->rcChanged = true;
    hoPtr->roc->rcCheckCollides = true;
}

void CMovePath::setYPosition(int y) {
    const int64_t d = int64_t{y} - hoPtr->hoY;
    hoPtr->hoY = y;
    MT_YOrigin = int32::wrap(int64_t{MT_YOrigin} + d);
    MT_YDest = int32::wrap(int64_t{MT_YDest} + d);
    MT_YStart = int32::wrap(int64_t{MT_YStart} + d);
    hoPtr->rom->rmMoveFlag = true;
    hoPtr->roc->rcChanged = true;
    hoPtr->roc->rcCheckCollides = true;
}

void CMovePath::freeMTNode() {
    MT_GotoNode.reset();
}

void CMovePath::mtGotoNode(const std::u16string& name) {
    const int t = findNode(name);
    if (t < 0) return;
    if (t == MT_MoveNumber && MT_Calculs == 0) return;
    freeMTNode();
    MT_GotoNode = name;
    const int n = MT_MoveNumber;
    // Node t is the start of step t. Forwards on step 2, node 3 lies ahead and node 2 behind;
    // backwards on step 2, node 2 is still ahead.
    const bool ahead = MT_Direction ? t <= n : t > n;
    const bool parked = (rmStopSpeed & PARKED) != 0;
    if (MT_Speed != 0) {
        if (!ahead) reverse();
    } else if (parked) {
        start();
        // start() comes first, because reverse() ignores a parked object.
        if (!ahead) reverse();
    } else if (!MT_Direction) {
        if (ahead)
            mtGoAvant(n);
        else
            mtGoArriere(n - 1);
    } else {
        if (ahead)
            mtGoArriere(n - 1);
        else
            mtGoAvant(n);
    }
}

void CMovePath::mtBranchNode(const std::u16string& name) {
    const int i = findNode(name);
    if (i < 0) return;
    CRun& run = *hoPtr->hoAdRunHeader;
    if (!MT_Direction || i > 0) {
        // The position does not jump: the object sets off along the chosen step from where it is.
        // Backwards, node i is left by step i - 1, which node 0 lacks.
        if (!MT_Direction)
            mtGoAvant(i);
        else
            mtGoArriere(i - 1);
        hoPtr->hoMark1 = run.rhLoopCount;
        hoPtr->hoMT_NodeName = stepName(i);
        // Clearing this mark keeps the end-of-path event from going out with the node events.
        hoPtr->hoMark2 = 0;
        mtMessages();
    }
    hoPtr->rom->rmMoveFlag = true;
}
