// A click replayed from recorded input; the host's own clicks are handled at
// once instead (CRunApp::click).
#pragma once

#include "Application/CSysEvent.h"

class CSysEventClick : public CSysEvent {
public:
    CSysEventClick(int key, int clicks) : key(key), clicks(clicks) {}
    void execute(CRun* run) override;

    int key;    // button: 0 left, 1 middle, 2 right
    int clicks; // 1 or 2
};
