#pragma once
// A stepped engine with the host log routed to the captured engine log, and the timeline
// callbacks cleared around each case.

#include "EngineFixture.h"
#include "host/core/log/Log.h"
#include "host/presentation/timeline/CustomTimelineEvent.h"
#include "host/presentation/timeline/TimelineUtils.h"

namespace Quorvalin::Testing {

class PresentationTest : public Engine::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Framework::Log::ResetSettings();
        Framework::Log::OutputToConsole(true);
        Clear();
    }
    void TearDown() override {
        Clear();
        EngineTest::TearDown();
    }
    static void Clear() {
        Framework::TimelineUtils::AudioCallback = nullptr;
        Framework::TimelineUtils::DamageTextCallback = nullptr;
        CustomTimelineEvent::SetNotifySink(nullptr);
    }
    /// The warnings logged so far that hold `aText`.
    size_t Warnings(const std::string& aText) const {
        size_t n = 0;
        for (const auto& m : Logged(Engine::LogType::Warning)) n += m.text.find(aText) != std::string::npos;
        return n;
    }
};

}  // namespace Quorvalin::Testing
