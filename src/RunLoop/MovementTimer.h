// The movement timer of the game loop: a frame that times its movements
// (LEF_TIMEDMVTS) scales what moves per loop by the loop's coefficient
// rh4MvtTimerCoef, so that its objects keep their pace when loops slow down.
#pragma once

class CRun;

namespace movementTimer {

// Whether the run's frame times its movements.
bool timed(const CRun& run);
// A per-loop change (of speed, or the animation's counter step), scaled by
// the coefficient in a frame with timed movements (truncated toward zero,
// saturated to 32 bits), as it is otherwise.
int timedChange(const CRun& run, int value);

} // namespace movementTimer
