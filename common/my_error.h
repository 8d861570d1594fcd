#pragma once

#include <stdexcept>
#include <string>

namespace cadernal {

// The program's own error: raised where a routine turns a lower failure into
// a message the teacher can read.
class eMyError : public std::runtime_error {
public:
    explicit eMyError(const std::string& message) : std::runtime_error(message) {}
};

// A text that is not a number, date or time in the program's formats.
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace cadernal
