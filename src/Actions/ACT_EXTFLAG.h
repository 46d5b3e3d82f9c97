// Sets, clears or toggles an alterable flag of each object (actions 35, 36
// and 37 of any kind): mask, one bit, comes from the constant of the
// expression's first token at load time (the flag number modulo 32). An
// object without alterable values does not change.
#pragma once

#include "Actions/CAct.h"
#include "Events/CEventProgram.h"
#include "Objects/CObject.h"
#include "RunLoop/CRun.h"

namespace extflag {
enum Operation { SET, CLEAR, TOGGLE };
} // namespace extflag

template <extflag::Operation OP> class ACT_EXTFLAG : public CAct {
public:
    void execute(CRun* rhPtr) override {
        CObject* object = rhPtr->rhEvtProg->get_ActionObjects(this);
        if (object == nullptr || !object->rov) return;
        int& flags = object->rov->rvValueFlags;
        if constexpr (OP == extflag::SET) flags |= mask;
        if constexpr (OP == extflag::CLEAR) flags &= ~mask;
        if constexpr (OP == extflag::TOGGLE) flags = (flags & mask) != 0 ? flags & ~mask : flags | mask;
    }

    int mask = 0;
};

using ACT_EXTSETFLAGINT = ACT_EXTFLAG<extflag::SET>;
using ACT_EXTCLRFLAGINT = ACT_EXTFLAG<extflag::CLEAR>;
using ACT_EXTCHGFLAGINT = ACT_EXTFLAG<extflag::TOGGLE>;
