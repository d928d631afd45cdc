/*
 * Keeps the bookkeeping between script calls and the sound engine. Init starts the engine and
 * makes the object that events are posted on, and InitBankInfo builds two maps that mirror each
 * other, bank to events and event to banks. Loading and unloading move each bank's entry in the
 * state map, which EmitAudio reads to post, queue or refuse an event. A queue is filled while its
 * bank is LOADING and drained by OnBankLoaded, so the state map and the queues have to change in
 * step.
 */
#include "host/presentation/AudioMgr.h"

#include <filesystem>

#include "base/Error.h"
#include "host/core/files/FileUtils.h"
#include "host/core/log/Log.h"
#include "host/core/paths/EnvPath.h"
#include "host/core/paths/EnvPathString.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/sound/SoundEngine.h"
#include "platform/sound/SoundInitializer.h"
#include "platform/sound/SoundListener.h"

namespace Quorvalin::Game::Shared {

using Framework::Log;
using Sound::SoundEngine;
using Sound::SoundResult;

const std::string AudioMgr::BANK_INFO_FILE = "SoundbanksInfo.data";

namespace {

/// The listener object's name.
const std::string kRootName = "AudioManager";

// A function-local static is built on first call, so the source can be installed before a manager
// exists and whatever the order of static initialization.
Engine::Delegate<std::shared_ptr<Engine::SceneObject>()>& AppObjectSource() {
    static Engine::Delegate<std::shared_ptr<Engine::SceneObject>()> source;
    return source;
}

// Text of whitespace alone gives an empty string. For " Hit \n" first is 1 and last is 3, so three
// characters from index 1 remain: "Hit".
std::string Trim(const std::string& aText) {
    const auto first = aText.find_first_not_of(" \t\n\r\f\v");
    if (first == std::string::npos) return {};
    const auto last = aText.find_last_not_of(" \t\n\r\f\v");
    return aText.substr(first, last - first + 1);
}

// The result does not own the object: the local owner is gone on return, so use the pointer within
// the calling method and do not store it.
Engine::SceneObject* ObjectOf(Engine::Transform* aTransform) {
    if (!aTransform) return nullptr;
    auto owner = aTransform->Owner();
    return owner.get();
}

}  // namespace

AudioMgr::AudioMgr() = default;

void AudioMgr::SetAppObjectSource(Engine::Delegate<std::shared_ptr<Engine::SceneObject>()> aSource) {
    AppObjectSource() = std::move(aSource);
}

void AudioMgr::Init() {
    const auto app = AppObjectSource() ? AppObjectSource()() : nullptr;
    mSoundEngineInitializer = app ? app->Get<Sound::SoundInitializer>() : nullptr;
    if (!mSoundEngineInitializer) {
        Log::Warn("not found AudioInitializer");
        return;
    }
    // A path already set on the engine or on the initializer wins; the default fills in only when
    // both are empty. This has to come before the enabling below, which can start the engine.
    if (SoundEngine::BankPath().empty() && mSoundEngineInitializer->BankPath.empty())
        SoundEngine::BankPath(
            Framework::Enviornment::EnvPath::StreamingData().Suffixed(SoundEngine::PlatformFolder()).ToString());
    // Enabling an initializer that is already enabled starts nothing, so the engine is asked too.
    mSoundEngineInitializer->Enabled(true);
    if (!SoundEngine::IsInitialized()) SoundEngine::Init(Sound::SoundInitializer::DefaultOutput);
    mRootObj = std::make_shared<Engine::SceneObject>(kRootName);
    mRootObj->Add<Sound::SoundListener>();
    // EmitAudioImp and SetSwitch use this object for as long as the manager lives, so it has to
    // survive scene changes.
    mRootObj->KeepOnSceneLoad(true);
}

// Both maps are cleared first, so a second call replaces the list instead of adding to it. The
// text "Bank1;A,B\nBank2;B" gives Bank1 the events A and B, Bank2 the event B, and in the other
// direction A the bank Bank1 and B the banks Bank1 and Bank2.
void AudioMgr::InitBankInfo(const std::string& aHotfixDir) {
    mBank2EvtDict.clear();
    mEvent2BankDict.clear();
    using Framework::FileUtils;
    using Framework::Enviornment::EnvPathString;
    std::optional<std::string> text;
    const std::string hotfix = EnvPathString::From(aHotfixDir).Suffixed(BANK_INFO_FILE).ToString();
    std::error_code error;
    // With an error code passed in, a path that cannot be queried counts as absent instead of
    // throwing, and the packaged list is read.
    if (std::filesystem::is_regular_file(hotfix, error)) {
        text = FileUtils::LoadFile(hotfix, false);
    } else {
        const std::string packaged = Framework::Enviornment::EnvPath::StreamingData()
                                         .Suffixed(SoundEngine::PlatformFolder(), BANK_INFO_FILE)
                                         .ToString();
        text = FileUtils::LoadFile(packaged, true);
    }
    // A hotfix list that exists but is empty ends here too, with both maps empty; the packaged
    // list is not tried after it.
    if (!text || text->empty()) return;

    std::string bank;
    std::string token;
    // Files the collected token under the current bank in both maps. The bank map is empty until
    // the first ';', so an event before it fails this lookup and throws.
    auto closeEvent = [&] {
        auto events = mBank2EvtDict.find(bank);
        if (events == mBank2EvtDict.end())
            throw Engine::Error("SoundbanksInfo.data: event \"" + token + "\" before any bank");
        events->second.push_back(token);
        mEvent2BankDict[token].push_back(bank);
        token.clear();
    };
    const std::string& s = *text;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == ';') {
            if (mBank2EvtDict.contains(token))
                throw Engine::Error("SoundbanksInfo.data: bank \"" + token + "\" is named twice");
            // Indexing alone creates the entry, so IsBankExit also knows a bank that lists no
            // events.
            mBank2EvtDict[token];
            bank = token;
            token.clear();
        } else if (c == ',' || c == '\n') {
            closeEvent();
        } else if (c == '\r') {
            // Skipped so that lines ending in "\r\n" give the same names as lines ending in "\n".
            continue;
        } else {
            token.push_back(c);
            // A last line without a newline has no separator left to close its event, so its final
            // character does that.
            if (i + 1 == s.size()) closeEvent();
        }
    }
}

