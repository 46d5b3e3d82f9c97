// An object remembered across loops: its slot and creation id, so that a
// slot reused by a newer object is not taken for the remembered one.
#pragma once

class CObject;
class CRun;

struct ObjectRef {
    int slot = -1;
    int creationId = 0;

    static ObjectRef of(const CObject* object);
    // The object while it lives; null once it has been killed.
    CObject* get(const CRun& run) const;
    bool refersTo(const CObject* object) const;
    bool empty() const { return slot < 0; }
    void clear() { *this = ObjectRef{}; }
    bool operator==(const ObjectRef&) const = default;
};
