#pragma once

#include <gtest/gtest.h>
#include <optional>

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/engine/core/LogType.h"

namespace Quorvalin::Testing {

/// A fresh engine with a stepped clock and the engine log captured, and a platform configuration
/// file in a temporary folder for the real SDK library.
class ServicesTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes the platform configuration; records go to Records().
    void Configure(nlohmann::json aConfig);
    /// The record file's lines.
    std::vector<nlohmann::json> Records() const;
    /// Runs `aCount` frames of `aDelta` seconds.
    void Frames(int aCount, double aDelta = 0.02);
    /// Engine log messages of `aType`, in order.
    std::vector<std::string> Logged(Engine::LogType aType) const;
    bool LoggedText(const std::string& aText) const;
    /// Whether a logged message ends with `aText` (a host log line after its prefix).
    bool LoggedEnding(const std::string& aText) const;

    std::filesystem::path mFolder;
    std::optional<Engine::Testing::TempFolder> mTemp;  // holds mFolder

private:
    void Capture(std::string aText, std::string aStack, Engine::LogType aType);

    double mClock = 10;
    mutable std::mutex mLogLock;
    std::vector<std::pair<Engine::LogType, std::string>> mLog;
};

}  // namespace Quorvalin::Testing
