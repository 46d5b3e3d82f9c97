// The movements block of a definition: its movement entries in order, each
// read by the class of its type.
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
    // Type data shorter than this, cut off by the block's end, is read
    // followed by zeros: more than any type's fixed fields.
    static constexpr size_t TYPE_DATA_PAD = 16;

    // Reads the block at the file's position, following the directory's
    // offsets; every record's head must end by end, and so must whatever its
    // type reads. An entry of a type that has no definition class becomes a
    // static entry.
    void load(CFile& file, size_t end);

    // The definition class of a type code; null for a code without one.
    static std::unique_ptr<CMoveDef> create(int type);

    int nMovements = 0;
    std::vector<std::unique_ptr<CMoveDef>> moveList;
};
