// A condition of an event line: the shared header and the identifier that
// keys the no-repeat memory.
#pragma once

#include <cstddef>
#include <memory>

#include "Events/CEvent.h"

class CCnd : public CEvent {
public:
    static constexpr size_t HEAD_SIZE = 16; // size, code, header fields, identifier

    // Reads one condition record at the reader's position, inside end (the
    // end of its line); the reader is left at the record's end.
    static std::unique_ptr<CCnd> create(CFile& file, size_t end);

    int evtIdentifier = 0;
};
