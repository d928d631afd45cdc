#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Delegate.h"
#include "base/Quaternion.h"
#include "base/Vector3.h"
#include "host/core/JsIntegration.h"
#include "host/core/util/Singleton.h"
#include "host/presentation/EBankState.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/sound/SoundInitializer.h"
#include "platform/sound/SoundResult.h"

namespace Quorvalin::Game::Shared {

/// The scripts' sound manager: reads the bank list file, which says which bank holds which event,
/// loads and unloads banks while keeping a state per bank, and plays events: an event whose banks
/// are not loaded is refused, one whose best bank is loading waits in that bank's queue until the
/// load succeeds. States, switches, game parameters and stops go to the sound engine.
///
/// Order of use: Instance, Init, InitBankInfo, then loads and emissions. The application's reset
/// does not touch it. Main thread only, asynchronous completions included.
class AudioMgr : public Framework::Singleton<AudioMgr> {
public:
    /// The bank list file's name.
    static const std::string BANK_INFO_FILE;

    AudioMgr();

    /// Read by nothing; kept for the scripts.
    bool ActiveEmitLog = false;

    /// Finds the sound initializer on the application's scene object, enables it, and makes the
    /// listener object "AudioManager" that events are posted on. Without an initializer it warns
    /// "not found AudioInitializer" and makes nothing.
    void Init();
    /// Reads "SoundbanksInfo.data" from `aHotfixDir` when the file is there, else from the packaged
    /// banks folder. Lines "Bank;EventA,EventB". Throws, keeping what was read before, when ";"
    /// closes a bank already named or an event comes before the first ";".
    void InitBankInfo(const std::string& aHotfixDir);
    /// True when the bank list file named the bank.
    bool IsBankExit(const std::string& aName);
    /// The banks that hold the event, in file order; none (null in scripts) when the file did not
    /// list it. The name is not trimmed.
    std::optional<std::vector<std::string>> GetAudioBankName(const std::string& aName);

    /// Loads the bank now and marks it LOADED; a load that fails warns "Load bank {0} err!
    /// ErrCode {1}." and leaves the state as it was.
    void LoadBank(const std::string& aName, bool aDecode, bool aSave);
    /// Unloads the bank and marks it UNLOAD; its waiting queue stays.
    void UnloadBank(const std::string& aName);
    /// Marks the bank LOADING and loads it on a worker; on success a still LOADING bank turns
    /// LOADED and its waiting events play in order; `aCallback` (may be null) then receives
    /// whether the load succeeded. A bank the engine already holds: warning "Repeat load bank
    /// {0}." and `aCallback(true)` at once.
    void LoadBankAsync(const std::string& aName, const Framework::JsIntegration::ActionBool& aCallback);

    /// Plays the event (its name trimmed) by the state of its best bank: 0 when posted or queued,
    /// 2 when no bank lists it, 3 when no bank of it is loaded or loading. `aAutoRecycle` has no effect.
    int EmitAudio(const std::string& aName, bool aAutoRecycle);
    /// Posts the event on the listener object without looking at banks.
    void EmitAudioImp(const std::string& aAudioName);
    /// Posts the event on the object of `aParent` and, when `aPercent` > 0, seeks it there to that
    /// fraction of its length. Returns the playing id, 0 when nothing plays. `aAutoRecycle` has no effect.
    uint32_t EmitAudioOn(const std::string& aName, Engine::Transform* aParent, float aPercent, bool aAutoRecycle);
    /// Has no effect.
    void EmitAudioBy(const std::string& aName, const std::string& aSnapshot, float aTime, bool aAutoRecycle);
    /// Has no effect.
    void EmitAudioAt(const std::string& aName, const Engine::Vector3& aPos, const Engine::Quaternion& aRot,
                     bool aAutoRecycle);
    /// Has no effect.
    void SetBeforeDoBankUnloadListener(const Framework::JsIntegration::ActionVoid& aBeforeDoBankUnloadFunc);

    /// Sets a global state; the engine's result code.
    Sound::SoundResult SetState(const std::string& aGroupName, const std::string& aStateName);
    Sound::SoundResult SetState(uint32_t aGroupName, uint32_t aStateName);
    /// Sets a switch on the listener object; the engine's result code.
    Sound::SoundResult SetSwitch(const std::string& aGroupName, const std::string& aSwitchName);
    Sound::SoundResult SetSwitch(uint32_t aGroupName, uint32_t aSwitchName);
    /// Sets a game parameter globally; the engine's result code.
    Sound::SoundResult SetRTPCValue(const std::string& aRtpcName, float aValue);
    /// The parameter's default value; 0 when no loaded bank declares it.
    float GetRTPCDefaultValue(const std::string& aRtpcName);
    /// Stops every sound on the object of `aTrans`.
    void StopAllAudio(Engine::Transform* aTrans);
    /// Stops every sound.
    void StopAll();
    /// Ends the sound engine: the listener leaves the default listeners, the engine's own object
    /// and "AudioManager" are destroyed, the engine terminates and the initializer is disabled.
    /// The maps and queues stay.
    void OnDestory();

    /// The scene object that carries the application (and the sound initializer); the application
    /// installs it at start-up.
    QV_NO_SCRIPT static void SetAppObjectSource(Engine::Delegate<std::shared_ptr<Engine::SceneObject>()> aSource);

private:
    void OnBankLoaded(const std::string& aName, Sound::SoundResult aResult,
                      const Framework::JsIntegration::ActionBool& aCallback);

    std::shared_ptr<Engine::SceneObject> mRootObj;
    std::shared_ptr<Sound::SoundInitializer> mSoundEngineInitializer;
    std::map<std::string, EBankState> mBankStateDict;
    std::map<std::string, std::vector<std::string>> mAudioEvtCacheDict;
    std::map<std::string, std::vector<std::string>> mBank2EvtDict;
    std::map<std::string, std::vector<std::string>> mEvent2BankDict;
};

}  // namespace Quorvalin::Game::Shared
