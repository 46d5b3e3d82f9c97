// Start of a group of lines (OBJ_SYSTEM condition -10), a marker that the
// preparation reads by its code; its line never runs actions.
#pragma once

#include "Conditions/CCnd.h"

class CND_GROUP : public CCnd {
public:
    bool eva1(CRun* rhPtr, CObject* object) override;
    bool eva2(CRun* rhPtr) override;
};
