// A condition of an event line: the shared header, the identifier that keys
// the no-repeat memory, and the two evaluations the runner calls: eva1 for
// the first condition of a line (with the object that raised the event, or
// none), eva2 for the following ones. Each class applies the negation bit
// itself.
#pragma once

#include <cstddef>
#include <memory>

#include "Events/CEvent.h"

class CObject;
class CRun;
class IEvaExpObject;
class IEvaObject;

class CCnd : public CEvent {
public:
    static constexpr size_t HEAD_SIZE = 16; // size, code, header fields, identifier
    // The timer's on-event condition, negated.
    static constexpr int NUM_ONEVENT = 6;

    // Reads one condition record at the reader's position, inside end (the
    // end of its line), and answers the object of the class its code names,
    // or null for a code without a class (with a debug line, the record
    // unread). The reader is left at the record's end.
    static std::unique_ptr<CCnd> create(CFile& file, size_t end);

    virtual bool eva1(CRun* rhPtr, CObject* object);
    virtual bool eva2(CRun* rhPtr);

    // true, or false when negated; and the reverse.
    bool negaTRUE() const { return (evtFlags2 & EVFLAG2_NOT) == 0; }
    bool negaFALSE() const { return (evtFlags2 & EVFLAG2_NOT) != 0; }

    // Narrow the selection of evtOiList to the objects that pass the test
    // and answer whether any remain; false without an object to start
    // with. The negation bit is the test's own matter. evaExpObject gives
    // the test expression parameter 0 evaluated again for each object.
    bool evaObject(CRun* rhPtr, IEvaObject& test);
    bool evaExpObject(CRun* rhPtr, IEvaExpObject& test);

    int evtIdentifier = 0;

    // Moves what was read of a record into a class's object; false when the
    // record does not have the form the class needs, and then no object is
    // made. The base needs nothing.
    virtual bool specialise();
};
