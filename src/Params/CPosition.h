// The position block shared by the position, create and shoot parameters:
// an absolute place, or an offset from a parent object.
#pragma once

#include "Params/CParam.h"

class CPositionInfo;
class CRun;

class CPosition : public CParam {
public:
    static constexpr int CPF_DIRECTION = 1;  // the offset from the parent is polar
    static constexpr int CPF_ACTION = 2;     // start from the parent image's action point
    static constexpr int CPF_INITIALDIR = 4; // the placed object takes the parent's direction
    static constexpr int CPF_DEFAULTDIR = 8; // the placed object keeps its default direction
    static constexpr size_t POSITION_SIZE = 22;

    int posOINUMParent = 0; // -1 for an absolute position
    int posFlags = 0;
    int posX = 0;
    int posY = 0;
    int posSlope = 0;
    int posAngle = 0;
    int posDir = 0; // bit n = direction n allowed
    int posTypeParent = 0;
    int posOiList = 0; // recomputed at every frame start for a relative position
    int posLayer = 0;

    // Resolves the position into info. flags: bit 0 asks for the direction
    // of a relative position, bit 1 for the kill-zone test; any flag asks
    // for the direction of an absolute one. False when a relative position
    // finds no parent to serve or the place fails the kill-zone test.
    bool read_Position(CRun* rhPtr, int flags, CPositionInfo& info);

protected:
    // Reads the 22-byte block, which must lie before end.
    void loadPosition(CFile& file, size_t end);
};
