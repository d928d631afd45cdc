#pragma once

#include <string>

#include "base/Error.h"

namespace Engine {

/// An error thrown by script code, as the host receives it.
class ScriptError : public Error {
public:
    ScriptError(const std::string& aMessage, std::string aFile, int aLine, std::string aScriptStack)
        : Error(aMessage), mFile(std::move(aFile)), mLine(aLine), mScriptStack(std::move(aScriptStack)) {}

    /// The script file (module path or chunk name) where the error was thrown; empty when unknown.
    const std::string& File() const { return mFile; }
    /// 1-based line in that file; 0 when unknown.
    int Line() const { return mLine; }
    /// The script call stack when the error was thrown, one frame a line.
    const std::string& ScriptStack() const { return mScriptStack; }

private:
    std::string mFile;
    int mLine;
    std::string mScriptStack;
};

}  // namespace Engine
