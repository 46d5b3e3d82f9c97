// An action of an event line: the shared header alone.
#pragma once

#include <cstddef>
#include <memory>

#include "Events/CEvent.h"

class CAct : public CEvent {
public:
    static constexpr size_t HEAD_SIZE = 14; // size, code, header fields

    // Reads one action record at the reader's position, inside end (the end
    // of its line); the reader is left at the record's end.
    static std::unique_ptr<CAct> create(CFile& file, size_t end);
};
