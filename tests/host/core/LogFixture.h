#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Quorvalin::Framework::Testing {

/// A fresh engine, a data folder of its own and the log's default settings, with "game.log" open
/// in that folder. Lines go straight to the file's pending text unless a test turns the console on.
class LogTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Everything written to "game.log" so far, after a flush.
    std::string FileText();
    /// The lines of FileText after its head line.
    std::vector<std::string> Lines();
    /// The lines of Lines that are log lines (a stack's frames and captured texts left out).
    std::vector<std::string> LogLines();
    /// Files directly in the log folder, by name.
    std::vector<std::string> LogFolderNames() const;
    /// Runs `aCount` frames of `aDelta` seconds.
    void Frames(int aCount, float aDelta = 0.02f);

    std::filesystem::path mData;
    std::filesystem::path mLogs;
    double mClock = 10;
};

}  // namespace Quorvalin::Framework::Testing
