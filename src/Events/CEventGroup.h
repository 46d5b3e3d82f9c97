// One event line: its conditions, then its actions, with the line's flags
// and limit counters.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "Events/CEvent.h"

class CFile;

class CEventGroup {
public:
    static constexpr int EVGFLAGS_ONCE = 1;
    static constexpr int EVGFLAGS_NOTALWAYS = 2;
    static constexpr int EVGFLAGS_REPEAT = 4;
    static constexpr int EVGFLAGS_NOMORE = 8;
    static constexpr int EVGFLAGS_SHUFFLE = 16;
    static constexpr int EVGFLAGS_EDITORMARK = 32;
    static constexpr int EVGFLAGS_UNDOMARK = 64;
    static constexpr int EVGFLAGS_COMPLEXGROUP = 128;
    static constexpr int EVGFLAGS_BREAKPOINT = 256;
    static constexpr int EVGFLAGS_ALWAYSCLEAN = 512;
    static constexpr int EVGFLAGS_ORINGROUP = 1024;
    static constexpr int EVGFLAGS_STOPINGROUP = 2048;
    static constexpr int EVGFLAGS_ORLOGICAL = 4096;
    static constexpr int EVGFLAGS_GROUPED = 8192;
    static constexpr int EVGFLAGS_INACTIVE = 16384;
    static constexpr int EVGFLAGS_NOGOOD = 32768;
    static constexpr int EVGFLAGS_LIMITED =
        EVGFLAGS_SHUFFLE | EVGFLAGS_NOTALWAYS | EVGFLAGS_REPEAT | EVGFLAGS_NOMORE;
    static constexpr int EVGFLAGS_DEFAULTMASK = EVGFLAGS_BREAKPOINT | EVGFLAGS_GROUPED;

    static constexpr size_t HEAD_SIZE = 16;

    // Reads one line record at the reader's position, inside end (the end of
    // the event block); the reader is left at the next record.
    static std::unique_ptr<CEventGroup> create(CFile& file, size_t end);

    int evgNCond = 0;
    int evgNAct = 0;
    int evgFlags = 0;
    int evgInhibit = 0;
    int evgInhibitCpt = 0;
    // Conditions (CCnd) first, then actions (CAct): action n is entry
    // evgNCond + n. An entry whose code has no class is empty.
    std::vector<std::unique_ptr<CEvent>> evgEvents;
};
