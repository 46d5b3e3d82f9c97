// An action of an event line: the shared header, and the one operation the
// runner calls. An action that works on objects serves one object per call
// and is called again in further passes while objects remain.
#pragma once

#include <cstddef>
#include <memory>

#include "Events/CEvent.h"

class CRun;

class CAct : public CEvent {
public:
    static constexpr size_t HEAD_SIZE = 14; // size, code, header fields
    // The bit of evtFlags that asks for a further pass.
    static constexpr int ACTFLAGS_REPEAT = 1;

    // Requests to a physics movement, action numbers shifted by 8.
    static constexpr int NACT_EXTSETFRICTION = 68 << 8;
    static constexpr int NACT_EXTSETELASTICITY = 69 << 8;
    static constexpr int NACT_EXTAPPLYIMPULSE = 70 << 8;
    static constexpr int NACT_EXTAPPLYANGULARIMPULSE = 71 << 8;
    static constexpr int NACT_EXTAPPLYFORCE = 72 << 8;
    static constexpr int NACT_EXTAPPLYTORQUE = 73 << 8;
    static constexpr int NACT_EXTSETLINEARVELOCITY = 74 << 8;
    static constexpr int NACT_EXTSETANGULARVELOCITY = 75 << 8;
    static constexpr int NACT_EXTSTOPFORCE = 78 << 8;
    static constexpr int NACT_EXTSTOPTORQUE = 79 << 8;
    static constexpr int NACT_EXTSETDENSITY = 80 << 8;
    static constexpr int NACT_EXTSETGRAVITYSCALE = 81 << 8;

    // Reads one action record at the reader's position, inside end (the end
    // of its line), and answers the object of the class its code names, or
    // null for a code without a class (with a debug line holding the code).
    // The reader is left at the record's end.
    static std::unique_ptr<CAct> create(CFile& file, size_t end);

    virtual void execute(CRun* rhPtr);

    // As CCnd::specialise.
    virtual bool specialise();
};
