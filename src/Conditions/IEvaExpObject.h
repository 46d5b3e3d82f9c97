// A per-object test that a condition hands to evaExpObject: value is the
// condition's expression parameter 0 evaluated for this object, comparaison
// that parameter's comparison code; true keeps the object.
#pragma once

class CObject;

class IEvaExpObject {
public:
    virtual ~IEvaExpObject() = default;
    virtual bool evaExpRoutine(CObject* object, int value, int comparaison) = 0;
};
