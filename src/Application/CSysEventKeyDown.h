// A genuine key press, queued by the key handlers; after the next game loop
// it raises the any-key event.
#pragma once

#include "Application/CSysEvent.h"

class CSysEventKeyDown : public CSysEvent {
public:
    explicit CSysEventKeyDown(int key) : key(key) {}
    void execute(CRun* run) override;

    int key; // host key code
};
