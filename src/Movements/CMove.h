// The movement installed in an object's movement component; the movement
// kinds derive from it and override what they do.
#pragma once

class CMoveDef;
class CObject;

class CMove {
public:
    virtual ~CMove() = default;

    // def is null for a movement without a definition.
    virtual void init(CObject* /*object*/, CMoveDef* /*def*/) {}
    // One step per game loop.
    virtual void move() {}
    virtual void kill() {}
    // Moves the object to a level coordinate.
    virtual void setXPosition(int /*x*/) {}
    virtual void setYPosition(int /*y*/) {}

    // The object's current direction, 0 to 31.
    int getDir() const;

    CObject* hoPtr = nullptr;
};
