// Does nothing: its codes are accepted so that their lines assemble and run.
#pragma once

#include "Actions/CAct.h"

class ACT_SKIP : public CAct {
public:
    void execute(CRun* rhPtr) override;
};
