// A queued input event. The application queues them between ticks; the run
// loop executes them, in arrival order, after the next game loop that runs.
#pragma once

class CRun;

class CSysEvent {
public:
    virtual ~CSysEvent() = default;
    virtual void execute(CRun* run);
};
