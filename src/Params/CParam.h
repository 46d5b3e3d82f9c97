// One parameter of a condition or action: a record of the event block
// (u16 size with the 4 header bytes, u16 code, body). The code names the
// class that reads the body; a code without a class keeps a bare CParam with
// its code, so the condition or action still sees what stood there.
#pragma once

#include <cstddef>
#include <memory>

class CFile;

class CParam {
public:
    static constexpr int PARAM_EXPRESSIONNUM = 22;

    virtual ~CParam() = default;

    // Reads one parameter record at the reader's position, inside end (the end
    // of the record that holds it); the reader is left at the record's end.
    static std::unique_ptr<CParam> create(CFile& file, size_t end);

    // Reads the body, which ends at end; the base reads nothing.
    virtual void load(CFile& file, size_t end);

    int code = 0;
};
