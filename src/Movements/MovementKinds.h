// One row per movement type: its name, the class that reads its list entry
// and the class that moves the object. A class still missing is a commented
// null in its row, so a new kind fills its row and nothing else.
#pragma once

#include <memory>

class CMove;
class CMoveDef;

struct MovementKind {
    int type;
    const char* name;
    std::unique_ptr<CMoveDef> (*makeDefinition)();
    std::unique_ptr<CMove> (*makeMovement)();
};

// The row of a type; null for a type the data file does not know.
const MovementKind* findMovementKind(int type);
