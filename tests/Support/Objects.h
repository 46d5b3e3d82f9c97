// Finding a run's objects by their definition: by its handle, or by the
// name the description gave it, so a test does not depend on the handles a
// data file happens to use.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "Objects/CObject.h"
#include "RunLoop/CObjInfo.h"
#include "RunLoop/CRun.h"
#include "Services/Utf.h"

namespace support {

// The objects of a definition, in slot order.
inline std::vector<CObject*> objectsOf(const CRun& run, int oi) {
    std::vector<CObject*> out;
    for (CObject* o : run.rhObjectList)
        if (o != nullptr && o->hoOi == oi) out.push_back(o);
    return out;
}

// The first object of a definition, or null.
inline CObject* firstOf(const CRun& run, int oi) {
    for (CObject* o : run.rhObjectList)
        if (o != nullptr && o->hoOi == oi) return o;
    return nullptr;
}

// The handle of the frame's definition of that name; -1 (and a failure)
// when the frame has none.
inline int definitionNamed(const CRun& run, std::u16string_view name) {
    for (const auto& oil : run.rhOiList)
        if (oil != nullptr && oil->oilName && *oil->oilName == name) return oil->oilOi;
    ADD_FAILURE() << "no definition named " << utf::toUtf8(name);
    return -1;
}

inline std::vector<CObject*> objectsOf(const CRun& run, std::u16string_view name) {
    return objectsOf(run, definitionNamed(run, name));
}

inline CObject* firstOf(const CRun& run, std::u16string_view name) {
    return firstOf(run, definitionNamed(run, name));
}

} // namespace support
