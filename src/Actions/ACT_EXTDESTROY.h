// Destroys each object (action 24 of any kind): it disappears first (its
// fade-out or disappear animation) when it has one, and is killed after the
// loop's event passes. A text made with the frame is only hidden, so it
// can be shown again.
#pragma once

#include "Actions/CAct.h"

class ACT_EXTDESTROY : public CAct {
public:
    void execute(CRun* rhPtr) override;
};