bool AudioMgr::IsBankExit(const std::string& aName) { return mBank2EvtDict.contains(aName); }

std::optional<std::vector<std::string>> AudioMgr::GetAudioBankName(const std::string& aName) {
    auto it = mEvent2BankDict.find(aName);
    if (it == mEvent2BankDict.end()) return std::nullopt;
    return it->second;
}

void AudioMgr::LoadBank(const std::string& aName, bool aDecode, bool aSave) {
    const SoundResult result = SoundEngine::LoadBank(aName, aDecode, aSave);
    // A bank the engine already had counts as success, which brings the state map in line with the
    // engine.
    if (result != SoundResult::Success && result != SoundResult::BankAlreadyLoaded) {
        Log::Warn("Load bank {0} err! ErrCode {1}.", aName, SoundEngine::ResultName(result));
        return;
    }
    mBankStateDict[aName] = EBankState::LOADED;
}

void AudioMgr::UnloadBank(const std::string& aName) {
    SoundEngine::UnloadBank(aName);
    // If an asynchronous load is still running, this mark makes OnBankLoaded leave the state and
    // the queue alone when it completes; the callback still gets the load's result.
    mBankStateDict[aName] = EBankState::UNLOAD;
}

void AudioMgr::LoadBankAsync(const std::string& aName, const Framework::JsIntegration::ActionBool& aCallback) {
    // This path leaves the state map untouched, so a bank that is still LOADING stays so and its
    // queue keeps waiting.
    if (SoundEngine::IsBankHeld(aName)) {
        Log::Warn("Repeat load bank {0}.", aName);
        if (aCallback) aCallback(true);
        return;
    }
    // Must be set before a completion can arrive, because OnBankLoaded promotes only a bank it
    // finds LOADING. From here on EmitAudio queues events for it.
    mBankStateDict[aName] = EBankState::LOADING;
    // The engine may complete the load after this manager is gone; then nothing happens.
    const std::weak_ptr<AudioMgr> self = std::static_pointer_cast<AudioMgr>(shared_from_this());
    // Name and callback are captured by value, since the caller's references may be gone when the
    // load completes.
    const SoundResult started = SoundEngine::LoadBankAsync(aName, [self, aName, aCallback](SoundResult aResult) {
        if (const auto manager = self.lock()) manager->OnBankLoaded(aName, aResult, aCallback);
    });
    // An engine that cannot start the load reports it as a completion would.
    if (started != SoundResult::Success) OnBankLoaded(aName, started, aCallback);
}

