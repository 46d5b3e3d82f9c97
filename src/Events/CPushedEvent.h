// One event queued for the pushed-events step of the game loop. The object
// of an object event is kept by slot and creation id: it may be destroyed,
// or the frame restarted, before the step runs.
#pragma once

class CObject;

class CPushedEvent {
public:
    static constexpr int ROUTINE_GLOBAL = 0; // through handle_GlobalEvents
    static constexpr int ROUTINE_OBJECT = 1; // through handle_Event

    CPushedEvent(int routine, int code, int param, const CObject* pHo, int oi);

    int routine = 0;
    int code = 0; // 0: passed over
    int param = 0;
    int slot = -1; // -1: no object
    int creationId = 0;
    int oi = 0;
};
