// The movements block of a definition: its movement entries in order.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "Movements/CMoveDef.h"

class CFile;

class CMoveDefList {
public:
    // Bytes of one directory entry and of an entry record's head.
    static constexpr size_t DIRECTORY_ENTRY = 16;
    static constexpr size_t RECORD_HEAD = 12;

    // Reads the block at the file's position, following the directory's
    // offsets; every record must end by end.
    void load(CFile& file, size_t end);

    int nMovements = 0;
    std::vector<std::unique_ptr<CMoveDef>> moveList;
};
