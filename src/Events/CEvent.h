// The header that every condition and action shares.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "Params/CParam.h"

class CFile;

class CEvent {
public:
    static constexpr int EVFLAGS_REPEAT = 1;
    static constexpr int EVFLAGS_DONE = 2;
    static constexpr int EVFLAGS_DEFAULT = 4;
    static constexpr int EVFLAGS_DONEBEFOREFADEIN = 8;
    static constexpr int EVFLAGS_NOTDONEINSTART = 16;
    static constexpr int EVFLAGS_ALWAYS = 32;
    static constexpr int EVFLAGS_BAD = 64;
    static constexpr int EVFLAGS_BADOBJECT = 128;
    static constexpr int EVFLAGS_DEFAULTMASK =
        EVFLAGS_ALWAYS | EVFLAGS_REPEAT | EVFLAGS_DEFAULT | EVFLAGS_DONEBEFOREFADEIN | EVFLAGS_NOTDONEINSTART;
    static constexpr int EVFLAG2_NOT = 1;

    CEvent() = default;
    virtual ~CEvent() = default;
    // Moving the header lets a maker read a record once and hand it to the
    // class its code names.
    CEvent(CEvent&&) = default;
    CEvent& operator=(CEvent&&) = default;

    int evtCode = 0; // (number << 16) | (kind & 0xFFFF)
    int evtOi = 0;   // definition handle, or a qualifier (bit 15 set)
    int evtOiList = 0;
    int evtFlags = 0;
    int evtFlags2 = 0;
    int evtNParams = 0;
    int evtDefType = 0;
    std::vector<std::unique_ptr<CParam>> evtParams; // empty when evtNParams is 0

protected:
    // The header fields from evtOi to evtDefType, 6 bytes.
    static constexpr size_t HEADER_FIELDS_SIZE = 6;
    void loadHeader(CFile& file);
    // evtNParams parameter records, which must lie before end.
    void loadParams(CFile& file, size_t end);
};
