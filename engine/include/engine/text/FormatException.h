// The errors of the invariant text forms: FormatException (malformed text or format) and
// OverflowException (a value out of range).
#pragma once

#include <stdexcept>

namespace engine {

// Thrown by the Parse functions on text that is not a number/boolean, and by the formatters on a
// malformed format text.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown by the Parse functions when the text is a number that the target type cannot hold, and by
// time span arithmetic that leaves the representable range.
class OverflowException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
