#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "ScriptEngineSupport.h"
#include "base/Dispatch.h"
#include "platform/script/ScriptEnvironment.h"

namespace Engine::Testing {

/// Shuts the script engine down once every test of the program has run.
/// Modules from a map of path to text, as a game package would give them.
class MapLoader : public IModuleLoader {
public:
    std::map<std::string, std::string> files;

    bool FileExists(const std::string& aPath) override { return files.count(aPath) > 0; }
    std::optional<std::string> ReadFile(const std::string& aPath, std::string& aDebugPath) override {
        auto it = files.find(aPath);
        if (it == files.end()) return std::nullopt;
        aDebugPath = aPath;
        return it->second;
    }
};

/// An environment with a module map, and what its console wrote.
class ScriptFixture : public testing::Test {
protected:
    void SetUp() override {
        loader = std::make_shared<MapLoader>();
        ScriptEnvironment::SetConsoleSink(
            [this](int aLevel, const std::string& aText) { console += std::to_string(aLevel) + ":" + aText + "\n"; });
        env = std::make_unique<ScriptEnvironment>(ScriptEnvironment::Options{loader});
    }
    void TearDown() override {
        env.reset();
        ScriptEnvironment::CollectGarbage();
        ScriptEnvironment::SetConsoleSink(nullptr);
    }
    std::string Eval(const std::string& aCode) { return env->EvalToString(aCode, "test.js"); }
    /// Runs the main-thread queue and the environment's jobs, as a frame does.
    void Frame() {
        MainThread::Drain();
        env->Tick();
    }

    std::shared_ptr<MapLoader> loader;
    std::unique_ptr<ScriptEnvironment> env;
    std::string console;
};

/// A script environment inside a test of another fixture: set up when made, torn down when it goes.
class ScriptsBeside : public ScriptFixture {
public:
    ScriptsBeside() { SetUp(); }
    ~ScriptsBeside() override { TearDown(); }
    void TestBody() override {}
    using ScriptFixture::Eval;
};

}  // namespace Engine::Testing
