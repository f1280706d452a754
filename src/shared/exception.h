#pragma once
// The general exception of this system and the few error classes of the
// class library that the design raises by name.

#include <stdexcept>
#include <string>

namespace zelk {

// General exception: carries the message text.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A list operation failed (duplicate key, index outside the list).
class EListError : public Exception {
public:
    using Exception::Exception;
};

// A text could not be converted to a number or value.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A value lay outside the range an operation can work on.
class ERangeError : public Exception {
public:
    using Exception::Exception;
};

// An entry was not of the class the caller expected.
class EInvalidCast : public Exception {
public:
    using Exception::Exception;
};

// An abstract operation was called.
class EAbstractError : public Exception {
public:
    using Exception::Exception;
};

// An operation met an object that does not exist (the class library's
// access-violation exception, raised by name with its own texts).
class EAccessViolation : public Exception {
public:
    using Exception::Exception;
};

// The settings store refused a read or a write.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

// Text of the list-index error, as the class library words it.
std::string ListIndexErrorText(long long index);

}  // namespace zelk
