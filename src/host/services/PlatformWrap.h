#pragma once

#include <optional>
#include <set>
#include <string>

#include "base/Delegate.h"
#include "base/Markers.h"
#include "host/services/LaunchTag.h"

namespace Quorvalin::Game::SDK {

/// The scripts' side of the platform SDK: starts it with the scripts' event handler, forwards
/// pause and login, drops the handler on reset, and sends analytics tags once per process.
/// Main thread only.
class PlatformWrap {
public:
    /// The scripts' event handler (code, text); null after Reset.
    static Engine::Delegate<void(int, std::string)> JsCallback;
    /// Set once InitSDK has run; never cleared.
    static bool HasInited;

    /// Starts the SDK with `aCallback` as the scripts' handler and logs how long initSDK took.
    static void InitSDK(const std::string& jsonString, const Engine::Delegate<void(int, std::string)>& aCallback);
    /// Starts the SDK's login; the account and password are not passed on.
    static void Login(const std::optional<std::string>& aAccount, const std::optional<std::string>& aPwd);
    /// Sends an analytics record the first time `tag` is seen in this process; later calls with
    /// the same tag do nothing, whatever their `extend`. A failed send still counts as sent.
    static void SendLumioLogOnce(const std::string& tag, const std::string& extend);
    /// SendLumioLogOnce with the stage's name and an empty extension.
    static void SendLaunchTag(LaunchTag aTag);
    /// The application is being paused: the SDK's onPause, once InitSDK has run.
    QV_NO_SCRIPT static void OnPause();
    /// The environment reset: forgets the scripts' handler. Events until the next InitSDK are only logged.
    QV_NO_SCRIPT static void Reset();
    /// The name of a launch tag, as it is sent.
    QV_NO_SCRIPT static const char* TagName(LaunchTag aTag);

private:
    static void onCallBack(int backType, const std::string& values);

    static std::set<std::string> mLuMioTags;
};

}  // namespace Quorvalin::Game::SDK
