// A walk over the frame's objects in slot order, ending once every object
// has been met.
#pragma once

#include <cstddef>

#include "RunLoop/CRun.h"

template <class F> void forEachObject(CRun& run, F f) {
    int seen = 0;
    for (size_t slot = 0; slot < run.rhObjectList.size() && seen < run.rhNObjects; ++slot) {
        CObject* o = run.rhObjectList[slot];
        if (o == nullptr) continue;
        ++seen;
        f(o);
    }
}
