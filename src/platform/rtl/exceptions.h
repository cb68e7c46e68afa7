#pragma once
// The exception kinds of the class library, with their message texts.

#include <QString>
#include <stdexcept>

namespace kv {

/// Base of every exception the program raises itself.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message);
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

/// A stored class name that no unit registered.
class EClassNotFound : public Exception {
public:
    using Exception::Exception;
};

/// Index outside a list, an item not in a list.
class EListError : public Exception {
public:
    using Exception::Exception;
};

/// Errors of a stream: bounds of a memory block, seeking.
class EStreamError : public Exception {
public:
    using Exception::Exception;
};

/// Base of the errors raised while reading or writing a stored object.
class EFilerError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

/// A stream that ends before the announced data, or holds data that cannot be right.
class EReadError : public EFilerError {
public:
    using EFilerError::EFilerError;
};

/// A stream that refuses to take all the data written to it.
class EWriteError : public EFilerError {
public:
    using EFilerError::EFilerError;
};

/// A file that cannot be opened.
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

/// A file that cannot be created.
class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class EOutOfMemory : public Exception {
public:
    using Exception::Exception;
};

/// A text that is no number, date or colour.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Message texts of the class library.
namespace msg {
inline const char* const ClassNotFound = "Class <%1> not registered";
inline const char* const ReadError = "Stream read error";
inline const char* const WriteError = "Stream write error";
inline const char* const FOpenError = "Cannot open file \"%1\". %2";
inline const char* const FCreateError = "Cannot create file \"%1\". %2";
inline const char* const ListIndexError = "List index out of bounds (%1)";
inline const char* const OutOfMemory = "Out of memory";
inline const char* const InvalidInteger = "\"%1\" ist keine gültige ganze Zahl.";
inline const char* const InvalidFloat = "\"%1\" ist keine gültige Zahl.";
inline const char* const InvalidCount = "Invalid count %1 in stream (only %2 bytes left)";
} // namespace msg

} // namespace kv
