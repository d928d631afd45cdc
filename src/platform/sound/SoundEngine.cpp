#include "platform/sound/SoundEngine.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "base/Dispatch.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/sound/SoundBankData.h"
#include "platform/sound/SoundEngineRunner.h"
#include "platform/sound/SoundListener.h"

namespace Sound {

const std::string SoundEngine::RunnerObjectName = "SoundEngineRunner";

namespace {

using Done = Engine::Delegate<void(SoundResult)>;

struct Bank {
    bool loading = false;
    uint64_t ticket = 0;
    std::shared_ptr<BankData> data;
};

struct Voice {
    uint32_t id = 0;
    ALuint source = 0;
    uint32_t event = 0;
    std::string bank;
    std::shared_ptr<BankData> data;  // keeps the event and the sound alive
    const EventDef* def = nullptr;
    std::shared_ptr<SoundData> sound;
    const Engine::SceneObject* objectKey = nullptr;
    std::weak_ptr<Engine::Object> object;
};

/// A load that a worker finished, waiting for the next Update.
struct Finished {
    uint64_t generation = 0;
    uint64_t ticket = 0;
    std::string name;
    SoundResult result = SoundResult::Fail;
    std::shared_ptr<BankData> data;
    Done done;
};

struct Inbox {
    std::mutex lock;
    std::vector<Finished> items;
};

struct ObjectSwitches {
    std::weak_ptr<Engine::Object> object;
    std::map<uint32_t, uint32_t> values;
};

struct EngineState {
    bool initialized = false;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    SoundOutput output = SoundOutput::Silent;
    int rate = 0;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    double silentCarry = 0;  // frames owed to the Silent output

    std::string bankPath;
    std::map<std::string, Bank> banks;
    uint64_t nextTicket = 1;
    uint64_t generation = 1;
    std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();

    std::vector<Voice> voices;
    uint32_t nextPlayingId = 1;
    std::map<uint32_t, uint32_t> states;
    std::map<const Engine::SceneObject*, ObjectSwitches> switches;
    std::map<uint32_t, float> parameters;
    std::vector<std::weak_ptr<SoundListener>> listeners;
    std::weak_ptr<Engine::SceneObject> runner;
};

EngineState& S() {
    static EngineState state;
    return state;
}

void DeleteVoice(Voice& aVoice) {
    if (aVoice.source == 0) return;
    alSourceStop(aVoice.source);
    alSourcei(aVoice.source, AL_BUFFER, 0);
    alDeleteSources(1, &aVoice.source);
    aVoice.source = 0;
}

template <class P>
void StopWhere(P aPredicate) {
    auto& voices = S().voices;
    for (auto& v : voices)
        if (aPredicate(v)) DeleteVoice(v);
    std::erase_if(voices, [](const Voice& v) { return v.source == 0; });
}

/// The value a voice's curve reads: the global value when set, else the bank's default.
float ParameterValue(const BankData& aBank, uint32_t aParameter) {
    if (auto it = S().parameters.find(aParameter); it != S().parameters.end()) return it->second;
    if (auto it = aBank.parameters.find(aParameter); it != aBank.parameters.end()) return it->second.def;
    return 0;
}

void ApplyLevels(const Voice& aVoice) {
    const EventDef& def = *aVoice.def;
    float gain = def.volume;
    float pitch = def.pitch;
    if (def.volumeCurve.Active()) gain *= def.volumeCurve.At(ParameterValue(*aVoice.data, def.volumeCurve.parameter));
    if (def.pitchCurve.Active()) pitch *= def.pitchCurve.At(ParameterValue(*aVoice.data, def.pitchCurve.parameter));
    alSourcef(aVoice.source, AL_GAIN, std::max(gain, 0.0f));
    alSourcef(aVoice.source, AL_PITCH, std::clamp(pitch, 0.01f, 16.0f));
}

void PlaceVoice(const Voice& aVoice) {
    if (!aVoice.def->spatial || !aVoice.objectKey) return;
    auto object = std::static_pointer_cast<Engine::SceneObject>(aVoice.object.lock());
    if (!object) return;
    const Engine::Vector3 p = object->GetTransform().Position();
    alSource3f(aVoice.source, AL_POSITION, p.x, p.y, p.z);
}

void PlaceListener() {
    auto& listeners = S().listeners;
    std::erase_if(listeners, [](const std::weak_ptr<SoundListener>& l) { return l.expired(); });
    if (listeners.empty()) return;
    const auto listener = listeners.back().lock();
    if (const auto* t = listener->GetTransform()) {
        const Engine::Vector3 p = t->Position();
        alListener3f(AL_POSITION, p.x, p.y, p.z);
    }
}

bool SourcePlaying(ALuint aSource) {
    ALint state = AL_STOPPED;
    alGetSourcei(aSource, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED || state == AL_INITIAL;
}

bool ObjectGone(const Voice& aVoice) {
    if (!aVoice.objectKey) return false;
    const auto object = aVoice.object.lock();
    return !object || object->IsDestroyed();
}

SoundResult Upload(BankData& aData) {
    for (auto& [name, sound] : aData.sounds)
        if (sound->decoded && !sound->Upload()) return SoundResult::Fail;
    return SoundResult::Success;
}

/// The bank that holds the event, among the loaded ones.
std::pair<Bank*, const EventDef*> FindEvent(uint32_t aEvent) {
    for (auto& [name, bank] : S().banks) {
        if (bank.loading || !bank.data) continue;
        if (auto it = bank.data->events.find(aEvent); it != bank.data->events.end()) return {&bank, &it->second};
    }
    return {nullptr, nullptr};
}

uint32_t SwitchOf(const Engine::SceneObject* aObject, uint32_t aGroup) {
    auto it = S().switches.find(aObject);
    if (it == S().switches.end()) return 0;
    if (aObject && it->second.object.expired()) return 0;
    auto value = it->second.values.find(aGroup);
    return value == it->second.values.end() ? 0 : value->second;
}

void EnsureRunner() {
    if (auto runner = S().runner.lock(); runner && !runner->IsDestroyed()) return;
    auto object = std::make_shared<Engine::SceneObject>(SoundEngine::RunnerObjectName);
    object->KeepOnSceneLoad(true);
    object->Add<SoundEngineRunner>();
    S().runner = object;
}

bool OpenLoopback(EngineState& aState) {
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    aState.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !aState.render) return false;
    aState.device = open(nullptr);
    if (!aState.device) return false;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 aState.rate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
#ifdef ALC_OUTPUT_LIMITER_SOFT
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
#endif
                                 0};
    aState.context = alcCreateContext(aState.device, attributes);
    if (!aState.context) {
        alcCloseDevice(aState.device);
        aState.device = nullptr;
        return false;
    }
    return true;
}

bool OpenDevice(EngineState& aState) {
    aState.device = alcOpenDevice(nullptr);
    if (!aState.device) return false;
    const ALCint attributes[] = {ALC_FREQUENCY, aState.rate, 0};
    aState.context = alcCreateContext(aState.device, attributes);
    if (!aState.context) {
        alcCloseDevice(aState.device);
        aState.device = nullptr;
        return false;
    }
    return true;
}

}  // namespace

