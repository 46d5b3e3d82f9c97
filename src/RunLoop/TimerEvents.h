// One node of the run header's list of named timer events; the event
// program's timer step fires and unlinks them.
#pragma once

#include <memory>
#include <string>

class TimerEvents {
public:
    static constexpr int TIMEREVENTTYPE_ONESHOT = 0;
    static constexpr int TIMEREVENTTYPE_REPEAT = 1;

    // Frame time (rhTimer) of the first firing, in milliseconds.
    double timer = 0;
    std::u16string name;
    int type = TIMEREVENTTYPE_ONESHOT;
    // Frame time of a repeating event's next firing; 0 before the first.
    double timerPosition = 0;
    double timerNext = 0;
    int loops = 0;
    int index = 0;
    bool bDelete = false;
    std::unique_ptr<TimerEvents> next;
};
