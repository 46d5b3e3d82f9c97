// The animation component of an object (field roa). Nothing of it is
// called by the frame runner yet; the object header holds one when its
// definition has animations.
#pragma once

class CRAni {
public:
    virtual ~CRAni() = default;
};
