// The creation record that f_CreateObject hands to the init of a new object
// and of its components; it lives only during that call.
#pragma once

class CLO;

class CCreateObjectInfo {
public:
    static constexpr int COF_NOMOVEMENT = 1;
    static constexpr int COF_HIDDEN = 2;
    static constexpr int COF_FIRSTTEXT = 4;
    static constexpr int COF_CREATEDATSTART = 8;

    // Level pixels.
    int cobX = 0;
    int cobY = 0;
    int cobLayer = 0;
    // The object's place in its layer.
    int cobZOrder = 0;
    int cobFlags = 0;
    // -1: the movement's own choice.
    int cobDir = 0;
    CLO* cobLevObj = nullptr;
};
