// One entry of a definition's movement list: its type, controlling player
// and start options; the classes of the types read their own parameters.
#pragma once

#include <cstddef>

class CFile;

class CMoveDef {
public:
    static constexpr int MVTYPE_STATIC = 0;
    static constexpr int MVTYPE_MOUSE = 1;
    static constexpr int MVTYPE_RACE = 2;
    static constexpr int MVTYPE_GENERIC = 3;
    static constexpr int MVTYPE_BALL = 4;
    static constexpr int MVTYPE_TAPED = 5;
    static constexpr int MVTYPE_PLATFORM = 9;
    static constexpr int MVTYPE_DISAPPEAR = 11;
    static constexpr int MVTYPE_APPEAR = 12;
    static constexpr int MVTYPE_BULLET = 13;
    static constexpr int MVTYPE_EXT = 14;

    virtual ~CMoveDef() = default;

    void setData(int type, int control, int moveAtStart, int dirAtStart, int opt);
    // Reads the type's own fields from a reader over the entry's type data
    // alone, length bytes followed by zeros: fixed fields that a short
    // record lacks read as 0.
    virtual void load(CFile& /*file*/, size_t /*length*/) {}

    int mvType = 0;
    int mvControl = 0;
    int mvMoveAtStart = 0;
    int mvDirAtStart = 0;
    int mvOpt = 0;
};
