#pragma once

#include <memory>
#include <mutex>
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

    /// The script stack, then the native stack of the host call that received the error.
    const std::string& StackTrace() const override {
        std::call_once(mBoth->named, [this] {
            mBoth->text = mScriptStack;
            if (!mBoth->text.empty() && mBoth->text.back() != '\n') mBoth->text += '\n';
            mBoth->text += Error::StackTrace();
        });
        return mBoth->text;
    }

private:
    struct Stacks {
        std::once_flag named;
        std::string text;
    };

    std::string mFile;
    int mLine;
    std::string mScriptStack;
    std::shared_ptr<Stacks> mBoth = std::make_shared<Stacks>();  // shared by the copies that throwing makes
};

}  // namespace Engine
