// The run-time members of one qualifier of the frame: the definitions of
// rhOiList that carry it, and the action cursor over their objects.
#pragma once

#include <vector>

class CQualToOiList {
public:
    // Flat pairs (definition handle, index in rhOiList), in rhOiList order;
    // empty when no definition of the frame carries the qualifier.
    std::vector<int> qoiList;

    int qoiActionCount = -1;
    int qoiActionLoopCount = 0;
    int qoiCurrentOi = -1;
    int qoiNext = -1;
    bool qoiNextFlag = false;
    int qoiCurrentRoutine = 0;
    int qoiActionPos = 0;
    bool qoiSelectedFlag = false;
};
