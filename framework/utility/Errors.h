// The framework's error types. Thrown by framework calls (or only logged, when the diagnostics
// switch says not to throw; see core/Exceptions.h). Plain values.
#pragma once

#include <stdexcept>
#include <string>

namespace Velloran {

class FrameworkException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A bad argument; ParamName() names it.
class ArgumentException : public FrameworkException {
public:
    ArgumentException(std::string paramName, const std::string& message)
        : FrameworkException(message.empty() ? "Value cannot be null. (Parameter '" + paramName + "')"
                                             : message),
          paramName_(std::move(paramName)) {}
    explicit ArgumentException(std::string paramName) : ArgumentException(std::move(paramName), "") {}
    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};

class InvalidOperationException : public FrameworkException {
public:
    using FrameworkException::FrameworkException;
};

class NotImplementedException : public FrameworkException {
public:
    using FrameworkException::FrameworkException;
};

class KeyNotFoundException : public FrameworkException {
public:
    using FrameworkException::FrameworkException;
};

// Malformed JSON text; the message says where.
class JsonParseException : public FrameworkException {
public:
    using FrameworkException::FrameworkException;
};

}  // namespace Velloran
