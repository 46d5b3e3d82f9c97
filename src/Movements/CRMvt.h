// The movement component of an object (field rom): the movement installed
// from the definition's movement list by its type, the disappear and shot
// movements installed without definition, the switch between entries, and
// the per-loop step forwarded to the movement.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Movements/CMove.h"
#include "Objects/RecordPool.h"

class CCreateObjectInfo;
class CMoveDefExtension;
class CObject;
class CObjectCommon;

class CRMvt : public PooledRecord {
public:
    // Bits of rmEventFlags.
    static constexpr int EF_GOESINPLAYFIELD = 1;
    static constexpr int EF_GOESOUTPLAYFIELD = 2;
    static constexpr int EF_WRAP = 4;

    // The movement kind of a type code; null for a type without a kind
    // (the object then gets the static movement).
    static std::unique_ptr<CMove> createMovement(int type);

    // Installs entry n of the definition's movement list (type -1: the
    // entry's own); without such an entry, the static movement.
    void init(int n, CObject* object, CObjectCommon* common, const CCreateObjectInfo* cob, int type);
    // The start direction: dir when it is 0 to 31, else one drawn from the
    // directions of mask.
    int dirAtStart(CObject* object, int mask, int dir);
    // Installs a movement without definition: disappear (11) or shot (13).
    void initSimple(CObject* object, int type, bool noInit);
    void previousMovement(CObject* object);
    void nextMovement(CObject* object);
    void selectMovement(CObject* object, int n);
    void move();
    void kill(bool fast);
    // The plug-in movement of a type 14 entry; null when no module has the
    // entry's name.
    std::unique_ptr<CMove> loadMvtExtension(CObject* object, CMoveDefExtension* def);
    // The module name a plug-in entry is looked up by.
    static std::u16string lookupName(const std::u16string& moduleName);

    std::unique_ptr<CMove> rmMovement;
    int rmMvtNum = 0;
    int rmWrapping = 0;
    bool rmMoveFlag = false;
    int rmEventFlags = 0;
    bool rmBouncing = false;
    int rmReverse = 0;

private:
    // Kills the current movement and puts next in its place. A movement
    // replaced while its own move runs (an event line of that move destroys
    // the object) stays alive until the outermost move returns.
    void replace(std::unique_ptr<CMove> next);
    void switchTo(CObject* object, int n);

    int moveDepth_ = 0;
    std::vector<std::unique_ptr<CMove>> retired_;
};
