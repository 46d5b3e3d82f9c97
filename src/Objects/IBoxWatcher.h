// What holds objects by their collision boxes (the run's collision grid):
// told when an object's box, state bits or collision flag change, so the
// object need not know who holds it.
#pragma once

class CObject;

class IBoxWatcher {
public:
    virtual void changed(CObject& o) = 0;

protected:
    ~IBoxWatcher() = default;
};
