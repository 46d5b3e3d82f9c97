// One token of an expression parameter: a 32-bit code, then, for every code
// but the end token's 0, a u16 size counting the whole token and the token's
// payload. The maker turns each token into an object of the class its code
// names; operand tokens write their value into the evaluator's current
// result slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class CFile;
class CRun;

class CExp {
public:
    static constexpr size_t END_TOKEN_SIZE = 4;
    static constexpr size_t TOKEN_HEAD = 6; // code and size

    // Requests to a physics movement, expression numbers shifted by 8.
    static constexpr int NEXP_EXTGETFRICTION = 35 << 8;
    static constexpr int NEXP_EXTGETRESTITUTION = 36 << 8;
    static constexpr int NEXP_EXTGETDENSITY = 37 << 8;
    static constexpr int NEXP_EXTGETVELOCITY = 38 << 8;
    static constexpr int NEXP_EXTGETANGLE = 39 << 8;
    static constexpr int NEXP_EXTGETMASS = 42 << 8;

    CExp() = default;
    virtual ~CExp() = default;
    CExp(const CExp&) = delete;
    CExp& operator=(const CExp&) = delete;

    // Reads one token at the reader's position, inside end (the end of the
    // expression's parameter record), and answers its object, or null for a
    // code without a class (with a debug line). The reader is left at the
    // next token.
    static std::unique_ptr<CExp> create(CFile& file, size_t end);

    // Writes the token's value into rhPtr's current result slot; an operator
    // combines the current slot with the next. The base does nothing.
    virtual void evaluate(CRun* rhPtr);

    int code = 0; // (number << 16) | (kind & 0xFFFF); 0 ends the list

protected:
    // Reads the payload, which ends at end; the base reads nothing.
    virtual void load(CFile& file, size_t end);
};
