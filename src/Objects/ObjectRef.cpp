/*
 * Turns an object into a slot and creation id, and back into the object only while that slot still
 * holds the same id.
 */
#include "Objects/ObjectRef.h"

#include <cstddef>

#include "Objects/CObject.h"
#include "RunLoop/CRun.h"

ObjectRef ObjectRef::of(const CObject* object) {
    return object != nullptr ? ObjectRef{object->hoNumber, object->hoCreationId} : ObjectRef{};
}

CObject* ObjectRef::get(const CRun& run) const {
    if (slot < 0 || static_cast<size_t>(slot) >= run.rhObjectList.size()) return nullptr;
    CObject* o = run.rhObjectList[static_cast<size_t>(slot)];
    // Creation id 0 never matches, so a cleared reference finds nothing.
    return o != nullptr && o->hoCreationId == creationId && creationId != 0 ? o : nullptr;
}

bool ObjectRef::refersTo(const CObject* object) const {
    return object != nullptr && slot == object->hoNumber && creationId == object->hoCreationId && creationId != 0;
}
