// A per-object test that a condition hands to evaObject: true keeps the
// object in the selection.
#pragma once

class CObject;

class IEvaObject {
public:
    virtual ~IEvaObject() = default;
    virtual bool evaObjectRoutine(CObject* object) = 0;
};
