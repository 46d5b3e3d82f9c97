// The movement component of an object (field rom): the movement installed
// in it. The movement kinds fill it in.
#pragma once

#include <memory>

#include "Movements/CMove.h"

class CRMvt {
public:
    std::unique_ptr<CMove> rmMovement;
};
