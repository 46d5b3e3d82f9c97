// One entry of a definition's movement list: its type, controlling player
// and start options; the classes of the types read their own parameters.
#pragma once

#include <cstddef>

#include "Events/EventCodes.h"

class CFile;
namespace records {
class ReadBudget;
}

// The types (MVTYPE_*) come from the codes header.
class CMoveDef : public codes::MovementTypes {
public:
    virtual ~CMoveDef() = default;

    void setData(int type, int control, int moveAtStart, int dirAtStart, int opt);
    // Reads the type's own fields from a reader over the entry's type data,
    // which runs to the block's end (fixed fields that the end cuts off read
    // as 0); length is the record's own count of type-data bytes, bounded by
    // that room. What is built from shared bytes is taken off budget.
    virtual void load(CFile& /*file*/, size_t /*length*/, records::ReadBudget& /*budget*/) {}

    int mvType = 0;
    int mvControl = 0;
    int mvMoveAtStart = 0;
    int mvDirAtStart = 0;
    int mvOpt = 0;
};
