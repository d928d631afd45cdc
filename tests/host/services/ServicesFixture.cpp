/*
 * Brings the engine's process-wide state to a known start before a test and takes it down again
 * afterwards. Time moves only when Frames is called: it advances the clock the engine reads, then
 * runs a frame. Capture gathers engine log messages under a lock, and the Logged queries search
 * them. Configure and Records talk to the platform side through two files in one temporary folder.
 */
#include "ServicesFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "base/Dispatch.h"
#include "host/services/Platform.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/time/FrameLoop.h"
#include "platform/engine/time/Time.h"

namespace Quorvalin::Testing {

namespace fs = std::filesystem;

void ServicesTest::SetUp() {
    Engine::EngineLog::ConsoleOutput(false);
    Engine::Time::SetClock([this] { return mClock; });
    Engine::FrameLoop::Reset();
    // Drained before Capture is attached, so anything logged by this stays out of mLog.
    Engine::MainThread::Drain();
    Engine::EngineLog::MessageLogged.Add(
        Engine::Delegate<void(std::string, std::string, Engine::LogType)>::Bind(this, &ServicesTest::Capture));
    mTemp.emplace("services-");
    mFolder = mTemp->Path();
    setenv("QUORVALIN_SDK_CONFIG", (mFolder / "sdk.json").c_str(), 1);
    Configure(nlohmann::json::object());
}

void ServicesTest::TearDown() {
    // The platform goes first, while its configuration variable and folder still exist; the folder
    // is deleted last.
    Platform::destroyPlatform();
    Platform::callBack = nullptr;
    Engine::FrameLoop::Reset();
    Engine::EngineLog::MessageLogged.Clear();
    // The clock lambda captures this fixture, so it has to be gone before the fixture is.
    Engine::Time::SetClock(nullptr);
    Engine::EngineLog::ConsoleOutput(true);
    unsetenv("QUORVALIN_SDK_CONFIG");
    mTemp.reset();
}

void ServicesTest::Configure(nlohmann::json aConfig) {
    aConfig["recordFile"] = "records.jsonl";
    std::ofstream(mFolder / "sdk.json") << aConfig.dump(2);
}

std::vector<nlohmann::json> ServicesTest::Records() const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(mFolder / "records.jsonl");
    // A file that does not exist gives an empty list; a line that is not JSON throws.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

void ServicesTest::Frames(int aCount, double aDelta) {
    for (int i = 0; i < aCount; ++i) {
        mClock += aDelta;
        Engine::FrameLoop::RunFrame(aDelta);
    }
}

std::vector<std::string> ServicesTest::Logged(Engine::LogType aType) const {
    std::lock_guard guard(mLogLock);
    std::vector<std::string> out;
    for (const auto& [type, text] : mLog)
        if (type == aType) out.push_back(text);
    return out;
}

bool ServicesTest::LoggedText(const std::string& aText) const {
    std::lock_guard guard(mLogLock);
    for (const auto& entry : mLog)
        if (entry.second == aText) return true;
    return false;
}

bool ServicesTest::LoggedEnding(const std::string& aText) const {
    std::lock_guard guard(mLogLock);
    for (const auto& entry : mLog)
        if (entry.second.size() >= aText.size() &&
            entry.second.compare(entry.second.size() - aText.size(), aText.size(), aText) == 0)
            return true;
    return false;
}

void ServicesTest::Capture(std::string aText, std::string, Engine::LogType aType) {
    std::lock_guard guard(mLogLock);
    mLog.emplace_back(aType, std::move(aText));
}

}  // namespace Quorvalin::Testing
