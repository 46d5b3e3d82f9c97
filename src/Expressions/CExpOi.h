// The base of the tokens that read an object: the definition handle and
// the object-list reference, recomputed from oi at every frame start for
// object kinds. Tokens of kinds 2 and above and of OBJ_PLAYER carry both;
// the others carry neither and name no object.
#pragma once

#include "Expressions/CExp.h"

class CExpOi : public CExp {
public:
    int oi = -1;
    int oiList = -1;

protected:
    void load(CFile& file, size_t end) override;
    // What follows the object reference in the tokens that have more; only
    // read when the reference is there.
    virtual void loadMore(CFile& file, size_t end);
};
