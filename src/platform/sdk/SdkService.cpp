#include "platform/sdk/SdkService.h"

#include <cstdlib>
#include <cstring>

namespace DesktopSdk {

SdkService& SdkService::Get() {
    static SdkService* service = new SdkService;  // never destroyed: entries may run during exit
    return *service;
}

std::shared_ptr<const PlatformConfig> SdkService::Config() {
    std::lock_guard guard(mLock);
    if (!mConfig) mConfig = std::make_shared<const PlatformConfig>(PlatformConfig::Load());
    return mConfig;
}

void SdkService::Init(const char* aJson, SdkEventCallback aCallback) {
    auto config = std::make_shared<const PlatformConfig>(PlatformConfig::Load());
    {
        std::lock_guard guard(mLock);
        mConfig = config;
        mCallback = aCallback;
    }
    nlohmann::json args{{"jsonString", Arg(aJson, true)}};
    if (!config->problem.empty()) args["configProblem"] = config->problem;
    Request("initSDK", std::move(args));
    if (auto it = config->document.find("switches"); it != config->document.end() && !it->is_null())
        Queue(27, AsText(*it));
}

void SdkService::Tick() {
    std::unique_lock lock(mLock);
    if (mEvents.empty() || !mCallback) return;  // before any queue is made: an idle tick allocates nothing
    std::deque<std::pair<int, std::string>> taken;
    taken.swap(mEvents);
    lock.unlock();
    while (!taken.empty()) {
        SdkEventCallback callback;
        {
            std::lock_guard guard(mLock);
            callback = mCallback;
            if (!callback) {
                // Destroyed from inside a callback: what is left is dropped with the queue.
                return;
            }
        }
        auto [code, text] = std::move(taken.front());
        taken.pop_front();
        callback(code, text.c_str());
    }
}

void SdkService::Destroy() {
    Record("call", "destroyPlatform");
    std::lock_guard guard(mLock);
    mCallback = nullptr;
    mEvents.clear();
    mLoggedIn = false;
    mConfig = nullptr;  // read again at the next use
}

void SdkService::Queue(int aCode, std::string aText) {
    std::lock_guard guard(mLock);
    mEvents.emplace_back(aCode, std::move(aText));
}

void SdkService::Record(const char* aKind, const char* aEntry, nlohmann::json aArgs) {
    const RecordFile file(Config()->recordFile);
    file.Append({{"kind", aKind}, {"entry", aEntry}, {"args", std::move(aArgs)}});
}

bool SdkService::Request(const char* aEntry, nlohmann::json aArgs) {
    Record("call", aEntry, std::move(aArgs));
    const auto config = Config();
    auto answers = config->document.find("answers");
    if (answers == config->document.end() || !answers->is_object()) return false;
    auto answer = answers->find(aEntry);
    if (answer == answers->end()) return false;
    QueueAnswer(*answer);
    return true;
}

void SdkService::QueueAnswer(const nlohmann::json& aAnswer) {
    if (aAnswer.is_array()) {
        for (const auto& one : aAnswer) QueueAnswer(one);
        return;
    }
    if (!aAnswer.is_object()) return;
    auto code = aAnswer.find("code");
    if (code == aAnswer.end() || !code->is_number_integer()) return;
    auto text = aAnswer.find("text");
    Queue(code->get<int>(), text == aAnswer.end() ? std::string() : AsText(*text));
}

bool SdkService::Debug() const {
    std::lock_guard guard(mLock);
    return mDebug;
}
void SdkService::Debug(bool aDebug) {
    std::lock_guard guard(mLock);
    mDebug = aDebug;
}
bool SdkService::LoggedIn() const {
    std::lock_guard guard(mLock);
    return mLoggedIn;
}
void SdkService::LoggedIn(bool aLoggedIn) {
    std::lock_guard guard(mLock);
    mLoggedIn = aLoggedIn;
}
std::string SdkService::Brightness() const {
    std::lock_guard guard(mLock);
    return mBrightness;
}
void SdkService::Brightness(std::string aValue) {
    std::lock_guard guard(mLock);
    mBrightness = std::move(aValue);
}
std::string SdkService::ClientPl() const {
    std::lock_guard guard(mLock);
    return mClientPl;
}
void SdkService::ClientPl(std::string aValue) {
    std::lock_guard guard(mLock);
    mClientPl = std::move(aValue);
}

nlohmann::json Arg(const char* aText, bool aJson) {
    if (!aText) return nullptr;
    if (aJson) {
        auto parsed = nlohmann::json::parse(aText, nullptr, false);
        if (!parsed.is_discarded()) return parsed;
    }
    return aText;
}

char* Duplicate(const std::string& aText) {
    auto* copy = static_cast<char*>(std::malloc(aText.size() + 1));
    if (!copy) return nullptr;
    std::memcpy(copy, aText.c_str(), aText.size() + 1);
    return copy;
}

}  // namespace DesktopSdk
