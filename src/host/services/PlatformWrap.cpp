/*
 * Stands between the scripts and Platform: the handler given at initialisation is kept in a
 * static, and SDK events come back through onCallBack, which logs each one before passing it on.
 * Launch stages go out as tags, filtered by a set shared by all callers. The state is static and
 * has no lock, so the calls have to stay on one thread.
 */
#include "host/services/PlatformWrap.h"

#include <chrono>

#include "host/core/log/Log.h"
#include "host/services/Platform.h"

namespace Quorvalin::Game::SDK {

Engine::Delegate<void(int, std::string)> PlatformWrap::JsCallback;
bool PlatformWrap::HasInited = false;
std::set<std::string> PlatformWrap::mLuMioTags;

using Framework::Log;

void PlatformWrap::InitSDK(const std::string& jsonString, const Engine::Delegate<void(int, std::string)>& aCallback) {
    // Stored before the SDK starts, so that an event raised while Platform::InitSDK is still
    // running already finds its handler.
    JsCallback = aCallback;
    const auto start = std::chrono::steady_clock::now();
    Platform::InitSDK(jsonString, EngineCallBackDelegate(&PlatformWrap::onCallBack));
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    Log::Info("initSDK cost {0}", elapsed);
    // Set last, so a pause that arrives during initialisation is not forwarded.
    HasInited = true;
}

void PlatformWrap::Login(const std::optional<std::string>&, const std::optional<std::string>&) { Platform::login(); }

void PlatformWrap::SendLumioLogOnce(const std::string& tag, const std::string& extend) {
    if (mLuMioTags.count(tag)) return;
    Platform::sendLumioLog(tag, extend);
    mLuMioTags.insert(tag);
}

void PlatformWrap::SendLaunchTag(LaunchTag aTag) { SendLumioLogOnce(TagName(aTag), ""); }

void PlatformWrap::OnPause() {
    if (HasInited) Platform::onPause();
}

void PlatformWrap::Reset() { JsCallback = nullptr; }

const char* PlatformWrap::TagName(LaunchTag aTag) {
    switch (aTag) {
        case LaunchTag::EngineAwake:
            return "EngineAwake";
        case LaunchTag::EngineStart:
            return "EngineStart";
        case LaunchTag::EngineDelayStart:
            return "EngineDelayStart";
        case LaunchTag::AssetMgrInitEnd:
            return "AssetMgrInitEnd";
        case LaunchTag::GuiInitEnd:
            return "GuiInitEnd";
        case LaunchTag::JSInitStart:
            return "JSInitStart";
    }
    // Reached only by a value outside the listed enumerators.
    return "";
}

void PlatformWrap::onCallBack(int backType, const std::string& values) {
    Log::Info("sdk handler [EventType]:{0} [Value]:{1}", backType, values);
    if (JsCallback) JsCallback(backType, values);
}

}  // namespace Quorvalin::Game::SDK