SoundResult SoundEngine::Init(SoundOutput aOutput, int aSampleRate) {
    auto& s = S();
    if (s.initialized) {
        EnsureRunner();
        return SoundResult::Success;
    }
    if (aSampleRate < 0 || aSampleRate > 192000) return SoundResult::InvalidParameter;
    s.rate = aSampleRate == 0 ? 48000 : aSampleRate;
    s.output = aOutput;
    if (aOutput == SoundOutput::Device && !OpenDevice(s)) s.output = SoundOutput::Silent;
    if (s.output != SoundOutput::Device && !OpenLoopback(s)) return SoundResult::Fail;
    alcMakeContextCurrent(s.context);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    s.initialized = true;
    s.silentCarry = 0;
    EnsureRunner();
    return SoundResult::Success;
}

void SoundEngine::Term() {
    auto& s = S();
    if (!s.initialized) return;
    StopAll(nullptr);
    s.banks.clear();
    s.states.clear();
    s.switches.clear();
    s.parameters.clear();
    s.listeners.clear();
    // Loads still on a worker deliver into the old inbox, which nobody reads again.
    s.generation += 1;
    s.inbox = std::make_shared<Inbox>();
    if (auto runner = s.runner.lock(); runner && !runner->IsDestroyed()) runner->Destroy();
    s.runner.reset();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
    alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
    s.render = nullptr;
    s.rate = 0;
    s.initialized = false;
}

bool SoundEngine::IsInitialized() { return S().initialized; }
SoundOutput SoundEngine::Output() { return S().output; }
int SoundEngine::SampleRate() { return S().rate; }
std::string SoundEngine::BankPath() { return S().bankPath; }
void SoundEngine::BankPath(const std::string& aPath) { S().bankPath = aPath; }

std::string SoundEngine::PlatformFolder() {
#ifdef __ANDROID__
    return "SoundBanks/Android";
#else
    return "SoundBanks/Desktop";
#endif
}

