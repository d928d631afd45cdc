#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "base/Delegate.h"
#include "host/core/log/Log.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/time/Application.h"

namespace Quorvalin::Tests {

/// A fresh folder of the test's own, removed with everything in it, with file helpers.
class TempDir : public Engine::Testing::TempFolder {
public:
    TempDir() : TempFolder("qv-core-") {}
    std::string Write(const std::string& aName, const std::string& aContent) const {
        std::string path = *this / aName;
        std::ofstream(path, std::ios::binary) << aContent;
        return path;
    }
    static std::string Read(const std::string& aPath) {
        std::ifstream in(aPath, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

/// Collects the lines of the log and of the engine's console while it lives, with the log file in
/// a data folder of its own; the console itself stays quiet.
class LogCapture {
public:
    LogCapture() {
        Engine::EngineLog::ConsoleOutput(false);
        Engine::Application::DataPath(mData / "data");
        Framework::Log::ResetSettings();
        Framework::Log::OutputToConsole(true);
        Engine::EngineLog::MessageLogged.Add(mHandler);
    }
    ~LogCapture() {
        Engine::EngineLog::MessageLogged.Remove(mHandler);
        Framework::Log::StopWrite();
        Framework::Log::ResetSettings();
        Engine::Application::DataPath("");
        Engine::EngineLog::ConsoleOutput(true);
    }
    std::vector<std::string> Lines() const {
        std::lock_guard guard(mLock);
        return mLines;
    }
    /// Lines that contain `aText`.
    int Count(const std::string& aText) const {
        int n = 0;
        for (const auto& line : Lines()) n += line.find(aText) != std::string::npos;
        return n;
    }

private:
    void Take(std::string aText, std::string, Engine::LogType) {
        std::lock_guard guard(mLock);
        mLines.push_back(std::move(aText));
    }

    TempDir mData;
    mutable std::mutex mLock;
    std::vector<std::string> mLines;
    Engine::Delegate<void(std::string, std::string, Engine::LogType)> mHandler =
        Engine::Delegate<void(std::string, std::string, Engine::LogType)>::Bind(this, &LogCapture::Take);
};

}  // namespace Quorvalin::Tests
