#include "LogFixture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "base/Dispatch.h"
#include "host/core/frame/MainLoop.h"
#include "host/core/frame/Timer.h"
#include "host/core/log/Log.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/system/Preferences.h"
#include "platform/engine/time/Application.h"
#include "platform/engine/time/FrameLoop.h"
#include "platform/engine/time/Time.h"

namespace Quorvalin::Framework::Testing {

namespace fs = std::filesystem;

namespace {

// Names this run's folders, so that two runs of one test at the same time (another build's suite,
// say) stay apart. A death test's child process inherits it through the environment.
const std::string& RunId() {
    static const std::string id = [] {
        if (const char* inherited = std::getenv("QV_LOG_TEST_RUN")) return std::string(inherited);
        std::string own = std::to_string(::getpid());
        ::setenv("QV_LOG_TEST_RUN", own.c_str(), 0);
        return own;
    }();
    return id;
}

}  // namespace

void LogTest::SetUp() {
    auto name = "qv-log-" + RunId() + "-" + testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    mData = fs::temp_directory_path() / name;
    mLogs = mData / "Logs";
    fs::remove_all(mData);
    fs::create_directories(mData);
    Engine::Application::DataPath(mData.string());

    Engine::EngineLog::ConsoleOutput(false);
    Engine::Time::SetClock([this] { return mClock; });
    Engine::FrameLoop::Reset();
    Engine::MainThread::Drain();
    Timer::Clear();
    MainLoop::Instance();
    Log::StopWrite();  // what is pending goes to the file open until now
    fs::remove_all(mLogs);
    Engine::Preferences::DeleteAll();
    Log::ResetSettings();
    Log::OutputToConsole(false);
    Log::WriteInterval(60000);  // tests flush by hand
    Log::WriteInNewFile();
}

void LogTest::TearDown() {
    Log::FlushToFile();  // leaves a file open, which the next test's first lines drain into
    Log::SetReportSink(nullptr);
    Log::SetHttpPost(nullptr);
    Log::SetScriptVersionSource(nullptr);
    Log::ResetSettings();
    Timer::Clear();
    Engine::FrameLoop::Reset();
    Engine::Time::SetClock(nullptr);
    Engine::EngineLog::ConsoleOutput(true);
    std::error_code error;
    fs::remove_all(mData, error);
}

std::string LogTest::FileText() {
    Log::FlushToFile();
    std::ifstream in(mLogs / "game.log", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> LogTest::Lines() {
    std::vector<std::string> lines;
    std::istringstream in(FileText());
    std::string line;
    bool afterHead = false;  // text pending from before this test's file comes ahead of its head line
    while (std::getline(in, line)) {
        if (!afterHead) {
            afterHead = line.starts_with("Log file create, ");
            continue;
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> LogTest::LogLines() {
    std::vector<std::string> lines;
    for (auto& line : Lines())
        if (line.starts_with("[")) lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> LogTest::LogFolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(mLogs)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void LogTest::Frames(int aCount, float aDelta) {
    for (int i = 0; i < aCount; ++i) {
        mClock += aDelta;
        Engine::FrameLoop::RunFrame(aDelta);
    }
}

}  // namespace Quorvalin::Framework::Testing