uint32_t SoundEngine::GetIdFromString(const std::string& aName) {
    if (aName.empty()) return 0;
    uint32_t hash = 2166136261u;
    for (const char c : aName) {
        hash ^= static_cast<uint8_t>(std::tolower(static_cast<unsigned char>(c)));
        hash *= 16777619u;
    }
    return hash;
}

std::string SoundEngine::ResultName(SoundResult aResult) {
    switch (aResult) {
        case SoundResult::NotImplemented:
            return "NotImplemented";
        case SoundResult::Success:
            return "Success";
        case SoundResult::Fail:
            return "Fail";
        case SoundResult::NotInitialized:
            return "NotInitialized";
        case SoundResult::FileNotFound:
            return "FileNotFound";
        case SoundResult::InvalidFile:
            return "InvalidFile";
        case SoundResult::BankAlreadyLoaded:
            return "BankAlreadyLoaded";
        case SoundResult::BankNotLoaded:
            return "BankNotLoaded";
        case SoundResult::IdNotFound:
            return "IdNotFound";
        case SoundResult::InvalidParameter:
            return "InvalidParameter";
        case SoundResult::Cancelled:
            return "Cancelled";
    }
    return "Unknown";
}

SoundResult SoundEngine::LoadBank(const std::string& aName, bool aDecode, bool aSave) {
    (void)aSave;
    auto& s = S();
    if (!s.initialized) return SoundResult::NotInitialized;
    if (auto it = s.banks.find(aName); it != s.banks.end() && !it->second.loading)
        return SoundResult::BankAlreadyLoaded;
    std::shared_ptr<BankData> data;
    SoundResult result = ReadBank(s.bankPath, aName, aDecode, data);
    if (result == SoundResult::Success) result = Upload(*data);
    if (result != SoundResult::Success) return result;
    Bank& bank = s.banks[aName];
    bank.loading = false;
    bank.ticket = s.nextTicket++;  // a load still running for the bank completes without replacing it
    bank.data = std::move(data);
    return SoundResult::Success;
}

SoundResult SoundEngine::LoadBankAsync(const std::string& aName, const Engine::Delegate<void(SoundResult)>& aDone) {
    auto& s = S();
    if (!s.initialized) return SoundResult::NotInitialized;
    if (s.banks.contains(aName)) return SoundResult::BankAlreadyLoaded;
    Bank& bank = s.banks[aName];
    bank.loading = true;
    bank.ticket = s.nextTicket++;
    Finished job;
    job.generation = s.generation;
    job.ticket = bank.ticket;
    job.name = aName;
    job.done = aDone;
    auto submitted =
        Engine::ThreadPool::Shared().Submit([job = std::move(job), inbox = s.inbox, path = s.bankPath]() mutable {
            job.result = ReadBank(path, job.name, true, job.data);
            std::lock_guard guard(inbox->lock);
            inbox->items.push_back(std::move(job));
        });
    if (!submitted) {
        s.banks.erase(aName);
        return SoundResult::Fail;
    }
    return SoundResult::Success;
}

SoundResult SoundEngine::UnloadBank(const std::string& aName) {
    auto& s = S();
    if (!s.initialized) return SoundResult::NotInitialized;
    auto it = s.banks.find(aName);
    if (it == s.banks.end()) return SoundResult::BankNotLoaded;
    StopWhere([&](const Voice& v) { return v.bank == aName; });
    s.banks.erase(it);
    return SoundResult::Success;
}

bool SoundEngine::IsBankHeld(const std::string& aName) { return S().banks.contains(aName); }

bool SoundEngine::IsBankLoaded(const std::string& aName) {
    auto it = S().banks.find(aName);
    return it != S().banks.end() && !it->second.loading;
}

uint32_t SoundEngine::PostEvent(const std::string& aEventName, Engine::SceneObject* aObject) {
    return PostEvent(GetIdFromString(aEventName), aObject);
}

