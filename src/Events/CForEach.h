// One named for-each list: the objects gathered for a definition, run once
// each by the definition's for-each lines after the line that gathered
// them. Lists wait in a chain from rh4ForEachs of the run header.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Objects/ObjectRef.h"

class CObject;

class CForEach {
public:
    // Capacity of a new list and of each growth.
    static constexpr int STEP = 16;

    CForEach(std::u16string name, int oi);

    // Appends the object, growing the capacity by STEP when it is full.
    void addObject(const CObject* object);

    std::u16string name;
    int oi = 0;
    // By slot and creation id: a list may wait past the loop it was
    // gathered in, and an object killed meanwhile is passed over.
    std::vector<ObjectRef> objects;
    int number = 0;
    int length = STEP;
    // -1 while the list waits; then the position of the object being run.
    int index = -1;
    bool stop = false;
    std::unique_ptr<CForEach> next;
};
