#pragma once

#include <string>

#include "host/core/JsIntegration.h"
#include "platform/engine/timeline/SignalReceiver.h"

/// Turns the signals of a timeline into a notification to the scripts: put it on the object bound
/// to a signal track, and every signal that reaches it completes the sequence. Main thread only.
class CustomTimelineEvent : public Engine::SignalReceiver {
public:
    /// Writes "抽卡播放完成" to the engine's console and calls the application's TsNotify, which
    /// invokes the scripts' TsEventNotify when they registered one.
    void OnLotteryComplete();

    QV_NO_SCRIPT void OnSignal(const std::string& aSignal) override;

    /// What OnLotteryComplete notifies; the application installs its TsNotify at start-up.
    QV_NO_SCRIPT static void SetNotifySink(Quorvalin::Framework::JsIntegration::ActionVoid aSink);
};