uint32_t SoundEngine::PostEvent(uint32_t aEventId, Engine::SceneObject* aObject) {
    auto& s = S();
    if (!s.initialized || aEventId == 0) return 0;
    if (aObject && aObject->IsDestroyed()) return 0;
    auto [bank, def] = FindEvent(aEventId);
    if (!bank) return 0;
    const std::string* soundName = &def->sound;
    if (def->choice != ChoiceKind::Plain) {
        const uint32_t value = def->choice == ChoiceKind::State
                                   ? (s.states.contains(def->group) ? s.states[def->group] : 0)
                                   : SwitchOf(aObject, def->group);
        auto it = def->cases.find(value);
        if (it == def->cases.end()) it = def->cases.find(def->fallback);
        if (it == def->cases.end()) return 0;
        soundName = &it->second;
    }
    auto sound = bank->data->sounds.find(*soundName);
    if (sound == bank->data->sounds.end() || !sound->second->Ready()) return 0;

    Voice voice;
    alGetError();
    alGenSources(1, &voice.source);
    if (alGetError() != AL_NO_ERROR) return 0;
    voice.id = s.nextPlayingId++;
    if (s.nextPlayingId == 0) s.nextPlayingId = 1;
    voice.event = aEventId;
    for (const auto& [name, b] : s.banks)
        if (&b == bank) voice.bank = name;
    voice.data = bank->data;
    voice.def = def;
    voice.sound = sound->second;
    if (aObject) {
        voice.objectKey = aObject;
        voice.object = aObject->shared_from_this();
    }
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(voice.sound->buffer));
    alSourcei(voice.source, AL_LOOPING, def->loop ? AL_TRUE : AL_FALSE);
    if (def->spatial && aObject) {
        alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_FALSE);
        PlaceVoice(voice);
    } else {
        alSourcei(voice.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(voice.source, AL_POSITION, 0, 0, 0);
    }
    ApplyLevels(voice);
    alSourcePlay(voice.source);
    if (alGetError() != AL_NO_ERROR) {
        DeleteVoice(voice);
        return 0;
    }
    s.voices.push_back(std::move(voice));
    return s.voices.back().id;
}

SoundResult SoundEngine::SeekOnEvent(const std::string& aEventName, Engine::SceneObject* aObject, float aFraction,
                                     bool aSnapToMarker, uint32_t aPlayingId) {
    (void)aSnapToMarker;
    if (!S().initialized) return SoundResult::NotInitialized;
    if (!(aFraction >= 0 && aFraction <= 1)) return SoundResult::InvalidParameter;
    const uint32_t event = GetIdFromString(aEventName);
    bool found = false;
    for (const auto& v : S().voices) {
        if (v.event != event || v.objectKey != aObject || (aPlayingId != 0 && v.id != aPlayingId)) continue;
        const auto frames = std::max<int64_t>(v.sound->frames, 1);
        const auto offset =
            std::min<int64_t>(static_cast<int64_t>(aFraction * static_cast<double>(frames)), frames - 1);
        alSourcei(v.source, AL_SAMPLE_OFFSET, static_cast<ALint>(offset));
        found = true;
    }
    return found ? SoundResult::Success : SoundResult::IdNotFound;
}

void SoundEngine::StopPlayingID(uint32_t aPlayingId) {
    StopWhere([&](const Voice& v) { return v.id == aPlayingId; });
}

void SoundEngine::StopAll(Engine::SceneObject* aObject) {
    StopWhere([&](const Voice& v) { return !aObject || v.objectKey == aObject; });
}

bool SoundEngine::IsPlaying(uint32_t aPlayingId) {
    for (const auto& v : S().voices)
        if (v.id == aPlayingId) return SourcePlaying(v.source);
    return false;
}

int SoundEngine::PlayingCount() {
    int count = 0;
    for (const auto& v : S().voices) count += SourcePlaying(v.source) ? 1 : 0;
    return count;
}

SoundResult SoundEngine::SetState(const std::string& aGroup, const std::string& aState) {
    return SetState(GetIdFromString(aGroup), GetIdFromString(aState));
}

SoundResult SoundEngine::SetState(uint32_t aGroupId, uint32_t aStateId) {
    if (!S().initialized) return SoundResult::NotInitialized;
    if (aGroupId == 0) return SoundResult::InvalidParameter;
    S().states[aGroupId] = aStateId;
    return SoundResult::Success;
}

SoundResult SoundEngine::SetSwitch(const std::string& aGroup, const std::string& aSwitch,
                                   Engine::SceneObject* aObject) {
    return SetSwitch(GetIdFromString(aGroup), GetIdFromString(aSwitch), aObject);
}

SoundResult SoundEngine::SetSwitch(uint32_t aGroupId, uint32_t aSwitchId, Engine::SceneObject* aObject) {
    if (!S().initialized) return SoundResult::NotInitialized;
    if (aGroupId == 0 || (aObject && aObject->IsDestroyed())) return SoundResult::InvalidParameter;
    auto& entry = S().switches[aObject];
    if (aObject && entry.object.expired()) {
        entry.values.clear();  // an object freed earlier at the same address
        entry.object = aObject->shared_from_this();
    }
    entry.values[aGroupId] = aSwitchId;
    return SoundResult::Success;
}

SoundResult SoundEngine::SetParameter(const std::string& aName, float aValue) {
    return SetParameter(GetIdFromString(aName), aValue);
}

