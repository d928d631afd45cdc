#include "EngineFixture.h"

#include "base/Dispatch.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/time/FrameLoop.h"
#include "platform/engine/time/Time.h"

namespace Engine {

std::vector<std::string>& JournalComponent::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void EngineTest::SetUp() {
    EngineLog::ConsoleOutput(false);
    Time::SetClock([this] { return mClock; });
    FrameLoop::SetSleeper(nullptr);
    FrameLoop::Reset();
    MainThread::Drain();
    JournalComponent::Journal().clear();
    EngineLog::MessageLogged.Add(Delegate<void(std::string, std::string, LogType)>::Bind(this, &EngineTest::Capture));
}

void EngineTest::TearDown() {
    FrameLoop::Reset();
    EngineLog::MessageLogged.Clear();
    Time::SetClock(nullptr);
    FrameLoop::SetSleeper(nullptr);
    EngineLog::ConsoleOutput(true);
}

void EngineTest::Capture(std::string aText, std::string aStack, LogType aType) {
    std::lock_guard guard(mLogLock);
    mLog.push_back({std::move(aText), std::move(aStack), aType});
}

void EngineTest::Frames(int aCount, double aDelta) {
    for (int i = 0; i < aCount; ++i) {
        mClock += aDelta;
        FrameLoop::RunFrame(aDelta);
    }
}

std::vector<EngineTest::Message> EngineTest::Logged(LogType aType) const {
    std::lock_guard guard(mLogLock);
    std::vector<Message> out;
    for (const auto& m : mLog)
        if (m.type == aType) out.push_back(m);
    return out;
}

}  // namespace Engine
