// One level object: an object placed in a frame by its author.
#pragma once

#include <array>

class CFile;
class CBackInstance;

class CLO {
public:
    // Parent kinds of loParentType.
    static constexpr int PARENT_NONE = 0;
    static constexpr int PARENT_FRAME = 1;
    static constexpr int PARENT_FRAMEITEM = 2;
    static constexpr int PARENT_QUALIFIER = 3;

    // Size of one record in the level-object sub-chunk.
    static constexpr int RECORD_SIZE = 20;

    // Reads one record at the file's position.
    void load(CFile& file);

    // Nothing fills the slots yet; they are kept for the backdrop code.
    void addInstance(int slot, CBackInstance* instance);

    int loHandle = 0;
    int loOiHandle = 0;
    int loX = 0;
    int loY = 0;
    int loParentType = 0;
    int loOiParentHandle = 0;
    // As stored: it may name a layer the frame does not have.
    int loLayer = 0;
    // Kind of the definition, set by the list's loader; -1 when the
    // definition is missing, which neither draws nor creates anything.
    int loType = -1;
    std::array<CBackInstance*, 4> loInstances{};
};
