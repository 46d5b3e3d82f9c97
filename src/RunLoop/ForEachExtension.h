// A walk over the frame's extension objects, in slot order.
#pragma once

#include <cstddef>

#include "Extensions/CExtLoader.h"
#include "Extensions/CExtension.h"
#include "RunLoop/CRun.h"

template <class F>
void forEachExtension(CRun& run, F f) {
    int remaining = run.rhNObjects;
    for (size_t slot = 0; slot < run.rhObjectList.size() && remaining > 0; ++slot) {
        CObject* object = run.rhObjectList[slot];
        if (object == nullptr) continue;
        --remaining;
        if (object->hoType < CExtLoader::JTV_BASE) continue;
        if (auto* extension = dynamic_cast<CExtension*>(object)) f(*extension);
    }
}
