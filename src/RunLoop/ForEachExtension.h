// A walk over the frame's extension objects, in slot order.
#pragma once

#include "Extensions/CExtLoader.h"
#include "Extensions/CExtension.h"
#include "RunLoop/ForEachObject.h"

template <class F>
void forEachExtension(CRun& run, F f) {
    forEachObject(run, [&f](CObject* object) {
        if (object->hoType < CExtLoader::JTV_BASE) return;
        if (auto* extension = dynamic_cast<CExtension*>(object)) f(*extension);
    });
}
