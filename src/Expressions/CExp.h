// One token of an expression parameter: a 32-bit code, then, for every code
// but the end token's 0, a u16 size counting the whole token and the token's
// data. For now tokens are kept as they stand in the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CFile;

class CExp {
public:
    static constexpr size_t END_TOKEN_SIZE = 4;
    static constexpr size_t TOKEN_HEAD = 6; // code and size

    virtual ~CExp() = default;

    // Reads one token at the reader's position, inside end (the end of the
    // expression's parameter record); the reader is left at the next token.
    static std::unique_ptr<CExp> create(CFile& file, size_t end);

    int code = 0;              // (number << 16) | (kind & 0xFFFF); 0 ends the list
    int size = 0;              // length of the whole token; 4 for the end token
    std::vector<uint8_t> data; // the bytes after the size field
};
