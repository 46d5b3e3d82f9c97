// Walks over the frame's objects in slot order, ending once every object
// has been met.
#pragma once

#include <cstddef>

#include "RunLoop/CRun.h"

// Whether some object answers true; the walk stops at the first.
template <class P> bool anyObject(CRun& run, P pred) {
    int seen = 0;
    for (size_t slot = 0; slot < run.rhObjectList.size() && seen < run.rhNObjects; ++slot) {
        CObject* o = run.rhObjectList[slot];
        if (o == nullptr) continue;
        ++seen;
        if (pred(o)) return true;
    }
    return false;
}

template <class F> void forEachObject(CRun& run, F f) {
    anyObject(run, [&f](CObject* o) {
        f(o);
        return false;
    });
}
