// A wheel turn, queued whether or not a frame runs; after the next game loop
// it raises the wheel-up or wheel-down event.
#pragma once

#include "Application/CSysEvent.h"

class CSysEventWheel : public CSysEvent {
public:
    // Keyboard events -11 (wheel up) and -12 (wheel down).
    static constexpr int EVENT_WHEELUP = static_cast<int>((static_cast<unsigned>(-11) << 16) | 0xFFFAu);
    static constexpr int EVENT_WHEELDOWN = static_cast<int>((static_cast<unsigned>(-12) << 16) | 0xFFFAu);

    explicit CSysEventWheel(int delta) : delta(delta) {}
    void execute(CRun* run) override;

    int delta;
};
