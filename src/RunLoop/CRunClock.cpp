// The run's clock: the milliseconds of the nearest host. The loop, the
// pauses and the sprites' fades read it in the middle of a step, so it
// calls nothing that runs one.
#include "RunLoop/CRun.h"

#include "Application/CRunApp.h"

int64_t CRun::hostClock() const {
    return rhApp != nullptr ? rhApp->clockMs() : 0;
}
