#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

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

}  // namespace Engine::Testing
