// The movement installed in an object's movement component. The frame
// runner asks it only for the object's direction so far.
#pragma once

class CObject;

class CMove {
public:
    virtual ~CMove() = default;

    // The object's current direction, 0 to 31.
    int getDir() const;

    CObject* hoPtr = nullptr;
};