void AudioMgr::OnBankLoaded(const std::string& aName, SoundResult aResult,
                            const Framework::JsIntegration::ActionBool& aCallback) {
    const bool success = aResult == SoundResult::Success;
    // A failed load leaves the bank LOADING with its queue intact, so a later LoadBankAsync that
    // succeeds still plays the waiting events.
    if (!success) {
        Log::Warn("Load bank {0} err! ErrCode {1}.", aName, SoundEngine::ResultName(aResult));
    } else if (auto state = mBankStateDict.find(aName);
               state != mBankStateDict.end() && state->second == EBankState::LOADING) {
        state->second = EBankState::LOADED;
        if (auto queue = mAudioEvtCacheDict.find(aName); queue != mAudioEvtCacheDict.end()) {
            // Taken out first: a post may reach code that emits or loads again.
            const std::vector<std::string> names = std::move(queue->second);
            mAudioEvtCacheDict.erase(queue);
            // Posted directly, because the names were trimmed when queued and the bank is now
            // known to be loaded.
            for (const auto& name : names) EmitAudioImp(name);
        }
    }
    // Comes last and on either result, so on success the callback runs after the waiting events
    // were posted.
    if (aCallback) aCallback(success);
}

int AudioMgr::EmitAudio(const std::string& aName, bool aAutoRecycle) {
    (void)aAutoRecycle;
    const std::string name = Trim(aName);
    auto banks = mEvent2BankDict.find(name);
    if (banks == mEvent2BankDict.end()) {
        Log::Warn("Emit Audio Can't find AudioEvt {0}'s Bank", name);
        return 2;
    }
    const std::string* best = nullptr;
    // Starting below the lowest state lets any stored state win. With Bank1 at UNLOAD (1) and
    // Bank2 at LOADING (2) the event goes to Bank2's queue; on a tie the bank named first in the
    // file stays, and banks without a stored state are passed over.
    int bestState = -1;
    for (const auto& bank : banks->second) {
        auto state = mBankStateDict.find(bank);
        if (state == mBankStateDict.end() || static_cast<int>(state->second) <= bestState) continue;
        best = &bank;
        bestState = static_cast<int>(state->second);
    }
    // None of the event's banks has a stored state, so there is no bank name to report.
    if (!best) {
        Log::Warn("Emit Audio {0} err. Load Bank {1} first!", name, std::string());
        return 3;
    }
    switch (static_cast<EBankState>(bestState)) {
        case EBankState::LOADING:
            // Repeated emissions are not merged: an event emitted three times while the bank loads
            // is posted three times afterwards.
            mAudioEvtCacheDict[*best].push_back(name);
            return 0;
        case EBankState::LOADED:
            EmitAudioImp(name);
            return 0;
        // Reached when the best bank is at UNLOAD.
        default:
            Log::Warn("Emit Audio {0} err. Load Bank {1} first!", name, *best);
            return 3;
    }
}

void AudioMgr::EmitAudioImp(const std::string& aAudioName) {
    const uint32_t id = SoundEngine::PostEvent(aAudioName, mRootObj.get());
    if (id == 0) Log::Warn("Emit Audio {0} Err. {1}", aAudioName, 0);
}

