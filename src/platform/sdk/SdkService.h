#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "platform/sdk/PlatformConfig.h"
#include "platform/sdk/RecordFile.h"
#include "platform/sdk/SdkEntries.h"

namespace DesktopSdk {

/// The state behind the entries of the desktop SDK: its configuration, the event callback, the
/// queue of events that tickLoop delivers, and the few flags the entries keep.
///
/// Events are queued from any thread and delivered only by Tick, in queue order, with no lock
/// held, so the callback may call entries (and queue events, delivered at a later tick).
class SdkService {
public:
    static SdkService& Get();

    /// Reads the configuration again, keeps `aCallback`, records the call, then queues the
    /// configured answer to "initSDK" and the switches (event 27).
    void Init(const char* aJson, SdkEventCallback aCallback);
    /// Delivers the events queued before the call, while a callback is set.
    void Tick();
    /// Records the call, forgets the callback, every queued event and the configuration.
    void Destroy();

    void Queue(int aCode, std::string aText);
    /// Writes one record {"kind", "entry", "args"} to the record file.
    void Record(const char* aKind, const char* aEntry, nlohmann::json aArgs = nlohmann::json::object());
    /// Records a call of `aEntry` and queues the events that "answers" gives for it. Returns false
    /// when the configuration has no answer for the entry.
    bool Request(const char* aEntry, nlohmann::json aArgs = nlohmann::json::object());

    /// The configuration; read on first use, again by each Init and after Destroy.
    std::shared_ptr<const PlatformConfig> Config();

    bool Debug() const;
    void Debug(bool aDebug);
    bool LoggedIn() const;
    void LoggedIn(bool aLoggedIn);
    std::string Brightness() const;
    void Brightness(std::string aValue);
    std::string ClientPl() const;
    void ClientPl(std::string aValue);

private:
    /// Queues the answer events of `aAnswer`: {"code", "text"} or a list of them.
    void QueueAnswer(const nlohmann::json& aAnswer);

    mutable std::mutex mLock;
    std::shared_ptr<const PlatformConfig> mConfig;
    SdkEventCallback mCallback = nullptr;
    std::deque<std::pair<int, std::string>> mEvents;
    bool mDebug = false;
    bool mLoggedIn = false;
    std::string mBrightness = "1";
    std::string mClientPl;
};

/// A text argument as a record value: null for a null pointer; a JSON text as its value when
/// `aJson` is set and it parses; the text otherwise.
nlohmann::json Arg(const char* aText, bool aJson = false);
/// A copy of `aText` that the caller hands back through freeStr.
char* Duplicate(const std::string& aText);

}  // namespace DesktopSdk
