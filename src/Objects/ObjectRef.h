// An object remembered across loops: its slot and creation id, so that a
// slot reused by a newer object is not taken for the remembered one.
#pragma once

#include <cstddef>

#include "Objects/CObject.h"
#include "RunLoop/CRun.h"

struct ObjectRef {
    int slot = -1;
    int creationId = 0;

    static ObjectRef of(const CObject* object) {
        return object != nullptr ? ObjectRef{object->hoNumber, object->hoCreationId} : ObjectRef{};
    }
    // The object while it lives; null once it has been killed.
    CObject* get(const CRun& run) const {
        if (slot < 0 || static_cast<size_t>(slot) >= run.rhObjectList.size()) return nullptr;
        CObject* o = run.rhObjectList[static_cast<size_t>(slot)];
        return o != nullptr && o->hoCreationId == creationId && creationId != 0 ? o : nullptr;
    }
    bool refersTo(const CObject* object) const {
        return object != nullptr && slot == object->hoNumber && creationId == object->hoCreationId &&
               creationId != 0;
    }
    bool empty() const { return slot < 0; }
    void clear() { *this = ObjectRef{}; }
};