// Unlike EmitAudio, this neither trims the name nor looks at bank states; the engine alone decides
// whether the event plays.
uint32_t AudioMgr::EmitAudioOn(const std::string& aName, Engine::Transform* aParent, float aPercent,
                               bool aAutoRecycle) {
    (void)aAutoRecycle;
    Engine::SceneObject* object = ObjectOf(aParent);
    const uint32_t id = SoundEngine::PostEvent(aName, object);
    // The seek needs the id just returned, which ties it to this playing instance, so it is left
    // out when the post failed.
    if (id != 0 && aPercent > 0) SoundEngine::SeekOnEvent(aName, object, aPercent, false, id);
    return id;
}

void AudioMgr::EmitAudioBy(const std::string& aName, const std::string& aSnapshot, float aTime, bool aAutoRecycle) {
    (void)aName, (void)aSnapshot, (void)aTime, (void)aAutoRecycle;
}

void AudioMgr::EmitAudioAt(const std::string& aName, const Engine::Vector3& aPos, const Engine::Quaternion& aRot,
                           bool aAutoRecycle) {
    (void)aName, (void)aPos, (void)aRot, (void)aAutoRecycle;
}

void AudioMgr::SetBeforeDoBankUnloadListener(const Framework::JsIntegration::ActionVoid& aBeforeDoBankUnloadFunc) {
    (void)aBeforeDoBankUnloadFunc;
}

SoundResult AudioMgr::SetState(const std::string& aGroupName, const std::string& aStateName) {
    return SoundEngine::SetState(aGroupName, aStateName);
}

SoundResult AudioMgr::SetState(uint32_t aGroupName, uint32_t aStateName) {
    return SoundEngine::SetState(aGroupName, aStateName);
}

SoundResult AudioMgr::SetSwitch(const std::string& aGroupName, const std::string& aSwitchName) {
    // The switch goes on the same object EmitAudioImp posts on; events that EmitAudioOn posts on
    // other objects are addressed separately.
    return SoundEngine::SetSwitch(aGroupName, aSwitchName, mRootObj.get());
}

SoundResult AudioMgr::SetSwitch(uint32_t aGroupName, uint32_t aSwitchName) {
    return SoundEngine::SetSwitch(aGroupName, aSwitchName, mRootObj.get());
}

SoundResult AudioMgr::SetRTPCValue(const std::string& aRtpcName, float aValue) {
    return SoundEngine::SetParameter(aRtpcName, aValue);
}

float AudioMgr::GetRTPCDefaultValue(const std::string& aRtpcName) {
    // The engine's result code is dropped, so this preset 0 is the answer when no value is
    // written.
    float value = 0;
    SoundEngine::GetParameter(aRtpcName, Sound::ParameterValueKind::Default, value);
    return value;
}

void AudioMgr::StopAllAudio(Engine::Transform* aTrans) {
    // A transform without an object stands for no object: nothing plays on it.
    if (Engine::SceneObject* object = ObjectOf(aTrans)) SoundEngine::StopAll(object);
}

// Null means every object here, which is why StopAllAudio must not pass on a missing one.
void AudioMgr::StopAll() { SoundEngine::StopAll(nullptr); }

// The order matters: the listener is taken off the engine's list while it still exists, then the
// objects go, and the engine is terminated after that.
void AudioMgr::OnDestory() {
    if (mRootObj)
        if (auto listener = mRootObj->Get<Sound::SoundListener>()) SoundEngine::RemoveDefaultListener(*listener);
    for (const std::string& name : {SoundEngine::RunnerObjectName, kRootName})
        if (auto object = Engine::SceneObject::Find(name)) object->DestroyImmediate();
    SoundEngine::Term();
    // Holding a shared pointer does not stop the engine from destroying the component, hence the
    // check before it is touched.
    if (mSoundEngineInitializer && !mSoundEngineInitializer->IsDestroyed()) mSoundEngineInitializer->Enabled(false);
}

}  // namespace Quorvalin::Game::Shared
