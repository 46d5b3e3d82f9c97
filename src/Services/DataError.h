// The one error raised while loading the data file: what failed and where.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

class DataError : public std::runtime_error {
public:
    DataError(const std::string& what, size_t offset)
        : std::runtime_error(what + " at offset " + std::to_string(offset)), offset_(offset) {}
    size_t offset() const { return offset_; }

private:
    size_t offset_;
};

// Reading past the end of the data.
class EndOfDataError : public DataError {
public:
    EndOfDataError(const std::string& what, size_t offset) : DataError(what, offset) {}
};
