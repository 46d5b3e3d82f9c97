// End of a group of lines (OBJ_SYSTEM condition -11), a marker like the
// group start.
#pragma once

#include "Conditions/CCnd.h"

class CND_ENDGROUP : public CCnd {
public:
    bool eva1(CRun* rhPtr, CObject* object) override;
    bool eva2(CRun* rhPtr) override;
};
