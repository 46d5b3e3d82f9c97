#include "RunLoop/MovementTimer.h"

#include "Application/CRunFrame.h"
#include "RunLoop/CRun.h"
#include "Services/Int32.h"

namespace movementTimer {

bool timed(const CRun& run) {
    return run.rhFrame != nullptr && (run.rhFrame->leFlags & CRunFrame::LEF_TIMEDMVTS) != 0;
}

int timedChange(const CRun& run, int value) {
    if (!timed(run)) return value;
    // A long loop's coefficient may carry the product past 32 bits.
    return int32::truncate(static_cast<double>(value) * run.rh4MvtTimerCoef);
}

} // namespace movementTimer
