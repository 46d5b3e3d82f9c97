// The score object (kind 5): one player's score as digit images or as a
// right-aligned text. It keeps a copy that the run header updates when
// the player's score changes.
#pragma once

#include "Objects/CValueDisplay.h"

class CScore : public CValueDisplay {
public:
    void init(CObjectCommon* common, CCreateObjectInfo* cob) override;

    // Counted from 1; 0 reads no table entry.
    int rsPlayer = 0;
};
