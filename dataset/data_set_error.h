#pragma once

#include <stdexcept>
#include <string>

namespace cadernal {

// A dataset operation refused: a missing field or parameter, a required field left
// empty, a change outside edit mode, a provider's field list that does not fit.
// The message is for the teacher and names the dataset and the field.
class DataSetError : public std::runtime_error {
public:
    explicit DataSetError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace cadernal
