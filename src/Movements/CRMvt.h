// The movement component of an object (field rom): the movement installed
// from the definition's movement list, forwarded its per-loop step.
#pragma once

#include <memory>

#include "Movements/CMove.h"

class CCreateObjectInfo;
class CObject;
class CObjectCommon;

class CRMvt {
public:
    // Installs entry n of the definition's movement list (type -1: the
    // entry's own); without such an entry, the static movement.
    void init(int n, CObject* object, CObjectCommon* common, const CCreateObjectInfo* cob, int type);
    // The start direction: dir when it is 0 to 31, else one drawn from the
    // directions of mask.
    int dirAtStart(CObject* object, int mask, int dir);
    // Installs a movement without definition: the disappear movement.
    void initSimple(CObject* object, int type, bool noInit);
    void move();
    void kill(bool fast);

    std::unique_ptr<CMove> rmMovement;
    int rmMvtNum = 0;
    int rmWrapping = 0;
    bool rmMoveFlag = false;
};
