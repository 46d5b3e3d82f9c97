// The base of the per-kind blocks that an object-common record keeps in
// ocObject (texts, counter, rich text, sub-application).
#pragma once

#include <cstddef>

class CFile;
class IEnum;

class CDefObject {
public:
    CDefObject() = default;
    virtual ~CDefObject() = default;
    CDefObject(const CDefObject&) = delete;
    CDefObject& operator=(const CDefObject&) = delete;

    // Reads the block at the file's position; it must end by end.
    virtual void load(CFile& /*file*/, size_t /*end*/) {}
    virtual void enumElements(IEnum* /*imageBank*/, IEnum* /*fontBank*/) {}
};
