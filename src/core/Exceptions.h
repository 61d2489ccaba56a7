#pragma once

#include <exception>
#include <string>
#include <utility>

// The error family every command reports through the application's error display.
class Exception : public std::exception {
public:
    explicit Exception(std::string message = {}) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    // The whole message: what() ends at the first NUL, which a pasted text can hold.
    const std::string& Message() const noexcept { return message_; }

private:
    std::string message_;
};

// A text that is not a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A value beyond the range of its precision.
class EOverflow : public Exception {
public:
    EOverflow() : Exception("Floating point overflow") {}
};

// A document file that cannot be opened for reading.
class EFOpenError : public Exception {
public:
    explicit EFOpenError(const std::string& path) : Exception("Cannot open file " + path) {}
};

// A document file that cannot be created or opened for writing.
class EFCreateError : public Exception {
public:
    explicit EFCreateError(const std::string& path) : Exception("Cannot create file " + path) {}
};

// A write that failed once the file was open.
class EWriteError : public Exception {
public:
    EWriteError() : Exception("Failed to Save Stream") {}
};
