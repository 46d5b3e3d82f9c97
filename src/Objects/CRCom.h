// The common record of a displayed or moving object (field roc): what the
// frame runner reads of it so far.
#pragma once

class CRCom {
public:
    int rcDir = 0;
    // The display must be brought up to date.
    bool rcChanged = false;
};
