#pragma once

#include "base/Markers.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <source_location>
#include <stdexcept>
#include <string>

namespace Engine {

/// An error with its message, where it was raised and the native stack at that moment.
class QV_NO_SCRIPT Error : public std::runtime_error {
public:
    explicit Error(const std::string& aMessage, std::source_location aWhere = std::source_location::current());

    /// The call stack when the error was made, one frame a line ("function (file:line)"): the native
    /// stack, after the script stack for an error thrown by a script. The frames are taken when the
    /// error is made and named at the first call, which may be slow; any thread.
    virtual const std::string& StackTrace() const;
    /// Source position of the code that raised the error.
    const std::source_location& Where() const { return mWhere; }

    /// The current native call stack, leaving out the innermost `aSkip` frames.
    static std::string CaptureStack(int aSkip = 0);

private:
    struct Stack;

    std::source_location mWhere;
    std::shared_ptr<Stack> mStack;  // shared by the copies that throwing makes
};

/// Message of any exception; "unknown exception" for a thrown value that is not one.
std::string DescribeException(const std::exception_ptr& aError);
/// Stack trace of an Error; empty for any other exception.
std::string StackTraceOf(const std::exception_ptr& aError);

}  // namespace Engine
