// A wheel turn, queued whether or not a frame runs; after the next game loop
// it raises the wheel-up or wheel-down event.
#pragma once

#include "Application/CSysEvent.h"

class CSysEventWheel : public CSysEvent {
public:
    explicit CSysEventWheel(int delta) : delta(delta) {}
    void execute(CRun* run) override;

    int delta;
};
