#pragma once
// The failures of the data tree. Each is a standard exception type, so callers
// that only care that something failed can catch std::exception.
#include <stdexcept>
#include <string>

namespace Zintar::Data {

// A required argument was missing; ParamName() names it ("key", "items", ...).
class ArgumentNullError : public std::invalid_argument {
public:
    explicit ArgumentNullError(const std::string& paramName)
        : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"), paramName_(paramName) {}
    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};

// Add of a key that the object already holds; the object is unchanged.
class DuplicateKeyError : public std::invalid_argument {
public:
    explicit DuplicateKeyError(const std::string& key)
        : std::invalid_argument("An item with the same key has already been added. Key: " + key), key_(key) {}
    const std::string& Key() const { return key_; }

private:
    std::string key_;
};

// A value was taken out of a node that cannot give that type.
class InvalidCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A number did not fit the target type.
class OverflowError : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

// A text was not a value of the target type.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An operation that a node of this kind or value does not support.
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Malformed JSON text. Line() and Column() (both from 1) locate the fault.
class ParseError : public std::runtime_error {
public:
    ParseError(const std::string& message, int line, int column)
        : std::runtime_error(message), line_(line), column_(column) {}
    int Line() const { return line_; }
    int Column() const { return column_; }

private:
    int line_;
    int column_;
};

// A tree nested deeper than DataElement::MaxDepth (or holding itself) cannot be
// written or walked.
class DepthError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Zintar::Data
