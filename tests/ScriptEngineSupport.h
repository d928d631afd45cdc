#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/time/FrameLoop.h"
#include "platform/script/ModuleLoader.h"
#include "platform/script/ScriptEnvironment.h"

namespace Engine::Testing {

/// Shuts the script engine down once every test of the program has run. Register it once per
/// program with testing::AddGlobalTestEnvironment.
class ScriptEngineShutdown : public testing::Environment {
public:
    void TearDown() override { ScriptEnvironment::Shutdown(); }
};

/// A loader with no modules, for environments that only evaluate chunks.
class NoModules : public IModuleLoader {
public:
    bool FileExists(const std::string&) override { return false; }
    std::optional<std::string> ReadFile(const std::string&, std::string&) override { return std::nullopt; }
};

/// A fresh environment with no modules for each case, with the frame loop reset around it.
class ScriptChunkTest : public testing::Test {
protected:
    void SetUp() override {
        FrameLoop::Reset();
        env = std::make_unique<ScriptEnvironment>(ScriptEnvironment::Options{std::make_shared<NoModules>()});
    }
    void TearDown() override {
        env.reset();
        ScriptEnvironment::CollectGarbage();
        FrameLoop::Reset();
    }
    std::string Eval(const std::string& aCode) { return env->EvalToString(aCode, "test.js"); }

    std::unique_ptr<ScriptEnvironment> env;
};

}  // namespace Engine::Testing