SoundResult SoundEngine::SetParameter(uint32_t aId, float aValue) {
    auto& s = S();
    if (!s.initialized) return SoundResult::NotInitialized;
    const ParameterDef* declared = nullptr;
    for (const auto& [name, bank] : s.banks) {
        if (!bank.data) continue;
        if (auto it = bank.data->parameters.find(aId); it != bank.data->parameters.end()) {
            declared = &it->second;
            break;
        }
    }
    if (!declared || !std::isfinite(aValue)) return SoundResult::InvalidParameter;
    s.parameters[aId] = std::clamp(aValue, declared->min, declared->max);
    for (const auto& v : s.voices)
        if (v.def->volumeCurve.parameter == aId || v.def->pitchCurve.parameter == aId) ApplyLevels(v);
    return SoundResult::Success;
}

SoundResult SoundEngine::GetParameter(const std::string& aName, ParameterValueKind aKind, float& aValue) {
    auto& s = S();
    if (!s.initialized) return SoundResult::NotInitialized;
    const uint32_t id = GetIdFromString(aName);
    for (const auto& [name, bank] : s.banks) {
        if (!bank.data) continue;
        auto it = bank.data->parameters.find(id);
        if (it == bank.data->parameters.end()) continue;
        aValue = it->second.def;
        if (aKind == ParameterValueKind::Global)
            if (auto set = s.parameters.find(id); set != s.parameters.end()) aValue = set->second;
        return SoundResult::Success;
    }
    return SoundResult::IdNotFound;
}

void SoundEngine::AddDefaultListener(SoundListener& aListener) {
    RemoveDefaultListener(aListener);
    S().listeners.push_back(std::static_pointer_cast<SoundListener>(aListener.shared_from_this()));
}

bool SoundEngine::RemoveDefaultListener(SoundListener& aListener) {
    auto& listeners = S().listeners;
    const auto before = listeners.size();
    std::erase_if(listeners, [&](const std::weak_ptr<SoundListener>& l) {
        auto p = l.lock();
        return !p || p.get() == &aListener;
    });
    return listeners.size() != before;
}

int SoundEngine::DefaultListenerCount() {
    int count = 0;
    for (const auto& l : S().listeners) count += l.expired() ? 0 : 1;
    return count;
}

std::vector<float> SoundEngine::RenderSamples(int aFrames) {
    auto& s = S();
    if (!s.initialized || s.output != SoundOutput::Capture || aFrames <= 0) return {};
    std::vector<float> samples(static_cast<size_t>(aFrames) * 2);
    s.render(s.device, samples.data(), aFrames);
    return samples;
}

void SoundEngine::Update(float aRealSeconds) {
    auto& s = S();
    if (!s.initialized) return;

    std::vector<Finished> finished;
    {
        std::lock_guard guard(s.inbox->lock);
        finished.swap(s.inbox->items);
    }
    const uint64_t generation = s.generation;
    for (auto& job : finished) {
        // A callback may end the engine; what finished before that belongs to the old one.
        if (s.generation != generation || job.generation != generation) break;
        auto it = s.banks.find(job.name);
        const bool ours = it != s.banks.end() && it->second.ticket == job.ticket && it->second.loading;
        SoundResult result = job.result;
        if (result == SoundResult::Success && ours) result = Upload(*job.data);
        if (ours) {
            if (result == SoundResult::Success) {
                it->second.loading = false;
                it->second.data = std::move(job.data);
            } else {
                s.banks.erase(it);
            }
        } else if (result == SoundResult::Success && !IsBankLoaded(job.name)) {
            result = SoundResult::Cancelled;  // unloaded, or loaded again, before the worker finished
        }
        if (job.done) job.done(result);
    }
    if (!s.initialized) return;

    StopWhere([](const Voice& v) { return ObjectGone(v) || !SourcePlaying(v.source); });
    for (const auto& v : s.voices) PlaceVoice(v);
    PlaceListener();
    std::erase_if(s.switches, [](const auto& entry) { return entry.first && entry.second.object.expired(); });

    if (s.output == SoundOutput::Silent && aRealSeconds > 0) {
        s.silentCarry += static_cast<double>(aRealSeconds) * s.rate;
        const auto frames = static_cast<int>(std::min(s.silentCarry, static_cast<double>(s.rate)));
        s.silentCarry -= frames;
        if (s.silentCarry > s.rate) s.silentCarry = 0;
        if (frames > 0) {
            static thread_local std::vector<float> scratch;
            scratch.resize(static_cast<size_t>(frames) * 2);
            s.render(s.device, scratch.data(), frames);
        }
    }
}

}  // namespace Sound
