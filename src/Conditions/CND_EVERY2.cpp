/*
 * Holds once per period, using parameter 1 as a countdown: at 0 it is loaded with the period and
 * the answer is false, and later evaluations take rhTimerDelta off it.
 */
#include "Conditions/CND_EVERY2.h"

#include <cstdint>

#include "Params/PARAM_INT.h"
#include "Params/ParamValue.h"
#include "RunLoop/CRun.h"
#include "Services/Int32.h"

namespace {

} // namespace

bool CND_EVERY2::eva1(CRun* rhPtr, CObject*) {
    return eva2(rhPtr);
}

bool CND_EVERY2::eva2(CRun* rhPtr) {
    auto& countdown = static_cast<PARAM_INT&>(*evtParams[1]);
    if (countdown.value == 0) {
        countdown.value = paramvalue::time(rhPtr, *this, 0);
        countdown.value2 = -1;
        return false;
    }
    countdown.value = int32::wrap(int64_t{countdown.value} - rhPtr->rhTimerDelta);
    if (countdown.value > 0) return false;
    // The overshoot carries into the next period: with a period of 100, 10 left and a loop of 16,
    // -6 becomes 94.
    countdown.value = int32::wrap(int64_t{countdown.value} + paramvalue::time(rhPtr, *this, 0));
    return true;
}

bool CND_EVERY2::specialise() {
    return paramvalue::hasTime(*this, 0) && evtParams.size() >= 2 &&
           dynamic_cast<PARAM_INT*>(evtParams[1].get()) != nullptr;
}
