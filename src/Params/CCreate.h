// A position with the object to place there: the base of the create and
// shoot parameters.
#pragma once

#include "Params/CPosition.h"

class CCreate : public CPosition {
public:
    int cdpHFII = 0; // handle of a level object of the frame
    int cdpOi = 0;   // handle of the object definition
};
