#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "LogFixture.h"
#include "host/core/Native.h"

namespace Quorvalin::Testing {

/// A log of its own, and a folder for the test's databases; every database is closed after the test.
class ConfigTest : public Framework::Testing::LogTest {
protected:
    void SetUp() override {
        LogTest::SetUp();
        mDir = mData / "db";
        std::filesystem::create_directories(mDir);
    }
    void TearDown() override {
        Framework::Native::SQLiteCloseAllDBPtr();
        LogTest::TearDown();
    }
    std::string Path(const std::string& aName) const { return (mDir / aName).string(); }
    /// Whether a line of the log holds `aText`.
    bool Logged(const std::string& aText) { return FileText().find(aText) != std::string::npos; }

    /// What the sqlite3 program prints for `aSql` on the file, as it stands on disk.
    static std::string Sqlite3(const std::string& aFile, const std::string& aSql) {
        const std::string command = "sqlite3 -batch '" + aFile + "' \"" + aSql + "\" 2>&1";
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return "<no sqlite3>";
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof(buffer), pipe)) out.append(buffer, n);
        pclose(pipe);
        return out;
    }

    std::filesystem::path mDir;
};

}  // namespace Quorvalin::Testing
