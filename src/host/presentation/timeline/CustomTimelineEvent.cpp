/*
 * Keeps one notification sink for the whole process and calls it for whatever signal arrives,
 * ignoring the signal's name.
 */
#include "host/presentation/timeline/CustomTimelineEvent.h"

#include "platform/engine/core/EngineLog.h"

namespace {

Quorvalin::Framework::JsIntegration::ActionVoid& NotifySink() {
    static Quorvalin::Framework::JsIntegration::ActionVoid sink;
    return sink;
}

}  // namespace

void CustomTimelineEvent::OnLotteryComplete() {
    Engine::EngineLog::Info("抽卡播放完成");
    // A copy is called, so the sink may install another while it runs.
    const auto sink = NotifySink();
    if (sink) sink();
}

void CustomTimelineEvent::OnSignal(const std::string&) { OnLotteryComplete(); }

void CustomTimelineEvent::SetNotifySink(Quorvalin::Framework::JsIntegration::ActionVoid aSink) {
    NotifySink() = std::move(aSink);
}
