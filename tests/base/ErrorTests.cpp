/*
 * Checks that an Error carries a readable stack trace, and that the trace can be recovered from an
 * exception pointer.
 */
#include <gtest/gtest.h>

#include "base/Error.h"

namespace Engine {
namespace {

struct Raiser {
    // Kept out of line so that the function has a frame of its own for the trace to name.
    [[gnu::noinline]] static Error Raise(int aDepth);
};

Error Raiser::Raise(int aDepth) {
    if (aDepth > 0) return Raise(aDepth - 1);
    return Error("broken");
}

TEST(Error, StackTraceNamesEachFrameWithItsSourceLine) {
    const Error error = Raiser::Raise(0);
    const std::string& stack = error.StackTrace();
    // The expected text holds this file's path, so moving or renaming the file means changing it
    // here.
    EXPECT_NE(stack.find("Raiser::Raise(int) (tests/base/ErrorTests.cpp:"), std::string::npos) << stack;
    // Mangled C++ names start with "_Z"; this looks at the lines after the first, and the next
    // check at the first.
    EXPECT_EQ(stack.find("\n_Z"), std::string::npos) << stack;
    EXPECT_NE(stack.rfind("_Z", 0), 0u) << stack;
    EXPECT_EQ(StackTraceOf(std::make_exception_ptr(error)), stack);
    EXPECT_EQ(StackTraceOf(std::make_exception_ptr(std::runtime_error("plain"))), "");
}

}  // namespace
}  // namespace Engine
