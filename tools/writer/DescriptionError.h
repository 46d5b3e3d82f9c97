// A description that cannot be turned into a data file: names the field.
#pragma once

#include <stdexcept>

namespace writer {

class DescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace writer
